// The barcode operations against a fake printer: the bytes each symbology sends, the
// results the printer's answer gives, and invalid input refused with nothing sent.
#include "FakePrinter.h"
#include "TempConfig.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// Each test opens the library on a fake TCP printer, then compares the bytes the printer received
// with bytes built from kAlignLeft, gsK and kResultQuery. Every barcode print goes out as an
// alignment command, the symbol, kAlignLeft, then kResultQuery. The printer's scripted answer to
// that query sets the result: 1 for 0x06, -1 for 0x15, 0 for silence. Input refused before sending
// returns -2. The barcode setup persists in the library between calls, so SetUp restores it before
// each test.
const Bytes kResultQuery = {0x1D, 0xF9, 0x42, 0x00};
const Bytes kAlignLeft = {0x1B, 0x61, 0x00};

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Builds one symbol as the printer should receive it: the 0x1D 0x6B prefix, the symbology code, a
// one-byte length, then the text. For example, gsK(0x45, "A") gives 1D 6B 45 01 41. The length is
// cast to one byte, so samples keep wire text at or under 255 bytes.
Bytes gsK(std::uint8_t code, const std::string& wire)
{
    return join({{0x1D, 0x6B, code, static_cast<std::uint8_t>(wire.size())}, text(wire)});
}

using Print = std::function<int(const char*)>;

// One row of the symbology table: a label for SCOPED_TRACE, the library call, the data passed to
// it, and the symbol bytes it must produce.
struct Sample
{
    const char* name;
    Print print;
    std::string data;
    Bytes symbol; // the bytes between the alignment commands
};

class BarcodeOperations : public ::testing::Test
{
protected:
    // The port must open before ConfiguraCodigoBarras can send anything. The setup bytes are then
    // drained and discarded so each test's received() begins empty.
    void SetUp() override
    {
        m_config.write("");
        ASSERT_GT(IniciaPorta(m_printer.endpoint().c_str()), 0) << VarnholtLastError();
        // The library keeps the alignment between calls: start from the page's setup.
        ASSERT_EQ(ConfiguraCodigoBarras(162, 1, 2, 1, 0), 1);
        receivedAfterAWhile();
        m_printer.clearReceived();
    }
    void TearDown() override { FechaPorta(); }

    // The fake printer reads over TCP, so bytes sent by calls that wait for no answer, such as the
    // setup, only show up after a short pause.
    Bytes receivedAfterAWhile()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return m_printer.received();
    }

    TempConfig m_config;
    FakePrinter m_printer{FakePrinter::Link::Tcp};
};

TEST_F(BarcodeOperations, SetupSendsHeightWidthTextPositionAndFont)
{
    m_printer.clearReceived();
    EXPECT_EQ(ConfiguraCodigoBarras(162, 1, 2, 1, 0), 1);
    EXPECT_EQ(ConfiguraCodigoBarras(162, 2, 0, 0, 0), 1);
    EXPECT_EQ(ConfiguraCodigoBarras(1, 0, 3, 0, 0), 1);
    EXPECT_EQ(ConfiguraCodigoBarras(255, 0, 1, 0, 2), 1);
    // Each setup call sends four three-byte commands, so the four calls give 48 bytes in call
    // order. The first call shows height 162 going out as 0xA2.
    EXPECT_EQ(receivedAfterAWhile(),
              (Bytes{0x1D, 0x68, 0xA2, 0x1D, 0x77, 0x03, 0x1D, 0x48, 0x02, 0x1D, 0x66, 0x01,
                     0x1D, 0x68, 0xA2, 0x1D, 0x77, 0x04, 0x1D, 0x48, 0x00, 0x1D, 0x66, 0x00,
                     0x1D, 0x68, 0x01, 0x1D, 0x77, 0x02, 0x1D, 0x48, 0x03, 0x1D, 0x66, 0x00,
                     0x1D, 0x68, 0xFF, 0x1D, 0x77, 0x02, 0x1D, 0x48, 0x01, 0x1D, 0x66, 0x00}));

    // The alignment (last argument) travels with each barcode: right here.
    m_printer.clearReceived();
    // Without this scripted answer to kResultQuery the print would report no answer rather than 1.
    m_printer.answer(kResultQuery, {0x06});
    EXPECT_EQ(ImprimeCodigoBarrasCODE39("A"), 1);
    // No pause is needed here. The print returns 1 only after the printer answered kResultQuery,
    // which is the last thing sent.
    EXPECT_EQ(m_printer.received(), join({{0x1B, 0x61, 0x02}, gsK(0x45, "A"), kAlignLeft, kResultQuery}));
}

TEST_F(BarcodeOperations, EachSymbologySendsItsCommandAndReportsThePrinterAnswer)
{
    m_printer.answer(kResultQuery, {0x06});
    const std::string isbnSample = "1-56592-292-X 90000";
    // The wire text differs from the input where the library rewrites it. The EAN13 add-on
    // separator becomes '+'. CODE128 gains a "{B" prefix, doubles '{', and switches to "{A" for a
    // control character. Both ISBN forms become the same 978 EAN13 number. CODABAR gains 'A' start
    // and stop unless the data brings its own. The longest CODE128 sample is 253 bytes plus "{B",
    // so its length byte is exactly 255.
    const std::vector<Sample> samples = {
        {"EAN8", ImprimeCodigoBarrasEAN8, "1234567", gsK(0x44, "1234567")},
        {"EAN8 with check digit", ImprimeCodigoBarrasEAN8, "12345670", gsK(0x44, "12345670")},
        {"EAN13", ImprimeCodigoBarrasEAN13, "123456789012", gsK(0x43, "123456789012")},
        {"EAN13 with add-on", ImprimeCodigoBarrasEAN13, "1234567890128 12", gsK(0x43, "1234567890128+12")},
        {"CODE39", ImprimeCodigoBarrasCODE39, "ABC-123", gsK(0x45, "ABC-123")},
        {"CODE93", ImprimeCodigoBarrasCODE93, "ABC-123", gsK(0x48, "ABC-123")},
        {"CODE128", ImprimeCodigoBarrasCODE128, "Quorvane", gsK(0x49, "{BQuorvane")},
        {"CODE128 brace", ImprimeCodigoBarrasCODE128, "a{b", gsK(0x49, "{Ba{{b")},
        {"CODE128 control", ImprimeCodigoBarrasCODE128, "\tXy", gsK(0x49, "{A\tX{By")},
        {"UPCA", ImprimeCodigoBarrasUPCA, "12345678901", gsK(0x41, "12345678901")},
        {"UPCE", ImprimeCodigoBarrasUPCE, "123456", gsK(0x42, "123456")},
        {"UPCE with check digit", ImprimeCodigoBarrasUPCE, "01234565", gsK(0x42, "01234565")},
        {"ITF", ImprimeCodigoBarrasITF, "0123456789012345", gsK(0x46, "0123456789012345")},
        {"MSI", ImprimeCodigoBarrasMSI, "123", gsK(0x80, "123")},
        {"ISBN-10 with add-on", ImprimeCodigoBarrasISBN, isbnSample, gsK(0x43, "9781565922921+90000")},
        {"ISBN-13", ImprimeCodigoBarrasISBN, "978-1-56592-292-1", gsK(0x43, "9781565922921")},
        {"PLESSEY", ImprimeCodigoBarrasPLESSEY, "123ABC", gsK(0x81, "123ABC")},
        {"CODABAR", ImprimeCodigoBarrasCODABAR, "123-4567", gsK(0x47, "A123-4567A")},
        {"CODABAR own start/stop", ImprimeCodigoBarrasCODABAR, "b12:3d", gsK(0x47, "b12:3d")},
        {"CODE128 longest", ImprimeCodigoBarrasCODE128, std::string(253, 'x'), gsK(0x49, "{B" + std::string(253, 'x'))},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        m_printer.clearReceived();
        EXPECT_EQ(s.print(s.data.c_str()), 1) << VarnholtLastError();
        // After SetUp the alignment is left, so every sample is framed by kAlignLeft on both
        // sides.
        EXPECT_EQ(m_printer.received(), join({kAlignLeft, s.symbol, kAlignLeft, kResultQuery}));
    }

    // PDF417 with the page's numbers: 4 columns, rows 3 modules high, 2-dot modules, level 1.
    m_printer.clearReceived();
    // The Latin-1 byte 0xE1 goes to the printer unchanged in PDF417. CODE93 and CODE128 refuse
    // such bytes.
    EXPECT_EQ(ImprimeCodigoBarrasPDF417(4, 3, 2, 1, "Ol\xE1!"), 1) << VarnholtLastError();
    const Bytes pdf = {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x41, 0x04,
                       0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x42, 0x00,
                       0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x43, 0x02,
                       0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x44, 0x03,
                       0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, 0x30, 0x31,
                       0x1D, 0x28, 0x6B, 0x07, 0x00, 0x30, 0x50, 0x30, 'O', 'l', 0xE1, '!',
                       0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x51, 0x30};
    EXPECT_EQ(m_printer.received(), join({kAlignLeft, pdf, kAlignLeft, kResultQuery}));

    // The printer's verdict: 15 not printed (-1), no answer (0).
    m_printer.answer(kResultQuery, {0x15});
    EXPECT_EQ(ImprimeCodigoBarrasEAN8("1234567"), -1);
    EXPECT_STRNE(VarnholtLastError(), "");
    // With the printer silent the call returns 0. The timing check requires it to give up within
    // two seconds rather than block.
    m_printer.silent = true;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ImprimeCodigoBarrasEAN8("1234567"), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

TEST_F(BarcodeOperations, InvalidInputIsRefusedWithNothingSent)
{
    m_printer.answer(kResultQuery, {0x06});
    // 256 bytes is one more than the one-byte length can carry.
    const std::string tooLong(256, '1');
    // Range and content checks for every symbology, PDF417 and setup. The CODE128 case with 254
    // bytes fails only once the two-byte "{B" prefix is counted (254 + 2 = 256). The ISBN add-on
    // must have five digits, as in the valid sample.
    const std::vector<std::pair<std::string, std::function<int()>>> cases = {
        {"EAN8 six digits", [] { return ImprimeCodigoBarrasEAN8("123456"); }},
        {"EAN8 wrong check digit", [] { return ImprimeCodigoBarrasEAN8("12345678"); }},
        {"EAN8 letter", [] { return ImprimeCodigoBarrasEAN8("12a4567"); }},
        {"EAN13 eleven digits", [] { return ImprimeCodigoBarrasEAN13("12345678901"); }},
        {"EAN13 wrong check digit", [] { return ImprimeCodigoBarrasEAN13("1234567890123"); }},
        {"EAN13 three-digit add-on", [] { return ImprimeCodigoBarrasEAN13("123456789012 123"); }},
        {"UPCA ten digits", [] { return ImprimeCodigoBarrasUPCA("1234567890"); }},
        {"UPCA wrong check digit", [] { return ImprimeCodigoBarrasUPCA("123456789013"); }},
        {"UPCE five digits", [] { return ImprimeCodigoBarrasUPCE("12345"); }},
        {"UPCE number system 2", [] { return ImprimeCodigoBarrasUPCE("2123456"); }},
        {"UPCE wrong check digit", [] { return ImprimeCodigoBarrasUPCE("01234560"); }},
        {"CODE39 small letters", [] { return ImprimeCodigoBarrasCODE39("abc"); }},
        {"CODE39 star", [] { return ImprimeCodigoBarrasCODE39("A*B"); }},
        {"CODE39 256 bytes", [&] { return ImprimeCodigoBarrasCODE39(tooLong.c_str()); }},
        {"CODE93 Latin-1", [] { return ImprimeCodigoBarrasCODE93("Caf\xE9"); }},
        {"CODE128 UTF-8", [] { return ImprimeCodigoBarrasCODE128("Caf\xC3\xA9"); }},
        {"CODE128 over 255 bytes with its marks", [] { return ImprimeCodigoBarrasCODE128(std::string(254, 'x').c_str()); }},
        {"CODE128 empty", [] { return ImprimeCodigoBarrasCODE128(""); }},
        {"CODE128 null", [] { return ImprimeCodigoBarrasCODE128(nullptr); }},
        {"ITF odd length", [] { return ImprimeCodigoBarrasITF("123"); }},
        {"ITF letter", [] { return ImprimeCodigoBarrasITF("12a4"); }},
        {"CODABAR start without stop", [] { return ImprimeCodigoBarrasCODABAR("A123"); }},
        {"CODABAR stop inside", [] { return ImprimeCodigoBarrasCODABAR("12A3"); }},
        {"CODABAR only start and stop", [] { return ImprimeCodigoBarrasCODABAR("AB"); }},
        {"MSI letter", [] { return ImprimeCodigoBarrasMSI("12A"); }},
        {"PLESSEY G", [] { return ImprimeCodigoBarrasPLESSEY("12G"); }},
        {"PLESSEY small hex letters", [] { return ImprimeCodigoBarrasPLESSEY("12ab"); }},
        {"ISBN nine characters", [] { return ImprimeCodigoBarrasISBN("1-56592-292"); }},
        {"ISBN-13 wrong check digit", [] { return ImprimeCodigoBarrasISBN("9781565922920"); }},
        {"ISBN-13 not 978/979", [] { return ImprimeCodigoBarrasISBN("1234567890128"); }},
        {"ISBN four-digit add-on", [] { return ImprimeCodigoBarrasISBN("1-56592-292-X 9000"); }},
        {"ISBN leading hyphen", [] { return ImprimeCodigoBarrasISBN("-156592292X"); }},
        {"PDF417 31 columns", [] { return ImprimeCodigoBarrasPDF417(31, 3, 2, 1, "x"); }},
        {"PDF417 row height 1", [] { return ImprimeCodigoBarrasPDF417(4, 1, 2, 1, "x"); }},
        {"PDF417 module width 9", [] { return ImprimeCodigoBarrasPDF417(4, 3, 9, 1, "x"); }},
        {"PDF417 level 9", [] { return ImprimeCodigoBarrasPDF417(4, 3, 2, 9, "x"); }},
        {"PDF417 over capacity", [] { return ImprimeCodigoBarrasPDF417(1, 3, 2, 8, std::string(300, 'x').c_str()); }},
        {"PDF417 empty", [] { return ImprimeCodigoBarrasPDF417(4, 3, 2, 1, ""); }},
        {"setup height 0", [] { return ConfiguraCodigoBarras(0, 1, 2, 1, 0); }},
        {"setup height 256", [] { return ConfiguraCodigoBarras(256, 1, 2, 1, 0); }},
        {"setup width 3", [] { return ConfiguraCodigoBarras(162, 3, 2, 1, 0); }},
        {"setup width -1", [] { return ConfiguraCodigoBarras(162, -1, 2, 1, 0); }},
        {"setup position 4", [] { return ConfiguraCodigoBarras(162, 1, 4, 1, 0); }},
        {"setup font 2", [] { return ConfiguraCodigoBarras(162, 1, 2, 2, 0); }},
        {"setup alignment 3", [] { return ConfiguraCodigoBarras(162, 1, 2, 1, 3); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -2);
        EXPECT_STRNE(VarnholtLastError(), "");
    }
    // One check after all cases: no refused call sent even a partial command or an alignment.
    EXPECT_TRUE(receivedAfterAWhile().empty());
}

TEST_F(BarcodeOperations, ClosedPortIsACommunicationFailure)
{
    // With the port closed, valid calls return 0, the communication-failure code. Validation still
    // runs first, so bad data keeps returning -2.
    FechaPorta();
    EXPECT_EQ(ConfiguraCodigoBarras(162, 1, 2, 1, 0), 0);
    EXPECT_EQ(ImprimeCodigoBarrasEAN8("1234567"), 0);
    EXPECT_EQ(ImprimeCodigoBarrasEAN8("123"), -2); // invalid data is still invalid
}

} // namespace
