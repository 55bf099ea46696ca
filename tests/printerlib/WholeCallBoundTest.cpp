// A printer that trickles its replies (one byte, a pause just short of the read timeout,
// the next byte ...) must not stretch a call past the bound for a whole call: four read
// timeouts. Each byte alone comes in time, so only a deadline for the whole call stops it.
#include "FakePrinter.h"
#include "TempConfig.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int kReadMs = 250;
constexpr int kTrickleMs = 200;   // each byte in time, the whole reply not
constexpr double kBoundSeconds = 4 * kReadMs / 1000.0;
constexpr double kSlackSeconds = 0.35;

const Bytes kProductCode = {0x1D, 0x49, 0x43};
const Bytes kLog = {0x1D, 0xF9, 0x4C, 0x00};
const Bytes kExtStatus = {0x1D, 0xF9, 0x53, 0x00};

double secondsOf(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class WholeCallBound : public ::testing::TestWithParam<FakePrinter::Link>
{
protected:
    void SetUp() override
    {
        std::string timeouts = "timeout.read_ms = " + std::to_string(kReadMs) + "\ntimeout.quiet_ms = 100\n";
        if (GetParam() == FakePrinter::Link::Pty) {
            m_config.write(timeouts + "com.9 = " + m_printer.endpoint() + "\n");
            m_port = "COM9";
        } else {
            m_config.write(timeouts);
            m_port = m_printer.endpoint();
        }
        ASSERT_GT(IniciaPorta(m_port.c_str()), 0) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    TempConfig m_config;
    FakePrinter m_printer{GetParam()};
    std::string m_port;
};

TEST_P(WholeCallBound, TricklingRepliesAreCutOffAtTheBound)
{
    // 12 bytes each: 2.4 s when every byte is awaited on its own.
    Bytes code = {0x5F};
    for (char c : std::string("RX-7300 TH"))
        code.push_back(static_cast<std::uint8_t>(c));
    code.push_back(0x00);
    Bytes log = {10, 0};
    for (char c : std::string("Power on\r\n"))
        log.push_back(static_cast<std::uint8_t>(c));
    m_printer.answer(kProductCode, code);
    m_printer.answer(kLog, log);
    m_printer.answer(kExtStatus, {0x12, 0x80, 0x00, 0x03});
    m_printer.trickleMs = kTrickleMs;

    char name[16];
    std::memset(name, '.', sizeof name);
    int result = -1;
    double seconds = secondsOf([&] { result = GetProductCode(name, sizeof name); });
    EXPECT_EQ(result, 0);
    EXPECT_LT(seconds, kBoundSeconds + kSlackSeconds);
    EXPECT_EQ(std::string(name, sizeof name), std::string(sizeof name, '.'));

    char text[700];
    std::memset(text, '.', sizeof text);
    seconds = secondsOf([&] { result = LerLogInformacao(text); });
    EXPECT_EQ(result, 0);
    EXPECT_LT(seconds, kBoundSeconds + kSlackSeconds);
    EXPECT_EQ(text[0], '.');

    // A printer that answers briskly again is read correctly, with nothing of the
    // trickled replies mixed in.
    m_printer.trickleMs = 0;
    unsigned char status[4] = {};
    ASSERT_EQ(LeituraStatusEstendido(status), 1) << VarnholtLastError();
    EXPECT_EQ(Bytes(status, status + 4), (Bytes{0x12, 0x80, 0x00, 0x03}));
}

INSTANTIATE_TEST_SUITE_P(Links, WholeCallBound, ::testing::Values(FakePrinter::Link::Tcp, FakePrinter::Link::Pty),
                         [](const auto& info) { return info.param == FakePrinter::Link::Tcp ? "Tcp" : "Pty"; });

} // namespace
