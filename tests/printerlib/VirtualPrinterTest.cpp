// The library against the virtual printer (its real executable), over TCP and over the
// printer's pseudo-terminal: queries byte-exact, fault bits, settings read back, a silent
// printer, a dropped connection, and printing to a rendered page.
#include "TempConfig.h"
#include "VirtualPrinterProcess.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using Bytes = std::vector<std::uint8_t>;
// Selects the transport of each parameterised run.
enum class Link { Tcp, Pty };

Bytes statusBytes()
{
    // Returns an empty vector when the read fails, which tests can tell apart from any four-byte
    // reply.
    unsigned char s[4] = {0, 0, 0, 0};
    if (LeituraStatusEstendido(s) != 1)
        return {};
    return Bytes(s, s + 4);
}

// Sends a query through ComandoTX and reads `length` reply bytes with ComandoRX.
Bytes query(const Bytes& command, int length)
{
    // An empty result means sending failed.
    if (ComandoTX(reinterpret_cast<const char*>(command.data()), static_cast<int>(command.size())) != 1)
        return {};
    // Only the n bytes ComandoRX reports are kept, with a negative result treated as zero. A short
    // reply therefore gives a shorter vector, which the size checks catch.
    std::string buffer(static_cast<std::size_t>(length), ' ');
    const int n = ComandoRX(buffer.data(), length);
    return Bytes(buffer.begin(), buffer.begin() + std::max(n, 0));
}

// For commands that get no reply.
bool send(const Bytes& command)
{
    return ComandoTX(reinterpret_cast<const char*>(command.data()), static_cast<int>(command.size())) == 1;
}

class VirtualPrinter : public ::testing::TestWithParam<Link>
{
protected:
    static std::vector<std::string> arguments(const std::string& outDir)
    {
        std::vector<std::string> a = {VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--pty"};
        // --out is added only for a non-empty folder.
        if (!outDir.empty()) {
            a.push_back("--out");
            a.push_back(outDir);
        }
        return a;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_printer.running());
        ASSERT_FALSE(m_printer.tcpAddress.empty());
        ASSERT_FALSE(m_printer.ptyPath.empty());
        // Written without the fast timeouts (false), so these values stand alone. virtual.7 maps
        // the printer's pseudo-terminal to COM7.
        m_config.write("timeout.open_ms = 1000\ntimeout.read_ms = 1000\ntimeout.write_ms = 1000\n"
                       "timeout.idle_ms = 100\ntimeout.quiet_ms = 300\nvirtual.7 = " + m_printer.ptyPath + "\n", false);
        m_port = GetParam() == Link::Tcp ? m_printer.tcpAddress : "COM7";
        ASSERT_EQ(IniciaPorta(m_port.c_str()), 1) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    // Declared first, so m_outDir can use its folder and the configuration path is set before the
    // printer process starts.
    TempConfig m_config;
    std::string m_outDir = m_config.dir() + "/pages";
    VirtualPrinterProcess m_printer{arguments(m_outDir)};
    std::string m_port;
};

TEST_P(VirtualPrinter, QueriesAnswerByteExact)
{
    // Each temporary set is undone by a restore before the next one.
    EXPECT_EQ(TempCommandSet(0), 1);
    EXPECT_EQ(TempCommandRestore(), 1);
    EXPECT_EQ(TempCommandSet(1), 1);
    EXPECT_EQ(TempCommandRestore(), 1);

    char code[11] = "          ";
    ASSERT_EQ(GetProductCode(code, 10), 1);
    EXPECT_STREQ(code, "RX-7300 TH");

    // The virtual printer's default state.
    EXPECT_EQ(statusBytes(), (Bytes{0x12, 0x80, 0x00, 0x03}));
    const int status = Le_Status();
    EXPECT_NE(status, 0);
    EXPECT_EQ(status & 0x08, 0); // on-line

    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x00}, 1), Bytes{0x00}); // factory: native command set
    EXPECT_EQ(query({0x1D, 0xF9, 0x41, 0x00}, 1), Bytes{'N'});  // no kanji fonts
    // Only the length of this reply is checked.
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x01}, 34).size(), 34u);

    char log[701];
    // Space-filled, with a terminator at 700, so std::string(log) stops at the buffer's end.
    std::memset(log, ' ', 700);
    log[700] = '\0';
    ASSERT_EQ(LerLogInformacao(log), 1);
    EXPECT_NE(std::string(log).find("Power on"), std::string::npos);
}

TEST_P(VirtualPrinter, InjectedFaultsShowInTheStatusBits)
{
    // Each case gives the control lines that inject and clear a fault, the status byte and mask to
    // read, and whether the bit is set while the fault is on. For the first cover case, 0x80 of
    // byte 1 clears when the cover opens.
    struct Case { const char* on; const char* off; int byte; std::uint8_t mask; bool set; };
    for (const Case& c : {Case{"cover open", "cover closed", 1, 0x80, false},
                          Case{"cover open", "cover closed", 0, 0x08, true},
                          Case{"paper out", "paper ok", 1, 0x20, true},
                          Case{"paper out", "paper ok", 0, 0x08, true},
                          Case{"paper near-end", "paper ok", 1, 0x02, true},
                          Case{"offline on", "offline off", 0, 0x08, true},
                          Case{"cutter error", "cutter ok", 2, 0x08, true},
                          Case{"temperature high", "temperature normal", 3, 0x04, true},
                          Case{"temperature high", "temperature normal", 3, 0x03, false}}) {
        SCOPED_TRACE(c.on);
        ASSERT_EQ(m_printer.control(c.on).rfind("ok", 0), 0u);
        Bytes s = statusBytes();
        ASSERT_EQ(s.size(), 4u);
        EXPECT_EQ((s[c.byte] & c.mask) != 0, c.set);
        ASSERT_EQ(m_printer.control(c.off).rfind("ok", 0), 0u);
        s = statusBytes();
        ASSERT_EQ(s.size(), 4u);
        // Clearing the fault must flip the bit back.
        EXPECT_EQ((s[c.byte] & c.mask) != 0, !c.set);
    }

    // These control answers are not checked. The drawer reads 1 when high and 2 when low.
    m_printer.control("drawer high");
    EXPECT_EQ(Le_Status_Gaveta(), 1);
    m_printer.control("drawer low");
    EXPECT_EQ(Le_Status_Gaveta(), 2);
    m_printer.control("kanji on");
    // With kanji support on, the same query answers 'E' instead of 'N'.
    EXPECT_EQ(query({0x1D, 0xF9, 0x41, 0x00}, 1), Bytes{'E'});
}

TEST_P(VirtualPrinter, SettingsWrittenAreReadBack)
{
    ASSERT_EQ(TempCommandSet(0), 1);
    ASSERT_TRUE(send({0x1D, 0xF9, 0x2B, 0x33}));       // intensity High
    ASSERT_TRUE(send({0x1C, 0x53, 0x03, 0x07}));       // kanji spacing right 3, left 7
    ASSERT_EQ(TempCommandRestore(), 1);
    // The checks expect the written intensity 0x33 to read back as 3 at offset 11, and the two
    // spacing values at offsets 32 and 33.
    const Bytes config = query({0x1D, 0xF9, 0x43, 0x01}, 34);
    ASSERT_EQ(config.size(), 34u);
    EXPECT_EQ(config[11], 3);
    EXPECT_EQ(config[32], 3);
    EXPECT_EQ(config[33], 7);

    // Sent without a temporary set, and read back at once with the one-byte query.
    ASSERT_TRUE(send({0x1D, 0xF9, 0x35, 0x01}));       // command set ESC/POS
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x00}, 1), Bytes{0x01});
    ASSERT_TRUE(send({0x1D, 0xF9, 0x35, 0x00}));
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x00}, 1), Bytes{0x00});
}

TEST_P(VirtualPrinter, SelectCodeTableFollowsTheKanjiSupport)
{
    // 1D F9 37 04: code page 860 (report 2) on a plain printer, the international table
    // (report 6) once the printer has kanji support; 00 is refused on the plain printer.
    ASSERT_TRUE(send({0x1D, 0xF9, 0x37, 0x04}));
    // .at throws when the reply is shorter than 10 bytes, so a missing reply fails the test
    // instead of reading out of range.
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x01}, 34).at(9), 2);
    ASSERT_TRUE(send({0x1D, 0xF9, 0x37, 0x00}));
    // The refused 00 leaves the table at 2.
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x01}, 34).at(9), 2);
    ASSERT_EQ(m_printer.control("kanji on").rfind("ok", 0), 0u);
    ASSERT_TRUE(send({0x1D, 0xF9, 0x37, 0x04}));
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x01}, 34).at(9), 6);
    ASSERT_TRUE(send({0x1D, 0xF9, 0x37, 0x00}));
    // With kanji support, 00 is accepted and reports 7.
    EXPECT_EQ(query({0x1D, 0xF9, 0x43, 0x01}, 34).at(9), 7);
}

TEST_P(VirtualPrinter, PrinterWithoutPowerGivesZeroWithinTheBound)
{
    // A printer without power gives no answers. All three calls must fail within five seconds and
    // leave the buffers as they were.
    ASSERT_EQ(m_printer.control("power off").rfind("ok", 0), 0u);
    unsigned char s[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    char code[11] = "          ";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LeituraStatusEstendido(s), 0);
    EXPECT_EQ(TempCommandSet(0), 0);
    EXPECT_EQ(GetProductCode(code, 10), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    EXPECT_EQ(s[0], 0xEE);
    EXPECT_STREQ(code, "          ");

    // Power comes back and the next read succeeds without reopening the port.
    ASSERT_EQ(m_printer.control("power on").rfind("ok", 0), 0u);
    EXPECT_EQ(statusBytes().size(), 4u);
}

TEST_P(VirtualPrinter, PrintedTextIsRenderedAtTheCut)
{
    const std::string file = m_config.dir() + "/ticket.txt";
    // The file holds only print data. The cut sent below is what makes the printer render the
    // page.
    std::ofstream(file, std::ios::binary) << "\x1b@\x1b" "E" "Bold line\n\x1b" "F" "Plain line\n\x1b" "d\x03";
    ASSERT_EQ(PrintFile(file.c_str()), 1) << VarnholtLastError();
    ASSERT_EQ(AcionaGuilhotina(1), 1);
    // The default 5 s wait for the "rendered " line; substr(9) below drops those 9 characters to
    // leave the image path.
    const std::string rendered = m_printer.waitForLine("rendered ");
    ASSERT_FALSE(rendered.empty());
    std::ifstream png(rendered.substr(9), std::ios::binary);
    char header[24] = {};
    png.read(header, sizeof header);
    // PNG files start with a byte followed by "PNG". The image width is stored big-endian at
    // offsets 16 to 19.
    ASSERT_EQ(std::string(header + 1, 3), "PNG");
    const unsigned width = (unsigned char)header[16] << 24 | (unsigned char)header[17] << 16
                         | (unsigned char)header[18] << 8 | (unsigned char)header[19];
    EXPECT_GT(width, 0u);
    EXPECT_LE(width, 576u);

    EXPECT_EQ(OpenDrawer(1, 2), 1);
    char log[701];
    std::memset(log, ' ', 700);
    log[700] = '\0';
    ASSERT_EQ(LerLogInformacao(log), 1);
    // The drawer pulse is recorded in the printer's log.
    EXPECT_NE(std::string(log).find("Drawer 2 pulse"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Links, VirtualPrinter, ::testing::Values(Link::Tcp, Link::Pty),
                         [](const auto& info) { return info.param == Link::Tcp ? "Tcp" : "Pty"; });

TEST(VirtualPrinterConnection, DroppedWhileWaitingThenBackAgain)
{
    TempConfig config;
    // A 3000 ms read timeout with a 2500 ms reply delay: the reply would arrive in time. So only
    // the drop after 300 ms can end the wait early, in under two seconds.
    config.write("timeout.read_ms = 3000\n", false);
    VirtualPrinterProcess printer({VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0"});
    ASSERT_TRUE(printer.running());
    ASSERT_EQ(IniciaPorta(printer.tcpAddress.c_str()), 1) << VarnholtLastError();
    ASSERT_EQ(printer.control("delay 2500").rfind("ok", 0), 0u);

    std::thread dropper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        printer.control("drop");
    });
    unsigned char s[4] = {};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LeituraStatusEstendido(s), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    // Joined before the next control call, so the drop has been answered first.
    dropper.join();

    ASSERT_EQ(printer.control("delay 0").rfind("ok", 0), 0u);
    // The next request reconnects on its own. A close and reopen then also works.
    EXPECT_EQ(LeituraStatusEstendido(s), 1);  // reconnects by itself
    EXPECT_EQ(FechaPorta(), 1);
    ASSERT_EQ(IniciaPorta(printer.tcpAddress.c_str()), 1);
    EXPECT_EQ(LeituraStatusEstendido(s), 1);
    EXPECT_EQ(s[1] & 0x80, 0x80);
    FechaPorta();
}

TEST(VirtualPrinterConnection, FoundAsThePrinterVirtualSerialPortAndAsUsb)
{
    TempConfig config;
    VirtualPrinterProcess printer({VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--pty", "--model", "RX-7100"});
    ASSERT_TRUE(printer.running());
    // The default fast timeouts are kept. virtual.7 maps the pseudo-terminal, and usb maps the TCP
    // address, so "USB" opens the same printer.
    config.write("virtual.7 = " + printer.ptyPath + "\nusb = " + printer.tcpAddress + "\n");

    // As the utility does it: list the printer's virtual ports, open the first one.
    std::string list(1000, ' ');
    ASSERT_EQ(FoundSerialVirtual(list.data(), 0), 1);
    // FoundSerialVirtual separates port names with CRLF. The first name is taken up to the first
    // separator.
    const std::string first = list.substr(0, list.find("\r\n"));
    EXPECT_EQ(first, "COM7");
    for (const std::string& port : {first, std::string("USB")}) {
        SCOPED_TRACE(port);
        ASSERT_EQ(IniciaPorta(port.c_str()), 1) << VarnholtLastError();
        char code[11] = "          ";
        ASSERT_EQ(GetProductCode(code, 10), 1);
        // The product code follows the --model argument given to the process.
        EXPECT_STREQ(code, "RX-7100 TH");
        EXPECT_EQ(FechaPorta(), 1);
    }
}

} // namespace
