#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// A minimal printer peer for the library's tests: answers fixed requests with fixed
// replies over a loopback TCP listener or the master side of a pseudo-terminal, and
// records every byte it receives.
class FakePrinter
{
public:
    enum class Link { Tcp, Pty };

    explicit FakePrinter(Link link);
    ~FakePrinter();

    // "127.0.0.1:port" or the pseudo-terminal's slave path.
    const std::string& endpoint() const { return m_endpoint; }
    int slaveFd() const { return m_slaveFd; }

    void answer(const Bytes& request, const Bytes& reply);
    void push(const Bytes& unsolicited);                 // queued bytes the host did not ask for
    Bytes received();
    void clearReceived();
    int connections() const { return m_connections; }

    std::atomic<bool> silent{false};
    // Close the connection (TCP) once this many bytes arrived in total; -1 never.
    std::atomic<long> dropAfter{-1};
    // When > 0, replies go out one byte at a time with this pause between bytes (a printer
    // that trickles); set back to 0, whatever is still queued goes out at once.
    std::atomic<int> trickleMs{0};

private:
    void run();
    void serve(int fd);
    void process(int fd);
    void sendOut(int fd, const std::uint8_t* data, std::size_t size);
    void trickle(int fd);

    Link m_link;
    std::string m_endpoint;
    int m_listenFd = -1;
    int m_masterFd = -1;
    int m_slaveFd = -1;
    int m_wakeFd[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_mutex;
    std::map<Bytes, Bytes> m_answers;
    Bytes m_pending;
    Bytes m_received;
    Bytes m_push;
    Bytes m_trickled;                                    // reply bytes not yet trickled out
    std::chrono::steady_clock::time_point m_nextTrickle{};
    std::thread m_thread;
};
