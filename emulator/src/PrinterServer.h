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
        quint64 link; // the TCP connection it answers (0: the pseudo-terminal)
        QByteArray bytes;
    };

    friend class AcceptingServer;
    void adoptTcp(int descriptor);
    void onTcpReadable();
    void onTcpWritable();
    void onPtyReadable();
    void handleBytes(Endpoint endpoint, quint64 link, const char *data, qsizetype size);
    void deliver(const PendingReply &reply);
    void sendDueReplies();
    void capture(Endpoint endpoint, const char *data, qsizetype size);
    // Closes the TCP connection, if any, with a notice ("disconnected tcp" + why).
    void closeTcp(const QString &why);
    void dropTcp();

    VirtualPrinter &m_printer;
    QTcpServer *m_tcp = nullptr;
    // The TCP connection, read and written on its descriptor directly (no copy through a
    // socket object's buffer): its descriptor, a number that tells it from earlier
    // connections, and the answers the socket did not take yet.
    int m_tcpFd = -1;
    quint64 m_tcpLink = 0;
    QSocketNotifier *m_tcpReadNotifier = nullptr;
    QSocketNotifier *m_tcpWriteNotifier = nullptr;
    QByteArray m_tcpOutgoing;
    PseudoTerminal m_pty;
    QSocketNotifier *m_ptyNotifier = nullptr;
    QFile m_capture;
    std::deque<PendingReply> m_queue;
    QTimer m_replyTimer;
    QElapsedTimer m_clock;
    QByteArray m_readBuffer;
};

} // namespace vprinter
