// Every printer operation of the library against a fake printer, over TCP and over a
// pseudo-terminal: the bytes on the wire, the results and what lands in the caller's buffers.
#include "FakePrinter.h"
#include "TempConfig.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Request byte strings the fake printer is primed to answer. The tests compare what arrived on the
// wire against these same constants, so a change to a library request must be made here too.
const Bytes kTempSet0 = {0x1D, 0xF9, 0x54, 0x00};
const Bytes kTempSet1 = {0x1D, 0xF9, 0x54, 0x01};
const Bytes kRestore = {0x1D, 0xF9, 0x54, 0xFF};
const Bytes kExtStatus = {0x1D, 0xF9, 0x53, 0x00};
const Bytes kDleEot1 = {0x10, 0x04, 0x01};
const Bytes kLog = {0x1D, 0xF9, 0x4C, 0x00};
const Bytes kProductCode = {0x1D, 0x49, 0x43};
const Bytes kConfigQuery = {0x1D, 0xF9, 0x43, 0x01};

// text copies a string's characters as raw bytes. cat appends b to a copy of a. join concatenates
// the parts in order, and an empty list gives an empty Bytes.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes cat(Bytes a, const Bytes& b) { a.insert(a.end(), b.begin(), b.end()); return a; }
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all = cat(all, p);
    return all;
}

// Builds a log reply: the length as two bytes, low byte first, then length copies of fill. For
// 1000 the prefix is 0xE8, 0x03, and 1000 bytes of fill follow.
Bytes logReply(std::size_t length, char fill)
{
    Bytes reply = {static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)};
    reply.insert(reply.end(), length, static_cast<std::uint8_t>(fill));
    return reply;
}

// Runs f once and returns how long it took in seconds. The steady clock is used so that a change
// to the system time cannot bend the time bounds the tests check.
double secondsOf(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each test runs twice, once over TCP and once over a pseudo-terminal, against a fake whose
// replies are registered per request. TearDown closes the port after every test.
class Operations : public ::testing::TestWithParam<FakePrinter::Link>
{
protected:
    void SetUp() override
    {
        // Over the pseudo-terminal, the configuration maps com.9 to the fake's endpoint and the
        // library opens it by the name COM9. Over TCP, the configuration carries only the fast
        // timeouts and the endpoint itself is the port name.
        if (GetParam() == FakePrinter::Link::Pty) {
            m_config.write("com.9 = " + m_printer.endpoint() + "\n");
            m_port = "COM9";
        } else {
            m_config.write("");
            m_port = m_printer.endpoint();
        }
        // Any result above zero counts as opened. On failure the library's last-error text is
        // printed with the assertion.
        ASSERT_GT(IniciaPorta(m_port.c_str()), 0) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    // Waits until the fake has received n bytes (bytes sent without a reply travel on
    // their own; the wait ends as soon as they arrived).
    Bytes receivedAtLeast(std::size_t n)
    {
        // Polls up to 200 times at 5 ms, so for about one second at most. It then returns whatever
        // has arrived, even if that is fewer than n bytes, and the caller's equality check shows
        // the partial data.
        for (int i = 0; i < 200 && m_printer.received().size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_printer.received();
    }

    // Constructed first, so the configuration path is in the environment before the fake and the
    // port exist. It is destroyed last, after the fake.
    TempConfig m_config;
    FakePrinter m_printer{GetParam()};
    std::string m_port;
};

TEST_P(Operations, RequestsAndRepliesAreByteExact)
{
    m_printer.answer(kTempSet0, {0x06});
    m_printer.answer(kTempSet1, {0x06});
    m_printer.answer(kRestore, {0x06});
    m_printer.answer(kExtStatus, {0x1A, 0x82, 0x08, 0x07});
    m_printer.answer(kDleEot1, {0x16});
    // The product-code reply is framed by a leading 0x5F and a trailing 0x00. The library must
    // hand back only the ten characters between them.
    m_printer.answer(kProductCode, cat(cat({0x5F}, text("RX-7300 TH")), {0x00}));
    // The log reply declares 11 bytes (11, then 0) and carries exactly 11 text bytes.
    m_printer.answer(kLog, cat({11, 0}, text("POWER ON\r\nX")));

    EXPECT_EQ(TempCommandSet(0), 1);
    EXPECT_EQ(TempCommandSet(1), 1);
    EXPECT_EQ(TempCommandRestore(), 1);

    unsigned char status[4] = {};
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
    EXPECT_EQ(Bytes(status, status + 4), (Bytes{0x1A, 0x82, 0x08, 0x07}));

    // Le_Status returns the single reply byte unchanged.
    EXPECT_EQ(Le_Status(), 0x16);
    // Le_Status_Gaveta sends kDleEot1 again and gets 0x16, which has the 0x04 bit set, so the
    // result is 1.
    EXPECT_EQ(Le_Status_Gaveta(), 1); // bit 2 set: pin high

    // Prefilled with ten spaces. Only the first 10 characters are compared.
    char code[11] = "          ";
    EXPECT_EQ(GetProductCode(code, 10), 1);
    EXPECT_EQ(std::string(code, 10), "RX-7300 TH");

    char log[700];
    // After the 11 log bytes, log[11] must still be the prefilled space. This shows the library
    // copies only the declared length and writes nothing after it.
    std::memset(log, ' ', sizeof log);
    EXPECT_EQ(LerLogInformacao(log), 1);
    EXPECT_EQ(std::string(log, 11), "POWER ON\r\nX");
    EXPECT_EQ(log[11], ' ');

    // The requests arrive in call order. kDleEot1 appears twice because both Le_Status and
    // Le_Status_Gaveta send it.
    EXPECT_EQ(m_printer.received(),
              join({kTempSet0, kTempSet1, kRestore, kExtStatus, kDleEot1, kDleEot1, kProductCode, kLog}));
}

TEST_P(Operations, DrawerSensorLowAndRefusedTemporarySet)
{
    // 0x12 has the 0x04 bit clear, so the drawer reads 2. The 0x15 answer to kTempSet0 makes
    // TempCommandSet fail with 0 and a non-empty last error.
    m_printer.answer(kDleEot1, {0x12});
    m_printer.answer(kTempSet0, {0x15});
    EXPECT_EQ(Le_Status_Gaveta(), 2);
    EXPECT_EQ(TempCommandSet(0), 0);
    EXPECT_STRNE(VarnholtLastError(), "");
}

TEST_P(Operations, SendOnlyOperationsWriteTheirBytes)
{
    const std::string file = m_config.dir() + "/ticket.txt";
    Bytes content;
    // i * 7 truncated to a byte walks through all 256 values, because 7 is odd. Every byte, zero
    // and control bytes included, must reach the printer unchanged.
    for (int i = 0; i < 200000; ++i)
        content.push_back(static_cast<std::uint8_t>(i * 7));
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());

    EXPECT_EQ(AcionaGuilhotina(0), 1);
    EXPECT_EQ(AcionaGuilhotina(1), 1);
    EXPECT_EQ(OpenDrawer(1, 1), 1);
    EXPECT_EQ(OpenDrawer(0, 2), 1);
    // The zero byte at index 2 is sent like any other byte, because ComandoTX takes an explicit
    // length.
    const char raw[] = {0x1B, 0x40, 0x00, 'A', 0x0A};
    EXPECT_EQ(ComandoTX(raw, 5), 1);
    EXPECT_EQ(PrintFile(file.c_str()), 1);

    // The expected order follows the calls. AcionaGuilhotina(0) sends 0x1D 0x56 0x01 and
    // AcionaGuilhotina(1) sends 0x1D 0x56 0x00. OpenDrawer(1, 1) sends 0x1B 0x70 0x00 0x19 0xFA
    // and OpenDrawer(0, 2) sends 0x1B 0x70 0x01 0x19 0xFA. Then come the raw bytes and finally the
    // file.
    const Bytes head = {0x1D, 0x56, 0x01, 0x1D, 0x56, 0x00, 0x1B, 0x70, 0x00, 0x19, 0xFA,
                        0x1B, 0x70, 0x01, 0x19, 0xFA, 0x1B, 0x40, 0x00, 'A', 0x0A};
    // None of these calls waits for a reply, so the test waits until the fake holds all 21 +
    // 200000 bytes.
    EXPECT_EQ(receivedAtLeast(head.size() + content.size()), cat(head, content));
}

TEST_P(Operations, InvalidArgumentsSendNothing)
{
    // Each out-of-range or null argument must be refused before anything is written to the
    // printer.
    EXPECT_EQ(AcionaGuilhotina(2), 0);
    EXPECT_EQ(OpenDrawer(0, 3), 0);
    EXPECT_EQ(TempCommandSet(7), 0);
    EXPECT_EQ(ComandoTX(nullptr, 3), 0);
    EXPECT_EQ(PrintFile((m_config.dir() + "/missing.txt").c_str()), 0);
    EXPECT_NE(std::string(VarnholtLastError()).find("missing.txt"), std::string::npos);
    EXPECT_EQ(LeituraStatusEstendido(nullptr), 0);
    // The 50 ms pause gives any stray bytes time to reach the fake before the check that nothing
    // arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_printer.received().empty());
}

TEST_P(Operations, ComandoRxReturnsWhatArrived)
{
    Bytes config(34);
    for (std::size_t i = 0; i < config.size(); ++i)
        config[i] = static_cast<std::uint8_t>(i + 0xC0);
    m_printer.answer(kConfigQuery, config);

    char buffer[40];
    std::memset(buffer, ' ', sizeof buffer);
    // The query goes out with ComandoTX, and the reply is collected only by the following
    // ComandoRX.
    ASSERT_EQ(ComandoTX(reinterpret_cast<const char*>(kConfigQuery.data()), 4), 1);
    EXPECT_EQ(ComandoRX(buffer, 34), 34);
    EXPECT_EQ(Bytes(buffer, buffer + 34), config);

    // More room than the reply: the pause after the last byte ends the read.
    ASSERT_EQ(ComandoTX(reinterpret_cast<const char*>(kConfigQuery.data()), 4), 1);
    // The result is the count actually received (34), not the room offered (40).
    EXPECT_EQ(ComandoRX(buffer, 40), 34);

    // Nothing sent: nothing comes.
    EXPECT_EQ(ComandoRX(buffer, 40), 0);
}

TEST_P(Operations, StaleInputIsNotTakenForTheReply)
{
    m_printer.answer(kExtStatus, {0x12, 0x80, 0x00, 0x03});
    // Unsolicited bytes are pushed before any request. The sleep lets them arrive and wait in the
    // library's input.
    m_printer.push({0x06, 0x06, 0x99, 0x98, 0x97});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    unsigned char status[4] = {};
    // These bytes must be discarded before the request, so that the status comes from the real
    // reply and not from 0x06 0x06 0x99 0x98.
    ASSERT_EQ(LeituraStatusEstendido(status), 1);
    EXPECT_EQ(Bytes(status, status + 4), (Bytes{0x12, 0x80, 0x00, 0x03}));
}

TEST_P(Operations, SilentPrinterGivesZeroWithinTheBound)
{
    m_printer.answer(kExtStatus, {0x12, 0x80, 0x00, 0x03});
    m_printer.answer(kTempSet0, {0x06});
    m_printer.answer(kProductCode, {0x5F, 'A', 0x00});
    m_printer.answer(kLog, {1, 0, 'x'});
    // Every request has an answer registered, but the silent fake receives requests and never
    // replies.
    m_printer.silent = true;

    // Sentinel contents that must survive, showing that a failed read leaves the caller's buffers
    // untouched.
    unsigned char status[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    char code[5] = "    ";
    char log[700];
    std::memset(log, ' ', sizeof log);
    char rx[4];
    // Seven requests, each limited by the 300 ms read timeout of the fast configuration, must
    // finish well inside five seconds.
    const double seconds = secondsOf([&] {
        EXPECT_EQ(TempCommandSet(0), 0);
        EXPECT_EQ(LeituraStatusEstendido(status), 0);
        EXPECT_EQ(Le_Status(), 0);
        EXPECT_EQ(Le_Status_Gaveta(), 0);
        EXPECT_EQ(GetProductCode(code, 4), 0);
        EXPECT_EQ(LerLogInformacao(log), 0);
        EXPECT_EQ(ComandoRX(rx, 4), 0);
    });
    EXPECT_LT(seconds, 5.0);
    EXPECT_EQ(Bytes(status, status + 4), (Bytes{0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_STREQ(code, "    ");
    EXPECT_EQ(log[0], ' ');
    EXPECT_NE(std::string(VarnholtLastError()).find("did not answer"), std::string::npos);

    // It answers again: so does the library.
    m_printer.silent = false;
    // No reopen is needed. The next request after the silence succeeds on the same port.
    EXPECT_EQ(LeituraStatusEstendido(status), 1);
}

TEST_P(Operations, LongLogIsCutAt700AndTheRestDrained)
{
    // The reply declares 1000 bytes. Only 700 are copied, and buffer[700] to buffer[709] keep
    // their '#'.
    m_printer.answer(kLog, logReply(1000, 'L'));
    m_printer.answer(kExtStatus, {0x12, 0x80, 0x00, 0x03});
    char buffer[710];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_EQ(LerLogInformacao(buffer), 1);
    EXPECT_EQ(std::string(buffer, 700), std::string(700, 'L'));
    EXPECT_EQ(std::string(buffer + 700, 10), std::string(10, '#'));

    // The 300 bytes left over must be read and thrown away. Otherwise the status read would take
    // 'L' bytes as its reply. status[0] == 0x12 proves they were drained.
    unsigned char status[4] = {};
    ASSERT_EQ(LeituraStatusEstendido(status), 1);
    EXPECT_EQ(status[0], 0x12);
}

// Names the instances with a Tcp or Pty suffix.
INSTANTIATE_TEST_SUITE_P(Links, Operations, ::testing::Values(FakePrinter::Link::Tcp, FakePrinter::Link::Pty),
                         [](const auto& info) { return info.param == FakePrinter::Link::Tcp ? "Tcp" : "Pty"; });

} // namespace
