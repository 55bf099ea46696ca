#include "BroadcastReceiver.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

QString AdapterHoldingAddress(const QString &address)
{
    const QHostAddress wanted(address);
    // Text that does not parse as an IPv4 address matches no adapter.
    if (wanted.protocol() != QAbstractSocket::IPv4Protocol)
        return QString();
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip() == wanted)
                return interface.name();
        }
    }
    return QString();
}

QUdpSocket *OpenBroadcastReceiver(const QString &adapterAddress, quint16 port, QObject *parent)
{
#ifdef SO_BINDTODEVICE
    const QByteArray device = AdapterHoldingAddress(adapterAddress).toLocal8Bit();
    if (device.isEmpty())
        return nullptr;
    // Non-blocking, so reads driven by the event loop never wait.
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return nullptr;
    const int on = 1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const bool ready =
        ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, device.constData(), socklen_t(device.size())) == 0
        && ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0
        && ::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local) == 0;
    // Any failed step closes the descriptor before returning null.
    if (!ready) {
        ::close(fd);
        return nullptr;
    }
    auto *socket = new QUdpSocket(parent);
    // The descriptor is handed over already bound and tied to the adapter, hence BoundState.
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState, QIODevice::ReadOnly)) {
        delete socket;
        ::close(fd);
        return nullptr;
    }
    return socket;
#else
    Q_UNUSED(adapterAddress);
    Q_UNUSED(port);
    Q_UNUSED(parent);
    return nullptr;
#endif
}
