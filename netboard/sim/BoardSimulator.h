#pragma once

#include "SimulatedBoard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Plays a set of simulated boards on one UDP socket bound to every address of port 1460.
// Each datagram received is offered to every board; each board's replies go back to the
// sender from the board's own source address. The simulator only ever answers: it sends
// nothing that was not asked for, and only to the address that asked.
//
// The socket is served by a thread of its own. Given a network namespace, that thread enters
// it before it opens the socket, so the boards live there while the rest of the process stays
// where it is.
class BoardSimulator
{
public:
    struct Received
    {
        QByteArray datagram;
        QString peerAddress;
    };

    BoardSimulator();
    ~BoardSimulator();
    BoardSimulator(const BoardSimulator &) = delete;
    BoardSimulator &operator=(const BoardSimulator &) = delete;

    // Returns the board's number.
    int addBoard(const SimulatedBoard &board);
    SimulatedBoard board(int index) const;
    int boardCount() const;

    // Opens the socket (inside the namespace given as an open file descriptor, -1 for the
    // current one) and starts answering. False with *errorText when that fails.
    bool start(QString *errorText = nullptr, int namespaceFd = -1,
               quint16 port = BoardProtocol::RemotePort);
    void stop();

    // Called on the simulator's thread after each datagram has been answered; set it before
    // start.
    std::function<void(const Received &)> onReceived;

    // Every datagram received so far, in order.
    QList<Received> received() const;
    // Waits until at least count datagrams have been received, at most timeoutMs.
    bool waitForReceived(int count, int timeoutMs) const;

private:
    void run(int socketFd, int wakeFd);
    void answer(int socketFd, const QByteArray &datagram, const void *peer, unsigned peerLength);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_receivedChanged;
    std::vector<SimulatedBoard> m_boards;
    QList<Received> m_received;
    std::thread m_thread;
    int m_wakeFds[2] = {-1, -1};
};
