#include "PrinterServer.h"

#include <QDateTime>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

namespace vprinter {

PrinterServer::PrinterServer(VirtualPrinter &printer, QObject *parent)
    : QObject(parent)
    , m_printer(printer)
    , m_readBuffer(1 << 18, Qt::Uninitialized)
{
    m_clock.start();
    m_replyTimer.setSingleShot(true);
    connect(&m_replyTimer, &QTimer::timeout, this, &PrinterServer::sendDueReplies);
}

PrinterServer::~PrinterServer()
{
    if (m_socket)
        m_socket->abort();
}

bool PrinterServer::listenTcp(const QHostAddress &address, quint16 port, QString *error)
{
    if (!m_tcp) {
        m_tcp = new QTcpServer(this);
        m_tcp->setMaxPendingConnections(4);
        connect(m_tcp, &QTcpServer::newConnection, this, &PrinterServer::onNewConnection);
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
    return m_tcp ? m_tcp->serverAddress() : QHostAddress();
}

quint16 PrinterServer::tcpPort() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

bool PrinterServer::openPty(const QString &linkPath, QString *error)
{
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
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QString PrinterServer::control(const QString &line)
{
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

void PrinterServer::onNewConnection()
{
    while (QTcpSocket *incoming = m_tcp->nextPendingConnection()) {
        if (m_socket) {
            // One host at a time: the newcomer replaces the current connection.
            emit notice(QStringLiteral("disconnected tcp (replaced)"));
            QTcpSocket *old = m_socket;
            m_socket = nullptr;
            old->disconnect(this);
            old->abort();
            old->deleteLater();
            m_printer.discardPartialInput();
        }
        m_socket = incoming;
        incoming->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(incoming, &QTcpSocket::readyRead, this, &PrinterServer::onTcpReadable);
        connect(incoming, &QTcpSocket::disconnected, this, [this, incoming] {
            if (m_socket == incoming) {
                m_socket = nullptr;
                m_printer.discardPartialInput();
                emit notice(QStringLiteral("disconnected tcp"));
            }
            incoming->deleteLater();
        });
        emit notice(QStringLiteral("connected tcp %1:%2")
                        .arg(incoming->peerAddress().toString())
                        .arg(incoming->peerPort()));
    }
}

void PrinterServer::onTcpReadable()
{
    QTcpSocket *socket = m_socket;
    if (!socket)
        return;
    while (socket->bytesAvailable() > 0) {
        const qint64 got = socket->read(m_readBuffer.data(), m_readBuffer.size());
        if (got <= 0)
            break;
        handleBytes(Endpoint::Tcp, socket, m_readBuffer.constData(), got);
        if (m_socket != socket)
            break; // dropped meanwhile
    }
}

void PrinterServer::onPtyReadable()
{
    const QByteArray data = m_pty.readAvailable();
    if (!data.isEmpty())
        handleBytes(Endpoint::Pty, nullptr, data.constData(), data.size());
}

void PrinterServer::handleBytes(Endpoint endpoint, QTcpSocket *socket, const char *data, qsizetype size)
{
    capture(endpoint, data, size);
    QByteArray replies;
    m_printer.receive(data, size, replies);
    if (m_printer.takeDropRequest()) {
        dropTcp();
        m_pty.discard();
        return;
    }
    if (replies.isEmpty())
        return;
    const int delay = m_printer.replyDelayMs();
    PendingReply reply{m_clock.elapsed() + delay, endpoint, socket, replies};
    if (delay == 0 && m_queue.empty()) {
        deliver(reply);
        return;
    }
    m_queue.push_back(std::move(reply));
    if (!m_replyTimer.isActive())
        sendDueReplies();
}

void PrinterServer::deliver(const PendingReply &reply)
{
    if (reply.endpoint == Endpoint::Pty) {
        if (!m_pty.write(reply.bytes))
            emit notice(QStringLiteral("pty reply of %1 bytes not delivered (no reader)").arg(reply.bytes.size()));
        return;
    }
    if (reply.socket && reply.socket == m_socket)
        reply.socket->write(reply.bytes);
}

void PrinterServer::sendDueReplies()
{
    const qint64 now = m_clock.elapsed();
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
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1();
    line += endpoint == Endpoint::Tcp ? " tcp " : " pty ";
    line += QByteArray::fromRawData(data, size).toHex(' ').toUpper();
    line += '\n';
    m_capture.write(line);
    m_capture.flush();
}

void PrinterServer::dropTcp()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_printer.discardPartialInput();
    emit notice(QStringLiteral("disconnected tcp (dropped)"));
}

} // namespace vprinter
