// Opening, closing and losing the connection; port names and serial settings.
#include "FakePrinter.h"
#include "TempConfig.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The extended-status request and the four-byte reply every fake here gives to it.
const Bytes kExtStatus = {0x1D, 0xF9, 0x53, 0x00};
const Bytes kStatusReply = {0x12, 0x80, 0x00, 0x03};

// Binds port 0 to get a free port from the system, then closes the socket, so a connection to that
// port should be refused because nothing listens there.
int closedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class Connection : public ::testing::Test
{
protected:
    void SetUp() override { m_config.write(""); }
    // Closing after every test keeps a port opened in one test from carrying over into the next.
    void TearDown() override { FechaPorta(); }
    TempConfig m_config;
};

TEST_F(Connection, ClosingTwiceAndUsingAClosedPortAreHarmless)
{
    // Closing with no port open still returns 1. Reads and writes on a closed port return 0 and
    // set the error text.
    EXPECT_EQ(FechaPorta(), 1);
    EXPECT_EQ(FechaPorta(), 1);
    unsigned char status[4] = {};
    EXPECT_EQ(LeituraStatusEstendido(status), 0);
    EXPECT_STREQ(VarnholtLastError(), "No printer port is open");
    EXPECT_EQ(ComandoTX("A", 1), 0);
    char rx[2];
    EXPECT_EQ(ComandoRX(rx, 2), 0);
}

TEST_F(Connection, RefusedConnectionFailsWithAReason)
{
    const std::string port = "127.0.0.1:" + std::to_string(closedLoopbackPort());
    EXPECT_EQ(IniciaPorta(port.c_str()), 0);
    EXPECT_NE(std::string(VarnholtLastError()).find("Connection refused"), std::string::npos);
}

TEST_F(Connection, DropWhileWaitingForAReplyThenReconnect)
{
    FakePrinter printer(FakePrinter::Link::Tcp);
    printer.answer(kExtStatus, kStatusReply);
    ASSERT_EQ(IniciaPorta(printer.endpoint().c_str()), 1);
    // The fake closes the TCP connection once it has received at least one byte, so the status
    // request never gets a reply.
    printer.dropAfter = 1;

    unsigned char status[4] = {};
    EXPECT_EQ(LeituraStatusEstendido(status), 0);
    EXPECT_NE(std::string(VarnholtLastError()).find("closed the connection"), std::string::npos);

    // The next call reaches the printer again on its own...
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
    // The library reconnected by itself, so the fake has now accepted two connections.
    EXPECT_EQ(printer.connections(), 2);
    // ...and so does an explicit reopen.
    EXPECT_EQ(FechaPorta(), 1);
    ASSERT_EQ(IniciaPorta(printer.endpoint().c_str()), 1);
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
    EXPECT_EQ(Bytes(status, status + 4), kStatusReply);
}

TEST_F(Connection, PrinterThatStaysAwayIsNotReopenedOnEveryCall)
{
    auto printer = std::make_unique<FakePrinter>(FakePrinter::Link::Tcp);
    printer->answer(kExtStatus, kStatusReply);
    ASSERT_EQ(IniciaPorta(printer->endpoint().c_str()), 1);
    printer->dropAfter = 1;
    unsigned char status[4] = {};
    EXPECT_EQ(LeituraStatusEstendido(status), 0); // the drop is found
    // Destroying the fake closes its listener, so the reopen attempt below is refused.
    printer.reset();                               // and the printer stays away

    // One reopen is tried, and refused...
    EXPECT_EQ(LeituraStatusEstendido(status), 0);
    EXPECT_NE(std::string(VarnholtLastError()).find("Connection refused"), std::string::npos);
    // ...then calls fail at once without another attempt, until the retry time is over.
    EXPECT_EQ(LeituraStatusEstendido(status), 0);
    EXPECT_STREQ(VarnholtLastError(), "The connection to the printer was lost");

    // IniciaPorta always starts afresh.
    FakePrinter back(FakePrinter::Link::Tcp);
    back.answer(kExtStatus, kStatusReply);
    // An explicit IniciaPorta ignores that retry wait.
    ASSERT_EQ(IniciaPorta(back.endpoint().c_str()), 1);
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
}

TEST_F(Connection, DropDuringALargeSendNeitherKillsNorHangs)
{
    FakePrinter printer(FakePrinter::Link::Tcp);
    printer.answer(kExtStatus, kStatusReply);
    ASSERT_EQ(IniciaPorta(printer.endpoint().c_str()), 1);
    // The fake drops the connection after 64 KiB of a 32 MiB send. Had the write to the closed
    // socket raised SIGPIPE without handling, the test process would have ended here.
    printer.dropAfter = 64 * 1024;

    std::vector<char> big(32 * 1024 * 1024, 'x');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ComandoTX(big.data(), static_cast<int>(big.size())), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);

    // After the failed send, a reopen to the same fake works normally.
    ASSERT_EQ(IniciaPorta(printer.endpoint().c_str()), 1);
    unsigned char status[4] = {};
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
}

TEST_F(Connection, PrinterThatAcceptsNoDataTimesOut)
{
    // A listener that never reads: the send stalls once the socket buffers are full.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The listener never accepts or reads, and its receive buffer is kept small, so the socket
    // buffers fill quickly and the send has to hit the write timeout within 5 s.
    const int small = 4096;
    ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), len);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string port = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    ASSERT_EQ(IniciaPorta(port.c_str()), 1);

    std::vector<char> big(64 * 1024 * 1024, 'x');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ComandoTX(big.data(), static_cast<int>(big.size())), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_NE(std::string(VarnholtLastError()).find("Timed out writing"), std::string::npos);
    ::close(listener);
}

TEST_F(Connection, PortNamesReachTheirEndpoints)
{
    FakePrinter tcp(FakePrinter::Link::Tcp);
    FakePrinter pty(FakePrinter::Link::Pty);
    for (FakePrinter* p : {&tcp, &pty})
        p->answer(kExtStatus, kStatusReply);
    m_config.write("usb = " + tcp.endpoint() + "\ncom.9 = " + pty.endpoint() + "\nlpt.2 = " + pty.endpoint()
                   + "\n");

    struct Case { const char* port; FakePrinter* printer; };
    // Names are matched without regard to case. USB, COM9, LPT2 and the ZIGBEE name (through its
    // COM9) each reach the endpoint the configuration gives them.
    for (const Case& c : {Case{"USB", &tcp}, Case{"usb", &tcp}, Case{"COM9", &pty}, Case{"com9", &pty},
                          Case{"ZIGBEE://COM9/1A:2B:3C", &pty}, Case{"LPT2", &pty}}) {
        SCOPED_TRACE(c.port);
        // Cleared before each case, so received() holds only this case's bytes. That shows opening
        // sends nothing before the status request.
        c.printer->clearReceived();
        ASSERT_EQ(IniciaPorta(c.port), 1) << VarnholtLastError();
        unsigned char status[4] = {};
        EXPECT_EQ(LeituraStatusEstendido(status), 1);
        EXPECT_EQ(c.printer->received(), kExtStatus);
        EXPECT_EQ(FechaPorta(), 1);
    }
}

TEST_F(Connection, BadPortNamesFailWithAReason)
{
    m_config.write("");
    // An empty name, COM0, COM and LPT without a usable number, COM77 with nothing configured, a
    // radio address with two parts or a non-hex digit, a bad or short IPv4 address, TCP port 0 or
    // 70000, and PRN are all refused with a non-empty reason.
    for (const char* port : {"", "COM0", "COM", "LPT", "COM77", "ZIGBEE://COM1/1A:2B", "ZIGBEE://COM1/1A:2B:3G",
                             "999.1.1.1", "10.1.1", "10.1.1.1:0", "10.1.1.1:70000", "PRN"}) {
        SCOPED_TRACE(port);
        EXPECT_EQ(IniciaPorta(port), 0);
        EXPECT_STRNE(VarnholtLastError(), "");
    }
    EXPECT_EQ(IniciaPorta(nullptr), 0);
}

TEST_F(Connection, UnidirectionalParallelPortNeverWaitsForReplies)
{
    FakePrinter pty(FakePrinter::Link::Pty);
    pty.answer(kExtStatus, kStatusReply);
    m_config.write("lpt.1 = " + pty.endpoint() + "\n");
    // Set before the open, unidirectional mode makes the status read fail at once (under 0.2 s)
    // instead of waiting for a reply, while writes still succeed.
    ASSERT_EQ(ForceUnidirectional(1), 1);
    ASSERT_EQ(IniciaPorta("LPT1"), 1);
    unsigned char status[4] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LeituraStatusEstendido(status), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2);
    EXPECT_NE(std::string(VarnholtLastError()).find("unidirectional"), std::string::npos);
    EXPECT_EQ(ComandoTX("\x1b@", 2), 1);
    EXPECT_EQ(GetParallelMode(), 0);
    // Bidirectional again from the next open on.
    ASSERT_EQ(ForceUnidirectional(0), 1);
    ASSERT_EQ(IniciaPorta("LPT1"), 1);
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
}

TEST_F(Connection, SerialSettingsReachTheTerminal)
{
    FakePrinter pty(FakePrinter::Link::Pty);
    m_config.write("com.3 = " + pty.endpoint() + "\n");
    // Settings made before the open are applied when it happens: 9600 baud, flow control 1 as
    // RTS/CTS, and raw mode with no echo.
    ASSERT_EQ(ConfiguraTaxaSerial(9600), 1);
    ASSERT_EQ(ConfigFlowControl(1), 1);
    ASSERT_EQ(IniciaPorta("COM3"), 1);

    termios tio{};
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B9600);
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_lflag & ECHO);

    // Changed while open: applied at once.
    ASSERT_EQ(ConfiguraTaxaSerial(115200), 1);
    ASSERT_EQ(ConfigFlowControl(3), 1);
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), B115200);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);
    EXPECT_TRUE((tio.c_iflag & IXON) && (tio.c_iflag & IXOFF));

    // DTR/DSR: a pseudo-terminal has no modem lines, so writes are not held.
    ASSERT_EQ(ConfigFlowControl(2), 1);
    ASSERT_EQ(::tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_FALSE(tio.c_iflag & IXON);
    EXPECT_EQ(ComandoTX("A", 1), 1);

    // An unsupported rate and flow mode 4 are refused. Flow mode 0 turns flow control off again
    // before the test ends.
    EXPECT_EQ(ConfiguraTaxaSerial(12345), 0);
    EXPECT_EQ(ConfigFlowControl(4), 0);
    ConfigFlowControl(0);
}

TEST_F(Connection, SettingsWithoutAPrinterAreCheckedAndKept)
{
    // With no port open, values are still checked and kept: a width of 0 and model 4 are refused,
    // while models 5 to 7 are accepted.
    EXPECT_EQ(SetPaperWidth(76), 1);
    EXPECT_EQ(SetPaperWidth(0), 0);
    for (int model : {5, 6, 7})
        EXPECT_EQ(ConfiguraModeloImpressora(model), 1);
    EXPECT_EQ(ConfiguraModeloImpressora(4), 0);
    EXPECT_EQ(ForceUSBPortOpen(0), 1);
    EXPECT_EQ(ForceUSBPortOpen(-1), 0);
    EXPECT_EQ(UpdateUsbDevice("not a code"), 0);
    EXPECT_EQ(UpdateUsbDevice(nullptr), 0);
    EXPECT_EQ(GetParallelMode(), 0);
}

} // namespace
