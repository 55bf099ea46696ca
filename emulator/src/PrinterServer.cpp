/*
 * Connects a VirtualPrinter to a TCP listener and a pseudo-terminal. Bytes read from either
 * endpoint go through handleBytes, which logs them to the capture file, feeds them to the printer
 * and then sends any replies at once or puts them on a first-in, first-out queue that a
 * single-shot timer drains. The TCP connection is used through its raw descriptor with a read
 * notifier and a write notifier. m_tcpLink is bumped for every adopted connection, so queued
 * replies meant for a closed or replaced connection are skipped. A drop, whether from a control
 * line or requested by the printer, closes TCP and flushes the pseudo-terminal.
 */
#include "PrinterServer.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTcpServer>

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vprinter {

// Hands each accepted connection's descriptor to the server instead of wrapping it in a
// socket object.
class AcceptingServer : public QTcpServer
{
public:
    // The server is parented to the PrinterServer, so Qt deletes it along with the PrinterServer.
    explicit AcceptingServer(PrinterServer *server) : QTcpServer(server), m_server(server) {}

protected:
    // The descriptor is not wrapped in a socket object: ownership passes to adoptTcp, and closeTcp
    // or the destructor closes it later.
    void incomingConnection(qintptr descriptor) override { m_server->adoptTcp(int(descriptor)); }

private:
    PrinterServer *m_server;
};

PrinterServer::PrinterServer(VirtualPrinter &printer, QObject *parent)
    : QObject(parent)
    , m_printer(printer)
    , m_readBuffer(1 << 18, Qt::Uninitialized)
{
    // Every PendingReply::dueMs is measured on this clock, so it must run before the first reply
    // is scheduled.
    m_clock.start();
    m_replyTimer.setSingleShot(true);
    // A single shot is enough because sendDueReplies re-arms the timer for the next waiting reply.
    connect(&m_replyTimer, &QTimer::timeout, this, &PrinterServer::sendDueReplies);
}

PrinterServer::~PrinterServer()
{
    // The TCP notifiers are deleted before the descriptor is closed, so none keeps watching a
    // closed descriptor.
    delete m_tcpReadNotifier;
    delete m_tcpWriteNotifier;
    if (m_tcpFd >= 0)
        ::close(m_tcpFd);
}

bool PrinterServer::listenTcp(const QHostAddress &address, quint16 port, QString *error)
{
    // The listener is created on the first call only.
    if (!m_tcp) {
        m_tcp = new AcceptingServer(this);
    }
    if (!m_tcp->listen(address, port)) {
        if (error)
            *error = m_tcp->errorString();
        return false;
    }
    return true;
}

QHostAddress PrinterServer::tcpAddress() const
{
    // Without a listener this returns a null address; tcpPort likewise returns 0.
    return m_tcp ? m_tcp->serverAddress() : QHostAddress();
}

quint16 PrinterServer::tcpPort() const
{
    // After listening on port 0, this returns the port that was actually bound.
    return m_tcp ? m_tcp->serverPort() : 0;
}

bool PrinterServer::openPty(const QString &linkPath, QString *error)
{
    // The old notifier goes first, because m_pty.open closes the previous master descriptor it was
    // watching.
    delete m_ptyNotifier;
    m_ptyNotifier = nullptr;
    if (!m_pty.open(linkPath, error))
        return false;
    m_ptyNotifier = new QSocketNotifier(m_pty.masterDescriptor(), QSocketNotifier::Read, this);
    connect(m_ptyNotifier, &QSocketNotifier::activated, this, &PrinterServer::onPtyReadable);
    return true;
}

QString PrinterServer::ptyPath() const
{
    return m_pty.slavePath();
}

QString PrinterServer::ptyLinkPath() const
{
    return m_pty.linkPath();
}

bool PrinterServer::setCaptureFile(const QString &path, QString *error)
{
    // The file is closed before it is renamed. If opening fails, m_capture stays closed and
    // capture() writes nothing; Append keeps earlier captures.
    m_capture.close();
    m_capture.setFileName(path);
    if (!m_capture.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        if (error)
            *error = m_capture.errorString();
        return false;
    }
    return true;
}

bool PrinterServer::hasTcpConnection() const
{
    return m_tcpFd >= 0;
}

QString PrinterServer::control(const QString &line)
{
    // The printer interprets the line; this method carries out only the side effects that concern
    // connections.
    const ControlResult result = m_printer.control(line);
    switch (result.action) {
    case ControlResult::Action::Drop:
        dropTcp();
        m_pty.discard();
        break;
    case ControlResult::Action::Quit:
        emit quitRequested();
        break;
    case ControlResult::Action::None:
        break;
    }
    return result.reply;
}

void PrinterServer::adoptTcp(int descriptor)
{
    if (m_tcpFd >= 0) // one host at a time: the newcomer replaces the current connection
        closeTcp(QStringLiteral("disconnected tcp (replaced)"));
    m_tcpFd = descriptor;
    // A fresh link number per connection: replies still queued for the earlier connection no
    // longer match in deliver and are dropped.
    ++m_tcpLink;
    const int one = 1;
    ::setsockopt(descriptor, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_tcpReadNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(m_tcpReadNotifier, &QSocketNotifier::activated, this, &PrinterServer::onTcpReadable);
    m_tcpWriteNotifier = new QSocketNotifier(descriptor, QSocketNotifier::Write, this);
    // A connected socket is almost always writable, so the write notifier stays off until
    // onTcpWritable leaves bytes unsent.
    m_tcpWriteNotifier->setEnabled(false);
    connect(m_tcpWriteNotifier, &QSocketNotifier::activated, this, &PrinterServer::onTcpWritable);
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    QHostAddress address;
    // The peer is looked up only for the notice. If getpeername fails, peer stays zeroed, so the
    // family matches neither branch and the port shows 0.
    if (::getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &length) == 0)
        address.setAddress(reinterpret_cast<const sockaddr *>(&peer));
    quint16 port = 0;
    if (peer.ss_family == AF_INET)
        port = ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port);
    else if (peer.ss_family == AF_INET6)
        port = ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port);
    emit notice(QStringLiteral("connected tcp %1:%2").arg(address.toString()).arg(port));
}

void PrinterServer::closeTcp(const QString &why)
{
    // Without a connection this does nothing and emits no notice.
    if (m_tcpFd < 0)
        return;
    delete m_tcpReadNotifier;
    delete m_tcpWriteNotifier;
    m_tcpReadNotifier = nullptr;
    m_tcpWriteNotifier = nullptr;
    ::close(m_tcpFd);
    m_tcpFd = -1;
    // Unsent answers belonged to the closed connection and must not reach the next one.
    m_tcpOutgoing.clear();
    // A command cut off by the disconnect is dropped, so the next connection starts at a command
    // boundary.
    m_printer.discardPartialInput();
    emit notice(why);
}

void PrinterServer::onTcpReadable()
{
    // A bounded number of reads, then back to the event loop (the notifier fires again while
    // input waits), so a host that sends without pause never starves the control lines.
    const quint64 link = m_tcpLink;
    for (int reads = 0; reads < 16 && m_tcpFd >= 0 && link == m_tcpLink; ++reads) {
        // MSG_DONTWAIT keeps the read from blocking even if the notifier fired with no data left.
        const ssize_t got = ::recv(m_tcpFd, m_readBuffer.data(), size_t(m_readBuffer.size()), MSG_DONTWAIT);
        if (got > 0) {
            handleBytes(Endpoint::Tcp, link, m_readBuffer.constData(), qsizetype(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // got == 0 means the peer closed. Any other error ends the connection too.
        closeTcp(QStringLiteral("disconnected tcp"));
        return;
    }
}

// Sends as much of m_tcpOutgoing as the socket accepts; whatever remains waits for the write
// notifier.
void PrinterServer::onTcpWritable()
{
    while (m_tcpFd >= 0 && !m_tcpOutgoing.isEmpty()) {
        const ssize_t sent = ::send(m_tcpFd, m_tcpOutgoing.constData(), size_t(m_tcpOutgoing.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_tcpOutgoing.remove(0, qsizetype(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // A zero-byte send or any error other than EINTR or EAGAIN is treated as a lost
        // connection.
        closeTcp(QStringLiteral("disconnected tcp"));
        return;
    }
    // The notifier is null when no connection exists; otherwise it is on exactly while bytes are
    // left to send.
    if (m_tcpWriteNotifier)
        m_tcpWriteNotifier->setEnabled(!m_tcpOutgoing.isEmpty());
}

void PrinterServer::onPtyReadable()
{
    // Pseudo-terminal replies use link 0, which deliver does not check for this endpoint.
    const QByteArray data = m_pty.readAvailable();
    if (!data.isEmpty())
        handleBytes(Endpoint::Pty, 0, data.constData(), data.size());
}

void PrinterServer::handleBytes(Endpoint endpoint, quint64 link, const char *data, qsizetype size)
{
    // Input is captured before the printer sees it, so the log keeps even the bytes that lead to a
    // drop.
    capture(endpoint, data, size);
    QByteArray replies;
    m_printer.receive(data, size, replies);
    // On a drop, any replies produced by this batch are discarded along with the connections.
    if (m_printer.takeDropRequest()) {
        dropTcp();
        m_pty.discard();
        return;
    }
    if (replies.isEmpty())
        return;
    const int delay = m_printer.replyDelayMs();
    PendingReply reply{m_clock.elapsed() + delay, endpoint, link, replies};
    // A reply skips the queue only when it has no delay and nothing is waiting; otherwise it could
    // overtake an earlier delayed reply. For example, with delay 0 and one reply queued, the new
    // reply is queued with dueMs = now and leaves right after the earlier one.
    if (delay == 0 && m_queue.empty()) {
        deliver(reply);
        return;
    }
    m_queue.push_back(std::move(reply));
    // A running timer will fire for the front reply. Otherwise sendDueReplies sends what is
    // already due and arms the timer.
    if (!m_replyTimer.isActive())
        sendDueReplies();
}

void PrinterServer::deliver(const PendingReply &reply)
{
    if (reply.endpoint == Endpoint::Pty) {
        // PseudoTerminal::write may block for up to its one-second default timeout while waiting
        // for the reader.
        if (!m_pty.write(reply.bytes))
            emit notice(QStringLiteral("pty reply of %1 bytes not delivered (no reader)").arg(reply.bytes.size()));
        return;
    }
    // A reply for a connection that has been closed or replaced is dropped silently.
    if (m_tcpFd >= 0 && reply.link == m_tcpLink) {
        m_tcpOutgoing += reply.bytes;
        onTcpWritable();
    }
}

void PrinterServer::sendDueReplies()
{
    const qint64 now = m_clock.elapsed();
    // Replies leave strictly in queue order: a reply due earlier still waits behind the reply
    // ahead of it.
    while (!m_queue.empty() && m_queue.front().dueMs <= now) {
        deliver(m_queue.front());
        m_queue.pop_front();
    }
    if (!m_queue.empty())
        m_replyTimer.start(int(std::max<qint64>(m_queue.front().dueMs - now, 0)));
}

void PrinterServer::capture(Endpoint endpoint, const char *data, qsizetype size)
{
    if (!m_capture.isOpen())
        return;
    // Each line is the local time with milliseconds, the endpoint, then the bytes as uppercase hex
    // pairs separated by spaces, such as "1B 40".
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1();
    line += endpoint == Endpoint::Tcp ? " tcp " : " pty ";
    line += QByteArray::fromRawData(data, size).toHex(' ').toUpper();
    line += '\n';
    m_capture.write(line);
    // Flushing after every line keeps the file current even if the process ends abruptly.
    m_capture.flush();
}

void PrinterServer::dropTcp()
{
    closeTcp(QStringLiteral("disconnected tcp (dropped)"));
}

} // namespace vprinter
