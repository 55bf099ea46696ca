/*
 * Provides the base byte stream to a printer. writeAll and readSome loop over the virtual rawWrite
 * and rawRead, waiting with poll through pollFor, and each wait is bounded by a Deadline.
 * Subclasses change how bytes move, whether a zero-byte read means closed, and whether output must
 * wait for a handshake. Errors that mean the link is gone set m_broken; after that, writes and
 * reads fail at once and discardInput and checkPeer do nothing. closeLink closes the descriptor
 * and sets the same flag.
 */
#include "Transport.h"

#include "Deadline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace varnholt {

namespace {
// The largest slice handed to one rawWrite call.
constexpr std::size_t kWriteChunk = 1024 * 1024;
// discardInput stops after about this many bytes, so a device that keeps sending cannot hold it
// forever.
constexpr std::size_t kDiscardLimit = 1024 * 1024;

// These errno values mean the peer or device is gone rather than a passing condition, and they
// mark the transport broken.
bool isConnectionLoss(int err)
{
    return err == EPIPE || err == ECONNRESET || err == EIO || err == ENODEV || err == ENXIO
        || err == ENOTCONN || err == ESHUTDOWN || err == ETIMEDOUT || err == EBADF;
}
} // namespace

Transport::Transport(int fd, std::string description)
    : m_fd(fd), m_description(std::move(description))
{
}

Transport::~Transport()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Transport::pollFor(short events, int timeoutMs, short* revents)
{
    Deadline deadline(timeoutMs);
    for (;;) {
        pollfd p{m_fd, events, 0};
        // Taking the remaining time on each pass keeps an interrupted poll from restarting the
        // full timeout.
        const int r = ::poll(&p, 1, deadline.remainingMs());
        if (r < 0 && errno == EINTR) {
            if (deadline.expired())
                return false;
            continue;
        }
        if (revents)
            *revents = r > 0 ? p.revents : 0;
        // False on timeout or on any poll error other than EINTR.
        return r > 0;
    }
}

bool Transport::holdForHandshake(int)
{
    return true;
}

long Transport::rawWrite(const std::uint8_t* data, std::size_t size)
{
    return ::write(m_fd, data, size);
}

long Transport::rawRead(std::uint8_t* buffer, std::size_t size)
{
    return ::read(m_fd, buffer, size);
}

bool Transport::writeAll(const std::uint8_t* data, std::size_t size, int stallMs, std::string& error)
{
    if (m_broken) {
        error = "The connection to the printer was lost";
        return false;
    }
    const std::string timedOut = "Timed out writing to " + m_description + " (the printer accepts no data)";
    std::size_t done = 0;
    Deadline deadline(stallMs);
    while (done < size) {
        // The handshake wait uses what is left of the stall deadline, so it shares one bound with
        // waiting for buffer room.
        if (!holdForHandshake(deadline.remainingMs())) {
            error = timedOut;
            return false;
        }
        const long n = rawWrite(data + done, std::min(size - done, kWriteChunk));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            // Any progress restarts the window, so stallMs limits each pause, not the whole write:
            // with stallMs 1000, ten 500 ms pauses between partial writes still succeed.
            deadline = Deadline(stallMs);
            continue;
        }
        // A write that returns 0 is handled like a full buffer.
        const int err = n < 0 ? errno : EAGAIN;
        if (err == EINTR)
            continue;
        if (err == EAGAIN || err == EWOULDBLOCK) {
            // Output buffers full: wait for room, but not past the deadline.
            if (!pollFor(POLLOUT, deadline.remainingMs()) && deadline.expired()) {
                error = timedOut;
                return false;
            }
            continue;
        }
        if (isConnectionLoss(err))
            markBroken();
        error = "Write to " + m_description + " failed: " + std::strerror(err);
        return false;
    }
    return true;
}

long Transport::readSome(std::uint8_t* buffer, std::size_t size, int waitMs, std::string& error)
{
    if (m_broken) {
        error = "The connection to the printer was lost";
        return -1;
    }
    if (size == 0)
        return 0;
    Deadline deadline(waitMs);
    for (;;) {
        short revents = 0;
        // A wait that ends with no input returns 0, not an error.
        if (!pollFor(POLLIN, deadline.remainingMs(), &revents))
            return 0;
        const long n = rawRead(buffer, size);
        if (n > 0)
            return n;
        const int err = n < 0 ? errno : 0;
        // On sockets a zero read after "readable" means closed; on other devices it is retried
        // until the deadline.
        if (n == 0 && zeroReadMeansClosed()) {
            markBroken();
            error = "The printer closed the connection";
            return -1;
        }
        if (n < 0 && isConnectionLoss(err)) {
            markBroken();
            error = "Read from " + m_description + " failed: " + std::strerror(err);
            return -1;
        }
        if (n < 0 && err != EAGAIN && err != EWOULDBLOCK && err != EINTR) {
            error = "Read from " + m_description + " failed: " + std::strerror(err);
            return -1;
        }
        // Checked after the read, so data that came before a hang-up is still delivered; a hang-up
        // or error with nothing readable means the device is gone.
        if ((revents & (POLLHUP | POLLERR)) && !(revents & POLLIN)) {
            markBroken();
            error = "The printer closed the connection";
            return -1;
        }
        if (deadline.expired())
            return 0;
        // Devices whose driver reports "readable" without data: do not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Transport::discardInput()
{
    if (m_broken)
        return;
    std::uint8_t scratch[4096];
    std::size_t dropped = 0;
    while (dropped < kDiscardLimit) {
        short revents = 0;
        // A timeout of 0 only looks, so the loop stops as soon as nothing is waiting.
        if (!pollFor(POLLIN, 0, &revents) || !(revents & POLLIN))
            return;
        const long n = rawRead(scratch, sizeof scratch);
        if (n <= 0) {
            if (n == 0 && zeroReadMeansClosed())
                markBroken();
            else if (n < 0 && isConnectionLoss(errno))
                markBroken();
            return;
        }
        dropped += static_cast<std::size_t>(n);
    }
}

} // namespace varnholt

namespace varnholt {

bool Transport::drainUntilQuiet(int quietMs, const Deadline& deadline, std::string& error)
{
    std::uint8_t scratch[4096];
    for (;;) {
        // Each read waits quietMs, or less once the deadline is near.
        const int wait = std::min(quietMs, deadline.remainingMs());
        const long n = readSome(scratch, sizeof scratch, wait, error);
        if (n < 0)
            return false;
        if (n > 0)
            continue;
        // A silent read that waited the full quietMs means quiet was reached; a shorter one means
        // the deadline cut it off. With quietMs 200 and 150 ms left, a silent 150 ms read fails.
        if (wait >= quietMs)
            return true;
        error = "The printer kept sending: no quiet moment of " + std::to_string(quietMs) + " ms to start a request";
        return false;
    }
}

void Transport::closeLink()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Setting -1 keeps the base destructor from closing the descriptor again.
    m_fd = -1;
    markBroken();
}

void Transport::checkPeer()
{
    if (m_broken || m_fd < 0)
        return;
    // Only hang-up, error or an invalid descriptor marks it broken; waiting input stays unread.
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        markBroken();
}

} // namespace varnholt
