/*
 * Runs simulated boards on a UDP socket served by its own thread. start makes a wake pipe,
 * launches the thread and blocks until the thread reports, through a promise, whether it entered
 * the namespace and bound the socket. run then polls the socket and the pipe's read end. answer
 * gathers every board's replies under m_mutex, sends them outside the lock, records the datagram
 * and wakes waitForReceived. stop writes one byte to the pipe and joins the thread. m_mutex guards
 * the boards and the received list, which tests read from other threads.
 */
#include "BoardSimulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>

namespace {

// strerror(errno) must run right after the failing call, before anything else can change errno.
QString SystemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

BoardSimulator::BoardSimulator() = default;

BoardSimulator::~BoardSimulator()
{
    stop();
}

int BoardSimulator::addBoard(const SimulatedBoard &board)
{
    std::lock_guard lock(m_mutex);
    m_boards.push_back(board);
    // A board's number is its position in m_boards. Nothing here removes boards, so a number stays
    // valid.
    return int(m_boards.size()) - 1;
}

SimulatedBoard BoardSimulator::board(int index) const
{
    std::lock_guard lock(m_mutex);
    // at throws std::out_of_range for a number that was never returned by addBoard.
    return m_boards.at(std::size_t(index));
}

int BoardSimulator::boardCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_boards.size());
}

QList<BoardSimulator::Received> BoardSimulator::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

bool BoardSimulator::waitForReceived(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // The predicate covers spurious wakeups. The call returns false if the count is still short
    // when the timeout ends.
    return m_receivedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_received.size() >= count; });
}

bool BoardSimulator::start(QString *errorText, int namespaceFd, quint16 port)
{
    // A joinable thread means an earlier start succeeded and stop has not run since.
    if (m_thread.joinable()) {
        if (errorText)
            *errorText = QStringLiteral("The simulator is already running.");
        return false;
    }
    if (::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        if (errorText)
            *errorText = SystemError("pipe");
        return false;
    }

    // The socket is opened on the serving thread, after it has entered the namespace.
    std::promise<QString> opened;
    std::future<QString> result = opened.get_future();
    // opened lives in start's frame. That is sound only because start waits on the future, and
    // every path of the thread sets the value exactly once before returning or entering run.
    m_thread = std::thread([this, namespaceFd, port, &opened] {
        // setns moves only this serving thread into the namespace, and a descriptor of -1 keeps
        // the current one.
        if (namespaceFd >= 0 && ::setns(namespaceFd, CLONE_NEWNET) != 0) {
            opened.set_value(SystemError("setns"));
            return;
        }
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            opened.set_value(SystemError("socket"));
            return;
        }
        // SO_BROADCAST lets the socket send to the broadcast address when a board answers by
        // broadcast. The setsockopt results are not checked.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(port);
        any.sin_addr.s_addr = htonl(INADDR_ANY);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&any), sizeof any) != 0) {
            opened.set_value(SystemError("bind"));
            ::close(fd);
            return;
        }
        const int wakeFd = m_wakeFds[0];
        opened.set_value(QString());
        run(fd, wakeFd);
        ::close(fd);
    });

    // This blocks until the thread has either failed or bound the socket. An empty text means
    // success.
    const QString error = result.get();
    if (!error.isEmpty()) {
        // On failure the thread has already returned, so the join is immediate. The pipe is closed
        // and reset to -1 so that a later start can try again.
        m_thread.join();
        ::close(m_wakeFds[0]);
        ::close(m_wakeFds[1]);
        m_wakeFds[0] = m_wakeFds[1] = -1;
        if (errorText)
            *errorText = error;
        return false;
    }
    return true;
}

void BoardSimulator::stop()
{
    if (!m_thread.joinable())
        return;
    const char wake = 1;
    // Any byte makes the read end readable, which ends run. The write's result is ignored.
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFds[1], &wake, 1);
    m_thread.join();
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
    m_wakeFds[0] = m_wakeFds[1] = -1;
}

void BoardSimulator::run(int socketFd, int wakeFd)
{
    // 65536 bytes exceeds the largest IPv4 UDP payload, so a datagram is never cut.
    std::vector<char> buffer(65536);
    for (;;) {
        pollfd fds[2] = {{socketFd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        // The poll waits with no timeout. An interrupting signal retries it, and any other error
        // ends the thread, which then closes the socket.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wake pipe, hang-up or error included, stops the loop before the socket
        // is read.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        const ssize_t n = ::recvfrom(socketFd, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr *>(&peer), &peerLength);
        if (n < 0)
            continue;
        const QByteArray datagram(buffer.data(), qsizetype(n));
        answer(socketFd, datagram, &peer, peerLength);
    }
}

void BoardSimulator::answer(int socketFd, const QByteArray &datagram, const void *peer,
                            unsigned peerLength)
{
    struct Reply
    {
        QByteArray datagram;
        QString source;
        bool broadcast = false;
    };
    std::vector<Reply> replies;
    {
        // board.answer can change a board's state when it takes a save, so it runs under the lock.
        // sendmsg runs after the lock is released, so readers are not held up by the network.
        std::lock_guard lock(m_mutex);
        for (SimulatedBoard &board : m_boards) {
            for (const QByteArray &reply : board.answer(datagram))
                replies.push_back(Reply{reply, board.sourceAddress, board.answerByBroadcast});
        }
    }

    for (const Reply &reply : replies) {
        iovec part{const_cast<char *>(reply.datagram.constData()), std::size_t(reply.datagram.size())};
        msghdr message{};
        sockaddr_in everyone = *static_cast<const sockaddr_in *>(peer);
        everyone.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        if (reply.broadcast) {
            message.msg_name = &everyone;
            message.msg_namelen = sizeof everyone;
        } else {
            message.msg_name = const_cast<void *>(peer);
            message.msg_namelen = peerLength;
        }
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        // An IP_PKTINFO control message with ipi_spec_dst sets the source address the reply leaves
        // from. That lets each board answer from its own address on a socket bound to every
        // address. An empty or unparsable source sends no control message, and the kernel picks
        // the source.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        in_pktinfo info{};
        if (!reply.source.isEmpty()
            && ::inet_pton(AF_INET, reply.source.toLatin1().constData(), &info.ipi_spec_dst) == 1) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            cmsghdr *header = CMSG_FIRSTHDR(&message);
            header->cmsg_level = IPPROTO_IP;
            header->cmsg_type = IP_PKTINFO;
            header->cmsg_len = CMSG_LEN(sizeof info);
            std::memcpy(CMSG_DATA(header), &info, sizeof info);
        }
        ::sendmsg(socketFd, &message, 0);
    }

    // Recorded after the replies have left, so a waiter sees the board's new state.
    char peerText[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &static_cast<const sockaddr_in *>(peer)->sin_addr, peerText, sizeof peerText);
    // The entry is appended and waiters are woken under the lock. onReceived is then called
    // outside it, on this thread.
    const Received entry{datagram, QString::fromLatin1(peerText)};
    {
        std::lock_guard lock(m_mutex);
        m_received.append(entry);
        m_receivedChanged.notify_all();
    }
    if (onReceived)
        onReceived(entry);
}
