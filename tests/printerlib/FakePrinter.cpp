/*
 * Stands in for a printer over loopback TCP or a pseudo-terminal, served on a background thread.
 * It records every byte received, answers byte sequences registered with answer(), and sends bytes
 * queued by push(). The constructor opens the listener or the pty and starts run(); for TCP, run()
 * accepts one connection at a time and passes it to serve(), and a pty's master side goes straight
 * to serve(). serve() sends pushed and trickled bytes, polls the link and a wake pipe, appends
 * what it reads to the received and pending buffers, and hands them to process() for matching.
 * Buffers shared with the test thread are guarded by m_mutex, and the wake pipe lets push() and
 * the destructor interrupt a poll.
 */
#include "FakePrinter.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

FakePrinter::FakePrinter(Link link) : m_link(link)
{
    // Non-blocking, so the drain loops stop once the pipe is empty instead of blocking.
    if (::pipe2(m_wakeFd, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("pipe");
    if (link == Link::Tcp) {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        // Binding port 0 lets the system pick a free port; getsockname then reads back which one
        // for the endpoint.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(m_listenFd, 4) != 0
            || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("listen");
        m_endpoint = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    } else {
        char name[128] = {};
        termios raw{};
        ::cfmakeraw(&raw);
        if (::openpty(&m_masterFd, &m_slaveFd, name, &raw, nullptr) != 0)
            throw std::runtime_error("openpty");
        m_endpoint = name;
    }
    m_thread = std::thread([this] { run(); });
}

FakePrinter::~FakePrinter()
{
    // The stop flag is set before the wake byte, so the thread sees it when the poll returns.
    // Joining happens before the descriptors are closed, so the thread never uses a closed one.
    m_stop = true;
    [[maybe_unused]] auto n = ::write(m_wakeFd[1], "x", 1);
    m_thread.join();
    for (int fd : {m_listenFd, m_masterFd, m_slaveFd, m_wakeFd[0], m_wakeFd[1]})
        if (fd >= 0)
            ::close(fd);
}

void FakePrinter::answer(const Bytes& request, const Bytes& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Registering the same request again replaces its reply.
    m_answers[request] = reply;
}

void FakePrinter::push(const Bytes& unsolicited)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_push.insert(m_push.end(), unsolicited.begin(), unsolicited.end());
    }
    // Wakes the serve loop's poll, so the push goes out without waiting for the 200 ms timeout.
    [[maybe_unused]] auto n = ::write(m_wakeFd[1], "p", 1);
}

Bytes FakePrinter::received()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy taken under the lock, so the test can read it while the thread keeps
    // appending.
    return m_received;
}

void FakePrinter::clearReceived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
}

void FakePrinter::run()
{
    // A pty has a single serve loop for the fake's whole life, which returns only on stop.
    if (m_link == Link::Pty) {
        serve(m_masterFd);
        return;
    }
    while (!m_stop) {
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd[0], POLLIN, 0}};
        // A poll error, or a wake caused by stop, loops back to the while test.
        if (::poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN && m_stop))
            continue;
        if (p[1].revents & POLLIN) {
            char drain[16];
            while (::read(m_wakeFd[0], drain, sizeof drain) > 0) {
            }
        }
        if (!(p[0].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        ++m_connections;
        // Connections are served one at a time; further connects wait in the backlog of 4 until
        // serve() returns.
        serve(fd);
        ::close(fd);
    }
}

// Serves one connection until it closes, the test drops it, or the fake stops.
void FakePrinter::serve(int fd)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Half-matched requests and unsent trickled bytes from an earlier connection are
        // discarded.
        m_pending.clear();
        m_trickled.clear();
    }
    while (!m_stop) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_push.empty()) {
                sendOut(fd, m_push.data(), m_push.size());
                m_push.clear();
            }
        }
        trickle(fd);
        // While trickled bytes remain the poll lasts 10 ms, so each byte goes out near its due
        // time; otherwise 200 ms bounds how long an unnoticed stop can take.
        int waitMs = 200;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_trickled.empty())
                waitMs = 10;
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {m_wakeFd[0], POLLIN, 0}};
        if (::poll(p, 2, waitMs) < 0)
            continue;
        if (p[1].revents & POLLIN) {
            char drain[16];
            while (::read(m_wakeFd[0], drain, sizeof drain) > 0) {
            }
        }
        // POLLHUP is included so a closed peer is read as 0 bytes and handled below.
        if (!(p[0].revents & (POLLIN | POLLHUP)))
            continue;
        std::uint8_t buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            if (m_link == Link::Tcp)
                return;
            continue; // pseudo-terminal: the slave side was closed; wait for the next open
        }
        bool drop = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.insert(m_received.end(), buffer, buffer + n);
            m_pending.insert(m_pending.end(), buffer, buffer + n);
            const long limit = dropAfter;
            // The count is all bytes received since the last clearReceived(), across connections.
            // With dropAfter = 1 the very first read triggers the drop, and only TCP links are
            // dropped.
            drop = limit >= 0 && static_cast<long>(m_received.size()) >= limit;
        }
        if (drop && m_link == Link::Tcp) {
            // Reset to -1 so a reconnect after the drop is served normally.
            dropAfter = -1;
            return;
        }
        process(fd);
    }
}

// Answers every complete request at the front of the pending bytes; bytes that start no
// known request are skipped, as a printer skips what it does not understand.
void FakePrinter::process(int fd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    while (!m_pending.empty()) {
        bool matched = false;
        bool prefix = false;
        for (const auto& [request, reply] : m_answers) {
            // Only the overlap is compared. A pending run shorter than the request that matches so
            // far may be a request still arriving.
            const std::size_t n = std::min(request.size(), m_pending.size());
            if (!std::equal(request.begin(), request.begin() + n, m_pending.begin()))
                continue;
            if (m_pending.size() < request.size()) {
                prefix = true;
                continue;
            }
            m_pending.erase(m_pending.begin(), m_pending.begin() + request.size());
            // silent consumes the request without replying. When trickling, the first byte is due
            // at once if the queue was empty.
            if (!silent && trickleMs > 0) {
                if (m_trickled.empty())
                    m_nextTrickle = std::chrono::steady_clock::now();
                m_trickled.insert(m_trickled.end(), reply.begin(), reply.end());
            } else if (!silent) {
                sendOut(fd, reply.data(), reply.size());
            }
            matched = true;
            // After a match the search starts again from the front of m_answers on whatever bytes
            // remain.
            break;
        }
        if (matched)
            continue;
        // A partial match waits for more bytes instead of skipping. For example, pending 1D F9
        // waits for the rest of the status request, while pending 41 1D F9 53 00 drops the 41 and
        // then answers.
        if (prefix)
            return;
        m_pending.erase(m_pending.begin());
    }
}

// Sockets are written without SIGPIPE: the library may have closed its end meanwhile.
void FakePrinter::sendOut(int fd, const std::uint8_t* data, std::size_t size)
{
    if (m_link == Link::Tcp)
        [[maybe_unused]] auto n = ::send(fd, data, size, MSG_NOSIGNAL);
    else
        [[maybe_unused]] auto n = ::write(fd, data, size);
}

// Sends the next trickled byte when it is due (all of them once trickling is off).
void FakePrinter::trickle(int fd)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_trickled.empty())
        return;
    const int pause = trickleMs;
    // Once trickleMs is 0 or less, everything still queued goes out at once.
    if (pause <= 0) {
        sendOut(fd, m_trickled.data(), m_trickled.size());
        m_trickled.clear();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextTrickle)
        return;
    sendOut(fd, m_trickled.data(), 1);
    m_trickled.erase(m_trickled.begin());
    // The next byte is due pause ms after this one, so with trickleMs 50 a four-byte reply takes
    // about 150 ms.
    m_nextTrickle = now + std::chrono::milliseconds(pause);
}
