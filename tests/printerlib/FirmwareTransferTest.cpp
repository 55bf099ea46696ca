// Firmware transfer through the real library and the virtual printer's executable: a
// package file by file with a boot file and the progress read from another thread, an image,
// and the failure paths the printer's fault lines open (refused file, dropped connection,
// slow answers, damaged blocks), each leaving the printer on its old firmware.
#include "FirmwareFixtures.h"
#include "TempConfig.h"
#include "VirtualPrinterProcess.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using fixtures::firmwareImage;

// Deterministic filler from the fixtures. The tests depend on the same size and seed giving the
// same bytes: the resend check near the end of FailuresLeaveTheOldFirmwareAndMountNothing rebuilds
// pattern(200000, 6) to get the expected CRC.
std::string pattern(std::size_t size, unsigned seed) { return fixtures::firmwarePattern(size, seed); }

// Formats zlib's CRC-32 of the bytes (start value 0) as eight lowercase, zero-padded hex digits.
// That is the form the virtual printer's "firmware file" control reply is compared against; the
// 16-byte buffer holds the digits and the terminator.
std::string crcText(const std::string &bytes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08lx", crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
    return text;
}

// Asks the connected printer for its version through the library's raw send and receive. The reply
// must be at least 3 bytes and start with 0x5F. Its first and last bytes are dropped, so a 6-byte
// reply yields the 4 between them, such as "2.05". The angle-bracketed results can never look like
// a version, so a failed exchange shows plainly in the assertion message.
std::string firmwareVersion()
{
    const char query[] = {0x1D, 0x49, 0x41};
    if (ComandoTX(query, 3) != 1)
        return "<no send>";
    std::string reply(16, ' ');
    const int n = ComandoRX(reply.data(), int(reply.size()));
    if (n < 3 || reply[0] != 0x5F)
        return "<no answer>";
    return reply.substr(1, std::size_t(n) - 2);
}

// Each test gets its own temporary config directory, a freshly started virtual printer process and
// an open library connection. TearDown closes the connection, and the process object goes with the
// fixture.
class FirmwareTransfer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startPrinter();
        // The 300 ms read timeout is what the slow-ack case at the end of
        // FailuresLeaveTheOldFirmwareAndMountNothing outlasts with its 1000 ms acknowledgements.
        m_config.write("timeout.open_ms = 1000\ntimeout.read_ms = 300\ntimeout.write_ms = 1000\ntimeout.idle_ms = 50\n", false);
        ASSERT_EQ(IniciaPorta(m_printer->tcpAddress.c_str()), 1) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    // Port 0 lets the operating system pick a free port, which the process reports back in
    // tcpAddress. The state directory sits in the test's config directory, so calling this again
    // within one test starts a printer that still holds the flash the previous run wrote.
    void startPrinter()
    {
        m_printer = std::make_unique<VirtualPrinterProcess>(std::vector<std::string>{
            VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--state", m_config.dir() + "/state"});
        ASSERT_TRUE(m_printer->running());
        ASSERT_FALSE(m_printer->tcpAddress.empty());
    }

    // The stream is a temporary, so it is closed and flushed before the path is returned.
    std::string file(const std::string &name, const std::string &content)
    {
        const std::string path = m_config.dir() + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Reads the virtual printer's firmware state over its control channel, e.g. "ok version=1.00
    // files=0 bytes=0 boot=- resends=0" before any transfer.
    std::string flash() { return m_printer->control("firmware"); }

    TempConfig m_config;
    std::unique_ptr<VirtualPrinterProcess> m_printer;
};

TEST_F(FirmwareTransfer, PackageFilesLandAndBecomeActiveAtEndOfTransmission)
{
    // The app starts with ELF magic and carries a "FWVERSION=2.05 " marker. The 2.05 the printer
    // reports after the end of transmission appears nowhere else in the data.
    const std::string app = "\x7F" "ELF" + pattern(200000, 1) + "FWVERSION=2.05 " + pattern(1000, 2);
    const std::string font = pattern(70000, 3);
    const std::string appPath = file("main.elf", app);
    const std::string fontPath = file("a.fnt", font);
    // The app is 1 + 3 + 200000 + 15 + 1000 = 201019 bytes, so the total is 271019. Announcing it
    // up front makes progress run across both files and reach 100 only after the font.
    const int total = int(app.size() + font.size());

    int progress = 0;
    std::vector<int> seen;
    std::atomic<bool> running{true};
    // Samples progress every 200 µs while the main thread's library calls write it. The plain int
    // is read with an atomic acquire load because the two threads touch it at once. The samples
    // must never go down.
    std::thread watcher([&] {
        while (running.load()) {
            seen.push_back(__atomic_load_n(&progress, __ATOMIC_ACQUIRE));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    EXPECT_EQ(QuorvaneInitFilesTransmit(total), 1) << VarnholtLastError();
    EXPECT_EQ(QuorvaneSendFile(appPath.c_str(), "flash/tmp/main.elf", 0, &progress), 1) << VarnholtLastError();
    EXPECT_EQ(QuorvaneMountBootFile("flash/tmp/main.elf"), 1) << VarnholtLastError();
    EXPECT_EQ(flash(), "ok version=1.00 files=0 bytes=0 boot=- resends=0"); // staged, not active yet
    EXPECT_EQ(QuorvaneSendFile(fontPath.c_str(), "fonts/a.fnt", 0, &progress), 1) << VarnholtLastError();
    EXPECT_EQ(QuorvaneEOT(), 1) << VarnholtLastError();
    running = false;
    watcher.join();

    EXPECT_EQ(progress, 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // After EOT both files count, bytes equals the announced total, the staged boot file is
    // mounted, and the version comes from the app.
    EXPECT_EQ(flash(), "ok version=2.05 files=2 bytes=" + std::to_string(total) + " boot=flash/tmp/main.elf resends=0");
    EXPECT_EQ(m_printer->control("firmware file flash/tmp/main.elf"), "ok size=" + std::to_string(app.size()) + " crc=" + crcText(app));
    EXPECT_EQ(m_printer->control("firmware file fonts/a.fnt"), "ok size=" + std::to_string(font.size()) + " crc=" + crcText(font));
    EXPECT_EQ(firmwareVersion(), "2.05");

    // Restart keeps the connection; a new run of the printer keeps its flash (--state).
    const char restart[] = {0x1D, char(0xF8), 0x46};
    // The restart goes over the same open connection, and the query right after shows the
    // connection survives. Closing, starting a new process on the same --state directory and
    // reconnecting must still show 2.05 and the same flash summary.
    EXPECT_EQ(ComandoTX(restart, 3), 1);
    EXPECT_EQ(firmwareVersion(), "2.05");
    FechaPorta();
    startPrinter();
    ASSERT_EQ(IniciaPorta(m_printer->tcpAddress.c_str()), 1) << VarnholtLastError();
    EXPECT_EQ(firmwareVersion(), "2.05");
    EXPECT_EQ(flash(), "ok version=2.05 files=2 bytes=" + std::to_string(total) + " boot=flash/tmp/main.elf resends=0");
}

TEST_F(FirmwareTransfer, ImageIsCheckedByThePrinterBeforeItIsInstalled)
{
    // Each damaged copy differs from the good image by one flipped bit, at offset 5000 or 99000,
    // so only the image's own checking can tell them apart.
    const std::string good = firmwareImage("3.10", pattern(100000, 4));
    std::string badCrc = good;
    badCrc[5000] = char(badCrc[5000] ^ 0x40);
    std::string badCrcLater = good; // in the fourth block
    badCrcLater[99000] = char(badCrcLater[99000] ^ 0x01);
    struct Case
    {
        const char *what;
        std::string path;
        int result;
    };
    // Expected codes: -1 for images the printer turns down, -2 for a path that does not exist, -3
    // for a directory. Every refusal must leave the printer on 1.00.
    const Case refused[] = {
        {"checksum mismatch", file("bad.bin", badCrc), -1},
        {"checksum mismatch in a later block", file("bad2.bin", badCrcLater), -1},
        {"image for the other model", file("other.bin", firmwareImage("3.10", "payload", 0x71)), -1},
        {"a ZIP package, no image", file("p.zip", "PK\x03\x04 not an image at all, long enough to have a header"), -1},
        {"missing", m_config.dir() + "/missing.bin", -2},
        {"a folder", m_config.dir(), -3},
    };
    for (const Case &c : refused) {
        int progress = -1;
        EXPECT_EQ(AtualizaFirmware2(c.path.c_str(), &progress), c.result) << c.what << ": " << VarnholtLastError();
        EXPECT_EQ(firmwareVersion(), "1.00") << c.what;
    }
    // A block damaged on the way is sent again and counts once in the image's checksum.
    ASSERT_EQ(m_printer->control("firmware corrupt-block 2"), "ok");
    int progress = -1;
    // With block 2 damaged once on the way, the install still returns 1, reports 100 and switches
    // the version to 3.10.
    EXPECT_EQ(AtualizaFirmware2(file("good.bin", good).c_str(), &progress), 1) << VarnholtLastError();
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(firmwareVersion(), "3.10");
}

TEST_F(FirmwareTransfer, FailuresLeaveTheOldFirmwareAndMountNothing)
{
    // Together the two files are 240000 bytes, the total announced in each case.
    const std::string first = file("first.bin", pattern(40000, 5));
    const std::string big = file("big.elf", pattern(200000, 6));
    struct Case
    {
        const char *what;
        const char *fault;
        int result;
    };
    const Case cases[] = {
        {"printer declines the file", "firmware refuse flash/tmp/big.elf", -1},
        {"connection dropped after 4 blocks", "firmware drop-after 4", 0},
        {"every block damaged", "firmware corrupt-block all", 0},
    };
    // Each fault runs the whole sequence: first file, big file, mount, EOT. After a failed file,
    // mount and EOT must both return -1 and progress stays under 100. With every block damaged
    // even the first file fails, so the big file's result goes unchecked.
    for (const Case &c : cases) {
        ASSERT_EQ(m_printer->control(c.fault), "ok") << c.what;
        int progress = 0;
        EXPECT_EQ(QuorvaneInitFilesTransmit(240000), 1) << c.what << ": " << VarnholtLastError();
        EXPECT_EQ(QuorvaneSendFile(first.c_str(), "first.bin", 0, &progress), c.fault == std::string("firmware corrupt-block all") ? 0 : 1)
            << c.what << ": " << VarnholtLastError();
        const int sent = QuorvaneSendFile(big.c_str(), "flash/tmp/big.elf", 0, &progress);
        if (c.fault != std::string("firmware corrupt-block all")) {
            EXPECT_EQ(sent, c.result) << c.what << ": " << VarnholtLastError();
        }
        EXPECT_EQ(QuorvaneMountBootFile("flash/tmp/big.elf"), -1) << c.what;
        EXPECT_EQ(QuorvaneEOT(), -1) << c.what;
        EXPECT_LT(progress, 100) << c.what;
        m_printer->control("firmware refuse off");
        m_printer->control("firmware corrupt-block off");
        // Refuse and corrupt-block are switched off before the next case. The 38-character prefix
        // "ok version=1.00 files=0 bytes=0 boot=-" leaves out the resend counter, which these
        // cases may raise.
        EXPECT_EQ(flash().substr(0, 38), "ok version=1.00 files=0 bytes=0 boot=-") << c.what;
    }

    // A damaged block in the middle of a file is sent again, with the blocks that were
    // already on their way behind it, and the file lands exactly as it was.
    auto resends = [&] { const std::string s = flash(); return std::stoi(s.substr(s.find("resends=") + 8)); };
    // The lambda above parses the number after "resends=" (8 characters) in the firmware state;
    // exactly one resend is expected for block 3.
    const int resendsBefore = resends();
    ASSERT_EQ(m_printer->control("firmware corrupt-block 3"), "ok");
    EXPECT_EQ(QuorvaneInitFilesTransmit(200000), 1) << VarnholtLastError();
    EXPECT_EQ(QuorvaneSendFile(big.c_str(), "big.bin", 0, nullptr), 1) << VarnholtLastError();
    EXPECT_EQ(QuorvaneEOT(), 1) << VarnholtLastError();
    const std::string state = flash();
    EXPECT_NE(state.find("files=1 bytes=200000"), std::string::npos) << state;
    EXPECT_EQ(resends(), resendsBefore + 1) << state;
    // The landed file must match pattern(200000, 6) rebuilt here, so the resent block and the ones
    // behind it were written once each and in order.
    EXPECT_EQ(m_printer->control("firmware file big.bin"), "ok size=200000 crc=" + crcText(pattern(200000, 6)));

    // Acknowledgements slower than the read timeout: a communication failure. (Last: the
    // printer answers in order, so the late answer would hold back the next ones.)
    ASSERT_EQ(m_printer->control("firmware slow-ack 1000"), "ok");
    // With acknowledgements taking 1000 ms against the 300 ms read timeout, starting the transfer
    // already returns 0, and EOT then returns -1.
    EXPECT_EQ(QuorvaneInitFilesTransmit(10), 0);
    EXPECT_EQ(QuorvaneEOT(), -1);
}

TEST_F(FirmwareTransfer, LocalProblemsAreFoundBeforeAnythingIsSent)
{
    const std::string ok = file("ok.bin", "data");
    EXPECT_EQ(QuorvaneInitFilesTransmit(4), 1);
    EXPECT_EQ(QuorvaneSendFile((m_config.dir() + "/missing.bin").c_str(), "missing.bin", 0, nullptr), -2);
    EXPECT_EQ(QuorvaneEOT(), -1);
    // Each rejected remote name returns -2, like a missing local file: a parent step, an absolute
    // path, an empty segment, a drive prefix, a backslash and the empty name. EOT after any failed
    // file returns -1; a directory as source gives -3.
    for (const char *name : {"../evil.bin", "/abs.bin", "a//b", "C:x", "a\\b", ""}) {
        EXPECT_EQ(QuorvaneInitFilesTransmit(4), 1);
        EXPECT_EQ(QuorvaneSendFile(ok.c_str(), name, 0, nullptr), -2) << name;
        EXPECT_EQ(QuorvaneEOT(), -1) << name;
    }
    EXPECT_EQ(QuorvaneInitFilesTransmit(4), 1);
    EXPECT_EQ(QuorvaneSendFile(m_config.dir().c_str(), "dir.bin", 0, nullptr), -3);
    EXPECT_EQ(QuorvaneEOT(), -1);
    // A negative total is refused with -2. The 31-character prefix shows nothing reached the
    // printer's flash.
    EXPECT_EQ(QuorvaneInitFilesTransmit(-1), -2);
    EXPECT_EQ(flash().substr(0, 31), "ok version=1.00 files=0 bytes=0");
}

} // namespace
