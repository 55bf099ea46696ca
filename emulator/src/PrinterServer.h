#pragma once

#include "PseudoTerminal.h"
#include "VirtualPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace vprinter {

// Connects a VirtualPrinter to the outside: a TCP port (one connection at a time: a new
// connection replaces the current one), a pseudo-terminal, the capture file of received
// bytes and the reply delay. Lives in the thread whose event loop runs it.
class PrinterServer : public QObject
{
    Q_OBJECT

public:
    explicit PrinterServer(VirtualPrinter &printer, QObject *parent = nullptr);
    ~PrinterServer() override;

    bool listenTcp(const QHostAddress &address, quint16 port, QString *error);
    QHostAddress tcpAddress() const;
    quint16 tcpPort() const;
    bool openPty(const QString &linkPath, QString *error);
    QString ptyPath() const;
    QString ptyLinkPath() const;
    // Records every read as one line: local time, endpoint, the bytes in hexadecimal.
    bool setCaptureFile(const QString &path, QString *error);

    // A control line as typed on standard input; returns the answer line ("ok", "error ...").
    // "drop" closes the TCP connection (on the pseudo-terminal it discards waiting bytes),
    // "quit" emits quitRequested().
    QString control(const QString &line);
    bool hasTcpConnection() const;

signals:
    void quitRequested();
    // One-line notices for the log of whoever runs the server: "connected tcp ...", ...
    void notice(const QString &line);

private:
    enum class Endpoint { Tcp, Pty };
    struct PendingReply
    {
        qint64 dueMs;
        Endpoint endpoint;
        QPointer<QTcpSocket> socket;
        QByteArray bytes;
    };

    void onNewConnection();
    void onTcpReadable();
    void onPtyReadable();
    void handleBytes(Endpoint endpoint, QTcpSocket *socket, const char *data, qsizetype size);
    void deliver(const PendingReply &reply);
    void sendDueReplies();
    void capture(Endpoint endpoint, const char *data, qsizetype size);
    void dropTcp();

    VirtualPrinter &m_printer;
    QTcpServer *m_tcp = nullptr;
    QPointer<QTcpSocket> m_socket;
    PseudoTerminal m_pty;
    QSocketNotifier *m_ptyNotifier = nullptr;
    QFile m_capture;
    std::deque<PendingReply> m_queue;
    QTimer m_replyTimer;
    QElapsedTimer m_clock;
    QByteArray m_readBuffer;
};

} // namespace vprinter
