/*
 * Binds one UDP socket per binding with broadcast enabled, plus one receiver per adapter for
 * limited-broadcast replies, and routes every datagram through one queue. readyRead leads to
 * readFrom, which drains a socket and hands each datagram to deliver. deliver queues it and,
 * unless a delivery is already under way, emits datagramReceived for each queued item in turn. The
 * binding of the datagram being delivered becomes m_current, which sendBroadcast sends from.
 * closeSockets ends an activation but keeps the queue, which activate clears.
 */
#include "BoardServer.h"

#include "BroadcastReceiver.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringList>
#include <QUdpSocket>

#include <sys/socket.h>

BoardServer::BoardServer(QObject *parent)
    : QObject(parent)
{
}

BoardServer::~BoardServer() = default; // the sockets are children

QString BoardServer::AddressInUseText()
{
    return QStringLiteral("Could not bind socket. Address and port are already in use.");
}

void BoardServer::clearBindings()
{
    m_bindings.clear();
}

void BoardServer::addBinding(const QString &address, quint16 port)
{
    m_bindings.append(Binding{address, port == 0 ? m_defaultPort : port});
}

bool BoardServer::activate(QString *errorText)
{
    if (m_active)
        return true;
    m_queue.clear(); // left over from an earlier activation: their binding numbers are stale
    for (int i = 0; i < m_bindings.size(); ++i) {
        const Binding &binding = m_bindings.at(i);
        auto *socket = new QUdpSocket(this);
        QHostAddress address;
        // An address that does not parse, or is not IPv4, never reaches bind. DontShareAddress
        // makes a second bind on a taken address and port fail with AddressInUseError.
        bool bound = address.setAddress(binding.address)
            && address.protocol() == QAbstractSocket::IPv4Protocol
            && socket->bind(address, binding.port, QAbstractSocket::DontShareAddress);
        if (bound) {
            const int on = 1;
            bound = ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_BROADCAST, &on,
                                 sizeof on) == 0;
        }
        if (!bound) {
            // A socket that never tried to bind still reports UnknownSocketError, so the address
            // itself is named instead.
            if (errorText) {
                if (socket->error() == QAbstractSocket::AddressInUseError)
                    *errorText = AddressInUseText();
                else if (socket->error() != QAbstractSocket::UnknownSocketError)
                    *errorText = socket->errorString();
                else
                    *errorText = QStringLiteral("Could not bind socket to \"%1\".").arg(binding.address);
            }
            delete socket;
            // Sockets already bound for earlier bindings are closed too: activation opens all of
            // them or none.
            closeSockets();
            return false;
        }
        // i is also this socket's index in m_sockets, since sockets are appended in binding order
        // and any failure abandons the whole loop.
        connect(socket, &QUdpSocket::readyRead, this, [this, i] { readPending(i); });
        m_sockets.push_back(socket);
    }
    // A receiver that fails to open is skipped and does not make activation fail.
    openBroadcastReceivers();
    m_active = true;
    m_current = 0;
    return true;
}

void BoardServer::openBroadcastReceivers()
{
    QStringList adapters;
    for (int i = 0; i < m_bindings.size(); ++i) {
        const QString adapter = AdapterHoldingAddress(m_bindings.at(i).address);
        // Bindings on the same adapter share the receiver opened for the first of them; an address
        // held by no adapter gets no receiver.
        if (adapter.isEmpty() || adapters.contains(adapter))
            continue;
        adapters.append(adapter);
        QUdpSocket *socket = OpenBroadcastReceiver(m_bindings.at(i).address, m_bindings.at(i).port, this);
        if (!socket)
            continue;
        connect(socket, &QUdpSocket::readyRead, this, [this, socket, i] {
            if (isBindingOpen(i))
                readFrom(socket, i);
        });
        m_broadcastReceivers.emplace_back(socket, i);
    }
}

void BoardServer::deactivate()
{
    closeSockets();
}

void BoardServer::closeSockets()
{
    // Closed at once (the port is free again), deleted later: this may run inside the
    // socket's own readyRead.
    for (QUdpSocket *socket : m_sockets) {
        // Drops the readyRead connections, so nothing more is read from a socket once it is
        // closing.
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    m_sockets.clear();
    for (auto &[socket, binding] : m_broadcastReceivers) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    m_broadcastReceivers.clear();
    m_active = false;
}

bool BoardServer::isBindingOpen(int binding) const
{
    // After closeSockets m_sockets is empty, so every binding number reports closed until the next
    // activation.
    return m_active && binding >= 0 && binding < int(m_sockets.size());
}

bool BoardServer::sendBroadcast(const QByteArray &datagram)
{
    if (!isBindingOpen(m_current))
        return false;
    const qint64 written = m_sockets[m_current]->writeDatagram(
        datagram, QHostAddress(QString::fromLatin1(BoardProtocol::BroadcastAddress)),
        BoardProtocol::RemotePort);
    // A partial write or an error (-1) counts as failure.
    return written == datagram.size();
}

void BoardServer::readPending(int binding)
{
    if (!isBindingOpen(binding))
        return;
    readFrom(m_sockets[binding], binding);
}

void BoardServer::readFrom(QUdpSocket *socket, int binding)
{
    // Everything waiting is read before anything is delivered, so no receiver runs while the
    // socket is being read.
    std::vector<Pending> arrived;
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket->receiveDatagram(BoardProtocol::MaxDatagramSize);
        if (!d.isValid())
            break;
        bool isIpv4 = false;
        // An IPv4 sender, including one given in IPv4-mapped IPv6 form, becomes plain dotted text;
        // any other sender keeps its own text.
        const quint32 peer = d.senderAddress().toIPv4Address(&isIpv4);
        arrived.push_back(Pending{d.data(),
                                  isIpv4 ? QHostAddress(peer).toString() : d.senderAddress().toString(),
                                  binding});
    }
    for (Pending &p : arrived)
        deliver(p.datagram, p.peerAddress, p.binding);
}

void BoardServer::deliver(const QByteArray &datagram, const QString &peerAddress, int binding)
{
    m_queue.push_back(Pending{datagram, peerAddress, binding});
    // Re-entered from a receiver, for instance through a nested event loop: the outer loop below
    // delivers this item after the current one returns.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_queue.empty()) {
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        // Set before emitting, so a reply sent from the receiver goes out on the binding the
        // datagram came in on.
        m_current = next.binding;
        emit datagramReceived(next.datagram, next.peerAddress, next.binding);
    }
    m_delivering = false;
}
