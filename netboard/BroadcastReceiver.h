#pragma once

#include <QString>

class QObject;
class QUdpSocket;

// A socket that receives the datagrams sent to the limited broadcast address
// (255.255.255.255) on one port, on the one adapter that holds a given address. A socket bound
// to an adapter's own address does not receive such datagrams, and boards configured outside
// the host's subnet answer that way; this socket catches them while still telling on which
// adapter they came in.
//
// Returns nothing (and opens nothing) when the address is held by no adapter or the system
// does not let the socket be tied to the adapter; the caller then hears only unicast replies.
QUdpSocket *OpenBroadcastReceiver(const QString &adapterAddress, quint16 port, QObject *parent);

// The name of the adapter that holds the address, or an empty text.
QString AdapterHoldingAddress(const QString &address);
