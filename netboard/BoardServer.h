#pragma once

#include "BoardProtocol.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <vector>

class QUdpSocket;

// The UDP side of a network dialog: one socket per binding (a local adapter address and a
// port), broadcast enabled on each, all listened to at once while the server is active.
//
// Requests go to 255.255.255.255 port 1460 from the current binding: the first binding right
// after activation, afterwards the binding the last datagram arrived on. Every datagram
// received (up to 8192 bytes; the rest of a longer one is dropped) is delivered with the
// sender's IPv4 address through datagramReceived (replies sent to 255.255.255.255 included,
// see broadcastReceiverCount), on the thread that owns the server, one at a
// time: a datagram that arrives while a receiver of the signal is still busy (for instance in a
// nested event loop) is delivered after it returns.
//
// The server owns no thread of its own: its sockets are served by the owning thread's event
// loop, which the modal collection window keeps running.
class BoardServer : public QObject
{
    Q_OBJECT

public:
    struct Binding
    {
        QString address;
        quint16 port = BoardProtocol::LocalPort;
    };

    // The text a bind on a taken address and port fails with.
    static QString AddressInUseText();

    explicit BoardServer(QObject *parent = nullptr);
    ~BoardServer() override;

    void setDefaultPort(quint16 port) { m_defaultPort = port; }
    quint16 defaultPort() const { return m_defaultPort; }

    void clearBindings();
    // A port of 0 stands for the default port.
    void addBinding(const QString &address, quint16 port = 0);
    const QList<Binding> &bindings() const { return m_bindings; }

    // Opens and binds one socket per binding. When one cannot be opened or bound, every socket
    // is closed again, the server stays inactive and *errorText receives the socket layer's
    // message. Activating an active server changes nothing. Datagrams of an earlier
    // activation that were never delivered are dropped.
    virtual bool activate(QString *errorText = nullptr);
    // Closes every socket; may be called from a receiver of datagramReceived. Datagrams
    // already received but not yet delivered are still delivered; isBindingOpen tells that
    // their socket has been closed.
    virtual void deactivate();
    bool isActive() const { return m_active; }

    // Sends one datagram to 255.255.255.255 port 1460 from the current binding's socket.
    // False when the server is inactive, has no binding, or the socket layer refuses.
    virtual bool sendBroadcast(const QByteArray &datagram);

    int currentBinding() const { return m_current; }
    bool isBindingOpen(int binding) const;
    // How many adapters also listen for replies sent to 255.255.255.255 (one receiver per
    // adapter, delivering on the adapter's first binding); 0 where the system does not allow it.
    int broadcastReceiverCount() const { return int(m_broadcastReceivers.size()); }

signals:
    void datagramReceived(const QByteArray &datagram, const QString &peerAddress, int binding);

protected:
    // Queues one datagram for delivery, as if it had arrived on the given binding; used by the
    // sockets and by test doubles of the server.
    void deliver(const QByteArray &datagram, const QString &peerAddress, int binding);

private:
    struct Pending
    {
        QByteArray datagram;
        QString peerAddress;
        int binding;
    };

    void readPending(int binding);
    void readFrom(QUdpSocket *socket, int binding);
    void openBroadcastReceivers();
    void closeSockets();

    quint16 m_defaultPort = BoardProtocol::LocalPort;
    QList<Binding> m_bindings;
    std::vector<QUdpSocket *> m_sockets; // children of the server
    std::vector<std::pair<QUdpSocket *, int>> m_broadcastReceivers; // socket, binding
    bool m_active = false;
    int m_current = 0;
    std::deque<Pending> m_queue;
    bool m_delivering = false;
};
