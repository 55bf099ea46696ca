/*
 * Runs a PrinterServer on a QThread of its own. start creates the thread and a context object
 * living in it, then builds the server there through a blocking queued call, so the caller waits
 * until the endpoints are open. stop deletes the server and context on that thread, then quits and
 * joins it. control goes through the server while the thread runs, and to the printer directly
 * otherwise.
 */
#include "PrinterHost.h"

#include "PrinterServer.h"

#include <QMetaObject>
#include <QThread>

namespace vprinter {

PrinterHost::PrinterHost()
    : PrinterHost(Options{})
{
}

PrinterHost::PrinterHost(const Options &options)
    : m_options(options)
    , m_printer(std::make_unique<VirtualPrinter>(options.printer))
{
}

PrinterHost::~PrinterHost()
{
    stop();
}

bool PrinterHost::start(QString *error)
{
    if (m_thread)
        return true;
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("virtual printer"));
    // The context object only serves as the target of invokeMethod, so that each lambda runs on
    // the printer thread.
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    m_thread->start();

    bool ok = true;
    QString why;
    // The blocking connection waits for the lambda to finish, which keeps the locals it captures
    // by reference valid.
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            m_server = new PrinterServer(*m_printer);
            if (m_options.tcp && !m_server->listenTcp(m_options.address, m_options.tcpPort, &why)) {
                ok = false;
                return;
            }
            if (m_options.pty && !m_server->openPty(m_options.ptyLink, &why)) {
                ok = false;
                return;
            }
            // The port and path are read only when every requested endpoint has opened.
            m_tcpPort = m_server->tcpPort();
            m_ptyPath = m_server->ptyPath();
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        if (error)
            *error = why;
        // stop tears down the thread and the server, which may already have one endpoint open.
        stop();
    }
    return ok;
}

void PrinterHost::stop()
{
    if (!m_thread)
        return;
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            // Server and context are deleted on the thread they live in, before that thread stops.
            delete m_server;
            m_server = nullptr;
            delete m_context;
            m_context = nullptr;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_tcpPort = 0;
    m_ptyPath.clear();
}

QString PrinterHost::control(const QString &line)
{
    if (!m_thread)
        return m_printer->control(line).reply;
    QString reply;
    QMetaObject::invokeMethod(
        m_context, [&] { reply = m_server->control(line); }, Qt::BlockingQueuedConnection);
    return reply;
}

} // namespace vprinter
