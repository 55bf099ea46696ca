#pragma once

#include <QString>
#include <QStringList>

// A private network for the board search, made of two network namespaces joined by a veth
// pair: the utility's side (the namespace the whole process moves into) with one adapter
// veth0 at 10.77.0.1/24, and the boards' side with veth1 carrying one address per board
// (10.77.0.2, 10.77.0.3, ...). A broadcast sent from veth0 reaches the boards' side and
// nothing else; no interface of the machine's own namespace is touched.
//
// Needs the right to create network namespaces (root, or CAP_SYS_ADMIN) and the "ip" and
// "nsenter" tools.
class NetTestBed
{
public:
    NetTestBed() = default;
    ~NetTestBed();
    NetTestBed(const NetTestBed &) = delete;
    NetTestBed &operator=(const NetTestBed &) = delete;

    // Moves the calling process into a new, empty network namespace. Call it before any other
    // thread has been started (from main), so that every later thread lives there too.
    // False, with the reason, when the namespace cannot be made.
    static bool EnterPrivateNamespace(QString *why);
    // True once EnterPrivateNamespace succeeded and the calling thread is still in that
    // namespace.
    static bool InPrivateNamespace();

    // Brings up loopback, makes the boards' namespace and the veth pair. Refuses to do anything
    // unless the process is in the namespace EnterPrivateNamespace made.
    bool setUp(int boardAddressCount, QString *why);

    QString hostAddress() const { return QStringLiteral("10.77.0.1"); }
    QStringList boardAddresses() const { return m_boardAddresses; }
    // The boards' namespace as an open file descriptor (for BoardSimulator::start).
    int boardNamespaceFd() const { return m_boardNamespace; }

private:
    bool run(const QStringList &command, QString *why);

    int m_boardNamespace = -1;
    QStringList m_boardAddresses;
};
