#pragma once

#include "VirtualPrinter.h"

#include <QHostAddress>
#include <QString>

#include <memory>

class QThread;
class QObject;

namespace vprinter {

class PrinterServer;

// A virtual printer with its endpoints on a thread of its own, for tests that talk to it
// through blocking calls (the printer library) in the same process. The printer itself is
// reachable directly: its controls are safe from any thread.
class PrinterHost
{
public:
    struct Options
    {
        VirtualPrinter::Options printer;
        bool tcp = true;
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);
        quint16 tcpPort = 0; // 0: a free port
        bool pty = false;
        QString ptyLink;
    };

    PrinterHost();
    explicit PrinterHost(const Options &options);
    ~PrinterHost();
    PrinterHost(const PrinterHost &) = delete;
    PrinterHost &operator=(const PrinterHost &) = delete;

    bool start(QString *error = nullptr);
    void stop();

    quint16 tcpPort() const { return m_tcpPort; }
    QString ptyPath() const { return m_ptyPath; }
    VirtualPrinter &printer() { return *m_printer; }

    // A control line, as on the executable's standard input ("drop" included; "quit" does
    // nothing here). Returns the answer line.
    QString control(const QString &line);

private:
    Options m_options;
    std::unique_ptr<VirtualPrinter> m_printer;
    std::unique_ptr<QThread> m_thread;
    QObject *m_context = nullptr;   // lives in the thread
    PrinterServer *m_server = nullptr; // lives in the thread
    quint16 m_tcpPort = 0;
    QString m_ptyPath;
};

} // namespace vprinter
