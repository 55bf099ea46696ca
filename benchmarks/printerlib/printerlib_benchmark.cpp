// Library overhead against a raw socket on loopback TCP:
//  - ComandoTX throughput for 16 MiB (one call, and 4 KiB calls) vs raw send() of the same bytes;
//  - round trip of LeituraStatusEstendido vs a raw 4-byte request / 4-byte answer;
//  - how long a status read takes to give up on a silent printer (default timeouts).
// Run: build/bin/printerlib_benchmark
#include <VarnholtPrinters.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Mode { Sink, Status, Silent };

// Loopback peer: counts what it receives (Sink), answers each 4-byte request with 4 bytes
// (Status), or reads and never answers (Silent).
class Peer
{
public:
    // sin_port stays zero from the {} initialisation, so the kernel picks a free port. getsockname
    // then reads that port back into addr.
    explicit Peer(Mode mode) : m_mode(mode)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), len);
        ::listen(m_listen, 4);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    // Shutting down the listening socket makes accept fail, so run returns and join can finish.
    // run only gets back to accept once the client has closed, so every section closes its
    // connection before its Peer leaves scope.
    ~Peer()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        m_thread.join();
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }
    // The counter and the target are two separate atomics, so they are not reset together. Call
    // this only while no bytes are in flight, between transfers.
    void expect(std::size_t bytes) { m_received = 0; m_target = bytes; }
    // Spins, with yield, until the peer has counted every expected byte. Each timed transfer
    // therefore ends at delivery to the reader, not when the sender returns.
    void waitForAll() const
    {
        while (m_received.load() < m_target.load())
            std::this_thread::yield();
    }

private:
    void run()
    {
        for (;;) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                return;
            // TCP_NODELAY keeps the 4-byte status replies from being held back by Nagle's
            // algorithm.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::vector<char> buffer(1 << 20);
            std::size_t pending = 0;
            for (;;) {
                const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
                if (n <= 0)
                    break;
                m_received += static_cast<std::size_t>(n);
                // pending holds the bytes not yet answered. Each full 4 bytes gets one reply and
                // any remainder carries over. For example, a recv of 6 bytes sends one reply and
                // leaves 2; the next 2 bytes bring the second reply.
                if (m_mode == Mode::Status) {
                    pending += static_cast<std::size_t>(n);
                    const char reply[4] = {0x12, char(0x80), 0x00, 0x03};
                    for (; pending >= 4; pending -= 4)
                        ::send(fd, reply, 4, MSG_NOSIGNAL);
                }
            }
            ::close(fd);
        }
    }

    Mode m_mode;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<std::size_t> m_received{0};
    std::atomic<std::size_t> m_target{0};
    std::thread m_thread;
};

// Splits "host:port" at the first colon. Neither the connect nor the parse is checked.
int rawConnect(const std::string& address)
{
    const auto colon = address.find(':');
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(std::stoi(address.substr(colon + 1))));
    ::inet_pton(AF_INET, address.substr(0, colon).c_str(), &addr.sin_addr);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

double seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// v is taken by value, so the caller's vector stays unsorted. For an even size this returns the
// upper middle element; with kRuns = 7 it returns index 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    // mkdtemp fills in the XXXXXX and creates an empty directory. The variable points at a file
    // inside it that is never written.
    char dir[] = "/tmp/varnholt-bench-XXXXXX";
    ::setenv("VARNHOLT_PRINTERS_CONFIG", (std::string(::mkdtemp(dir)) + "/printers.conf").c_str(), 1);

    // kSize is 16 << 20 bytes, so mib comes to 16.0.
    constexpr std::size_t kSize = 16u << 20;
    constexpr int kRuns = 7;
    const std::vector<char> data(kSize, 'x');
    const double mib = static_cast<double>(kSize) / (1 << 20);

    {
        Peer sink(Mode::Sink);
        std::vector<double> lib, libChunks, raw, rawChunks;
        // Each run times four transfers of the same 16 MiB. The first two go through the library
        // on one open port; the last two go over one raw socket.
        for (int run = 0; run < kRuns; ++run) {
            if (IniciaPorta(sink.address().c_str()) != 1) {
                std::fprintf(stderr, "open failed: %s\n", VarnholtLastError());
                return 1;
            }
            sink.expect(kSize);
            auto start = Clock::now();
            if (ComandoTX(data.data(), static_cast<int>(kSize)) != 1)
                return 1;
            sink.waitForAll();
            lib.push_back(seconds(start));

            sink.expect(kSize);
            start = Clock::now();
            // 16 MiB in 4 KiB steps makes 4096 ComandoTX calls.
            for (std::size_t off = 0; off < kSize; off += 4096)
                ComandoTX(data.data() + off, 4096);
            sink.waitForAll();
            libChunks.push_back(seconds(start));
            FechaPorta();

            const int fd = rawConnect(sink.address());
            sink.expect(kSize);
            start = Clock::now();
            // send may take fewer bytes than asked, so the offset moves by what it returned until
            // all of kSize is sent.
            for (std::size_t off = 0; off < kSize;) {
                const ssize_t n = ::send(fd, data.data() + off, kSize - off, MSG_NOSIGNAL);
                if (n <= 0)
                    return 1;
                off += static_cast<std::size_t>(n);
            }
            sink.waitForAll();
            raw.push_back(seconds(start));

            sink.expect(kSize);
            start = Clock::now();
            for (std::size_t off = 0; off < kSize; off += 4096) {
                for (std::size_t sent = 0; sent < 4096;) {
                    const ssize_t n = ::send(fd, data.data() + off + sent, 4096 - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        return 1;
                    sent += static_cast<std::size_t>(n);
                }
            }
            sink.waitForAll();
            rawChunks.push_back(seconds(start));
            ::close(fd);
        }
        // r / l is raw time over library time. 1.0 means parity and lower means the library is
        // slower.
        const double l = median(lib), lc = median(libChunks), r = median(raw), rc = median(rawChunks);
        std::printf("ComandoTX 16 MiB, one call     : %8.1f MiB/s (median of %d)\n", mib / l, kRuns);
        std::printf("raw send() 16 MiB, one loop    : %8.1f MiB/s\n", mib / r);
        std::printf("ComandoTX 16 MiB, 4 KiB calls  : %8.1f MiB/s\n", mib / lc);
        std::printf("raw send() 16 MiB, 4 KiB sends : %8.1f MiB/s\n", mib / rc);
        std::printf("throughput ratio library / raw : %8.2f (one call), %.2f (4 KiB calls)\n", r / l, rc / lc);
    }

    {
        Peer status(Mode::Status);
        // Both sides use the same Status peer. Each round is one 4-byte request and its 4-byte
        // answer, timed in microseconds.
        constexpr int kRounds = 5000;
        if (IniciaPorta(status.address().c_str()) != 1)
            return 1;
        std::vector<double> lib, raw;
        unsigned char s[4];
        for (int i = 0; i < kRounds; ++i) {
            const auto start = Clock::now();
            if (LeituraStatusEstendido(s) != 1)
                return 1;
            lib.push_back(seconds(start) * 1e6);
        }
        FechaPorta();
        const int fd = rawConnect(status.address());
        const char request[4] = {0x1D, char(0xF9), 0x53, 0x00};
        for (int i = 0; i < kRounds; ++i) {
            const auto start = Clock::now();
            ::send(fd, request, 4, MSG_NOSIGNAL);
            char reply[4];
            // TCP may split the answer, so recv is repeated until all 4 bytes have arrived.
            for (int got = 0; got < 4;) {
                const ssize_t n = ::recv(fd, reply + got, 4 - got, 0);
                if (n <= 0)
                    return 1;
                got += static_cast<int>(n);
            }
            raw.push_back(seconds(start) * 1e6);
        }
        ::close(fd);
        // The p99 index is v.size() * 99 / 100, which is 4950 for 5000 rounds.
        std::printf("LeituraStatusEstendido round trip: median %6.1f us, p99 %6.1f us (%d rounds)\n", median(lib),
                    [&] { auto v = lib; std::sort(v.begin(), v.end()); return v[v.size() * 99 / 100]; }(), kRounds);
        std::printf("raw 4-byte request/answer        : median %6.1f us, p99 %6.1f us\n", median(raw),
                    [&] { auto v = raw; std::sort(v.begin(), v.end()); return v[v.size() * 99 / 100]; }());
        // This ratio is library over raw, the opposite way round from the throughput ratio, so
        // above 1 means the library is slower.
        std::printf("round-trip ratio library / raw   : %6.2f\n", median(lib) / median(raw));
    }

    {
        // The Silent peer reads but never answers, so the status read lasts until the library
        // gives up. Its return code and the time it took are printed.
        Peer silent(Mode::Silent);
        if (IniciaPorta(silent.address().c_str()) != 1)
            return 1;
        unsigned char s[4];
        const auto start = Clock::now();
        const int r = LeituraStatusEstendido(s);
        std::printf("silent printer: status read gave %d after %.0f ms (default read timeout)\n", r,
                    seconds(start) * 1e3);
        FechaPorta();
    }
    return 0;
}
