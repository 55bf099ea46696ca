/*
 * Connects to a printer at an IPv4 address over a non-blocking socket. The connect is completed
 * through pollFor within the given timeout. Bytes then move through send and recv with
 * MSG_DONTWAIT, and writes use MSG_NOSIGNAL, so a closed peer returns an error instead of raising
 * a signal. checkPeer peeks at one byte to tell end of stream from waiting data without taking the
 * data.
 */
#include "TcpTransport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace varnholt {

std::unique_ptr<TcpTransport> TcpTransport::connect(const std::string& host, std::uint16_t port,
                                                    int timeoutMs, std::string& error)
{
    const std::string where = host + ":" + std::to_string(port);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    // Only numeric IPv4 literals are accepted; host names are not resolved.
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        error = "Not an IPv4 address: " + host;
        return nullptr;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("Cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    // Wrapped before connecting so that every early return closes the socket through the
    // destructor.
    std::unique_ptr<TcpTransport> transport(new TcpTransport(fd, "printer at " + where));
    // TCP_NODELAY sends short commands at once; SO_KEEPALIVE lets the kernel notice a dead peer on
    // an idle link.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &one, sizeof one);

    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno != EINPROGRESS) {
            error = "Cannot connect to " + where + ": " + std::strerror(errno);
            return nullptr;
        }
        // A non-blocking connect reports EINPROGRESS; writability then marks completion, and
        // SO_ERROR tells success from refusal.
        short revents = 0;
        if (!transport->pollFor(POLLOUT, timeoutMs, &revents)) {
            error = "Timed out connecting to " + where;
            return nullptr;
        }
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError != 0) {
            error = "Cannot connect to " + where + ": " + std::strerror(soError);
            return nullptr;
        }
    }
    return transport;
}

void TcpTransport::checkPeer()
{
    if (m_broken)
        return;
    // POLLRDHUP reports that the peer shut its sending side, even while unread data is still
    // queued.
    pollfd p{m_fd, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&p, 1, 0) <= 0)
        return;
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) {
        markBroken();
        return;
    }
    if (p.revents & POLLIN) {
        std::uint8_t byte = 0;
        // MSG_PEEK leaves the byte queued for the next readSome; a result of 0 means the peer
        // ended the stream.
        const long n = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            markBroken();
    }
}

long TcpTransport::rawWrite(const std::uint8_t* data, std::size_t size)
{
    return ::send(m_fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

long TcpTransport::rawRead(std::uint8_t* buffer, std::size_t size)
{
    return ::recv(m_fd, buffer, size, MSG_DONTWAIT);
}

} // namespace varnholt
