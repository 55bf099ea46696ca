// The library against the virtual printer's executable where the link misbehaves: replies
// that come after their request gave up, a connection the printer closed while idle, and
// files whose names are not plain ASCII, and a firmware file with many blocks in flight.
#include "FirmwareFixtures.h"
#include "TempConfig.h"
#include "VirtualPrinterProcess.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Bytes = std::vector<std::uint8_t>;
enum class Link { Tcp, Pty };

// Replies come 120 ms after the read timeout gave up on them; the link waits 300 ms of
// quiet before the next request, so the late reply always lands in that wait.
constexpr int kReadMs = 300;
constexpr int kLateMs = 420;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

bool contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Every byte the printer recorded in its capture file ("TIME LINK HEX HEX ..." lines), in order.
Bytes capturedBytes(const std::string& path)
{
    Bytes all;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string time, link, hex;
        words >> time >> link;
        while (words >> hex)
            all.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
    }
    return all;
}

class VirtualPrinterLink : public ::testing::TestWithParam<Link>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_printer.running());
        ASSERT_FALSE(m_printer.tcpAddress.empty());
        ASSERT_FALSE(m_printer.ptyPath.empty());
        m_config.write("timeout.open_ms = 1000\ntimeout.write_ms = 1000\ntimeout.idle_ms = 100\n"
                       "timeout.read_ms = " + std::to_string(kReadMs) + "\ntimeout.quiet_ms = 300\n"
                       "virtual.7 = " + m_printer.ptyPath + "\n", false);
        const std::string port = GetParam() == Link::Tcp ? m_printer.tcpAddress : "COM7";
        ASSERT_EQ(IniciaPorta(port.c_str()), 1) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    void control(const std::string& line) { ASSERT_EQ(m_printer.control(line).rfind("ok", 0), 0u) << line; }

    // Every byte the printer has received so far.
    Bytes received()
    {
        unsigned char s[4];
        LeituraStatusEstendido(s); // answered: all that was sent before has been read
        return capturedBytes(m_capture);
    }

    TempConfig m_config;
    std::string m_capture = m_config.dir() + "/capture.txt";
    VirtualPrinterProcess m_printer{
        {VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--pty", "--capture", m_capture}};
};

Bytes statusBytes()
{
    unsigned char s[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    LeituraStatusEstendido(s);
    return Bytes(s, s + 4);
}

std::string productCode()
{
    char code[16] = {};
    return GetProductCode(code, sizeof code - 1) == 1 ? std::string(code) : std::string("(failed)");
}

Bytes commandSetByTxRx()
{
    const char query[] = {0x1D, static_cast<char>(0xF9), 0x43, 0x00};
    if (ComandoTX(query, 4) != 1)
        return {};
    char reply[8];
    const int n = ComandoRX(reply, sizeof reply);
    return Bytes(reply, reply + std::max(n, 0));
}

std::string logText()
{
    char log[701] = {};
    std::memset(log, ' ', 700);
    return LerLogInformacao(log) == 1 ? std::string(log) : std::string("(failed)");
}

TEST_P(VirtualPrinterLink, AReplyThatCameLateIsNeverTakenForTheNextAnswer)
{
    control("drawer low");
    struct Case
    {
        const char* name;
        std::function<bool()> timedOut;    // an earlier request whose reply will come late
        std::function<bool()> answersRight;
    };
    const std::function<bool()> productCodeTimesOut = [] { return productCode() == "(failed)"; };
    const Case cases[] = {
        {"GetProductCode", [] { return statusBytes() == Bytes(4, 0xEE); },
         [] { return productCode() == "RX-7300 TH"; }},
        {"LeituraStatusEstendido", productCodeTimesOut,
         [] { return statusBytes() == Bytes{0x12, 0x80, 0x00, 0x03}; }},
        {"Le_Status_Gaveta", productCodeTimesOut, [] { return Le_Status_Gaveta() == 2; }},
        {"TempCommandSet", productCodeTimesOut, [] { return TempCommandSet(0) == 1 && TempCommandRestore() == 1; }},
        {"ComandoTX/ComandoRX", productCodeTimesOut, [] { return commandSetByTxRx() == Bytes{0x00}; }},
        {"LerLogInformacao", productCodeTimesOut,
         [] { return logText().find("Power on") != std::string::npos; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control("delay " + std::to_string(kLateMs));
        EXPECT_TRUE(c.timedOut());
        control("delay 0");
        EXPECT_TRUE(c.answersRight()) << VarnholtLastError();
    }
}

TEST_P(VirtualPrinterLink, APrinterThatIsAlwaysLateNeverGivesAnAnswer)
{
    control("drawer low");
    control("delay " + std::to_string(kLateMs));
    EXPECT_EQ(productCode(), "(failed)");
    EXPECT_EQ(statusBytes(), Bytes(4, 0xEE));
    EXPECT_EQ(Le_Status_Gaveta(), 0);
    EXPECT_EQ(commandSetByTxRx(), Bytes{});

    control("delay 0");
    EXPECT_EQ(statusBytes(), (Bytes{0x12, 0x80, 0x00, 0x03}));
}

TEST_P(VirtualPrinterLink, FilesArePrintedWhateverLettersTheirNamesHave)
{
    // name as the file system spells it (UTF-8); the marker printed from it
    const char* names[] = {"café.txt", "smörgås.txt", "łódź.txt", "Ελληνικά.txt", "中文文件.txt", "receipt 🧾.txt"};
    Bytes expected;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string marker = std::string("printed from ") + name + "\n";
        const std::string path = m_config.dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << marker;
        ASSERT_EQ(PrintFile(path.c_str()), 1) << VarnholtLastError();
        expected.insert(expected.end(), marker.begin(), marker.end());
    }

    // An older caller passing Latin-1: found under its UTF-8 name.
    for (const char* latin1 : {"caf\xE9.txt", "sm\xF6rg\xE5s.txt"}) {
        SCOPED_TRACE(latin1);
        const std::string path = m_config.dir() + "/" + latin1;
        ASSERT_EQ(PrintFile(path.c_str()), 1) << VarnholtLastError();
        const std::string again = std::string("printed from ") + (latin1[1] == 'a' ? "café" : "smörgås") + ".txt\n";
        expected.insert(expected.end(), again.begin(), again.end());
    }

    // A name stored in Latin-1 bytes on disk is opened as it is given.
    const std::string onDisk = m_config.dir() + "/gr\xFC\xDF.txt";
    std::ofstream(onDisk, std::ios::binary) << "latin-1 name on disk\n";
    ASSERT_EQ(PrintFile(onDisk.c_str()), 1) << VarnholtLastError();
    const Bytes fromDisk = bytesOf("latin-1 name on disk\n");
    expected.insert(expected.end(), fromDisk.begin(), fromDisk.end());

    // A valid UTF-8 name that does not exist is not reread as Latin-1 (which would
    // open another file, here "Ã¸l.txt").
    std::ofstream(m_config.dir() + "/\xC3\x83\xC2\xB8l.txt", std::ios::binary) << "the wrong file\n";
    EXPECT_EQ(PrintFile((m_config.dir() + "/øl.txt").c_str()), 0);
    EXPECT_NE(std::string(VarnholtLastError()).find("øl.txt"), std::string::npos) << VarnholtLastError();

    const Bytes got = received();
    EXPECT_TRUE(contains(got, expected));
    EXPECT_FALSE(contains(got, bytesOf("the wrong file")));
}

// Several windows of blocks in flight, over a socket and over a serial line whose buffers hold
// far less than a window: the file lands exactly as it was, with the progress at 100.
TEST_P(VirtualPrinterLink, AFirmwareFileWithManyBlocksInFlightLandsWhole)
{
    const std::string content = fixtures::firmwarePattern(700000, 3);
    const std::string path = m_config.dir() + "/big.bin";
    std::ofstream(path, std::ios::binary) << content;
    int progress = 0;
    ASSERT_EQ(QuorvaneInitFilesTransmit(int(content.size())), 1) << VarnholtLastError();
    ASSERT_EQ(QuorvaneSendFile(path.c_str(), "data/big.bin", 0, &progress), 1) << VarnholtLastError();
    ASSERT_EQ(QuorvaneEOT(), 1) << VarnholtLastError();
    EXPECT_EQ(progress, 100);
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08lx", crc32(0, reinterpret_cast<const Bytef*>(content.data()), uInt(content.size())));
    EXPECT_EQ(m_printer.control("firmware file data/big.bin"), "ok size=700000 crc=" + std::string(crc));
}

INSTANTIATE_TEST_SUITE_P(Links, VirtualPrinterLink, ::testing::Values(Link::Tcp, Link::Pty),
                         [](const auto& info) { return info.param == Link::Tcp ? "Tcp" : "Pty"; });

// The printer closes an idle connection (restart, its own idle timer): the next writes
// must reach it on a new connection, and report 1 only when they did.
TEST(VirtualPrinterIdleDrop, WritesAfterTheDropReachThePrinter)
{
    TempConfig config;
    config.write("");
    const std::string capture = config.dir() + "/capture.txt";
    VirtualPrinterProcess printer({VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--capture", capture});
    ASSERT_TRUE(printer.running());
    ASSERT_EQ(IniciaPorta(printer.tcpAddress.c_str()), 1) << VarnholtLastError();

    // Each round ends with a status read: once it is answered, the printer has read
    // everything before it, so the next drop cannot discard any of it.
    unsigned char s[4];
    const std::string writes[] = {"first\n", "second\n", "third\n"};
    ASSERT_EQ(printer.control("drop"), "ok");
    for (const std::string& w : writes)
        EXPECT_EQ(ComandoTX(w.data(), static_cast<int>(w.size())), 1) << VarnholtLastError();
    ASSERT_EQ(LeituraStatusEstendido(s), 1) << VarnholtLastError();
    ASSERT_EQ(printer.control("drop"), "ok");
    EXPECT_EQ(AcionaGuilhotina(1), 1) << VarnholtLastError();
    ASSERT_EQ(LeituraStatusEstendido(s), 1) << VarnholtLastError();
    ASSERT_EQ(printer.control("drop"), "ok");
    EXPECT_EQ(OpenDrawer(1, 2), 1) << VarnholtLastError();
    ASSERT_EQ(LeituraStatusEstendido(s), 1) << VarnholtLastError();

    const Bytes got = capturedBytes(capture);
    const Bytes status = {0x1D, 0xF9, 0x53, 0x00};
    Bytes expected;
    for (const std::string& w : writes)
        expected.insert(expected.end(), w.begin(), w.end());
    expected.insert(expected.end(), status.begin(), status.end());
    for (std::uint8_t b : {0x1D, 0x56, 0x00, 0x1D, 0xF9, 0x53, 0x00, 0x1B, 0x70, 0x01, 0x19, 0xFA})
        expected.push_back(b);
    EXPECT_TRUE(contains(got, expected));
    FechaPorta();
}

} // namespace
