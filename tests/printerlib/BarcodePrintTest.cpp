// Barcodes end to end: the library prints each symbology on the virtual printer (its real
// executable), and a real decoder reads the data back from the rendered page. MSI and
// Plessey, which the decoder does not know, are checked from the printer's record and
// against the modules the encoder gives for the same data.
#include "TempConfig.h"
#include "BarcodeReader.h"
#include "VirtualPrinterProcess.h"

#include <VarnholtPrinters.h>

#include <QImage>

#include <zint.h>

#include <gtest/gtest.h>


#include <functional>
#include <optional>
#include <string>

namespace {

std::string hexOf(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The dark and light modules along the middle of the tallest band of ink (the bars),
// read every `module` dots from the first ink.
std::string modulesOnPage(const QImage& page, int module)
{
    int bestTop = -1, bestHeight = 0, top = -1;
    for (int y = 0; y <= page.height(); ++y) {
        bool ink = false;
        if (y < page.height()) {
            const uchar* row = page.constScanLine(y);
            ink = std::any_of(row, row + page.width(), [](uchar v) { return v < 128; });
        }
        if (ink && top < 0)
            top = y;
        if (!ink && top >= 0) {
            if (y - top > bestHeight) {
                bestHeight = y - top;
                bestTop = top;
            }
            top = -1;
        }
    }
    if (bestTop < 0)
        return {};
    const uchar* row = page.constScanLine(bestTop + bestHeight / 2);
    int first = 0;
    while (first < page.width() && row[first] >= 128)
        ++first;
    int last = page.width() - 1;
    while (last > first && row[last] >= 128)
        --last;
    std::string modules;
    for (int x = first + module / 2; x <= last; x += module)
        modules += row[x] < 128 ? '1' : '0';
    return modules;
}

std::string modulesOfEncoder(int symbology, int option2, const std::string& data)
{
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbology;
    s->option_2 = option2;
    std::string modules;
    if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) < ZINT_ERROR) {
        for (int x = 0; x < s->width; ++x)
            modules += ((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) ? '1' : '0';
    }
    ZBarcode_Delete(s);
    return modules;
}

class BarcodePrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_printer.running());
        m_config.write("timeout.read_ms = 3000\n", false);
        ASSERT_EQ(IniciaPorta(m_printer.tcpAddress.c_str()), 1) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    // As the barcode page does it: temporary command set, setup, print, restore; then a
    // cut so the barcode has a page of its own. Returns the print result.
    int printOnItsOwnPage(const std::function<int()>& print, int width = 1, int position = 2, int font = 1)
    {
        if (TempCommandSet(0) != 1)
            return 0;
        ConfiguraCodigoBarras(162, width, position, font, 0);
        const int result = print();
        TempCommandRestore();
        AcionaGuilhotina(1);
        return result;
    }

    TempConfig m_config;
    std::string m_outDir = m_config.dir() + "/pages";
    VirtualPrinterProcess m_printer{{VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--out", m_outDir}};
};

TEST_F(BarcodePrint, EverySymbologyIsReadBackFromThePage)
{
    using ZXing::BarcodeFormat;
    const std::string sentence = "Impress\xE3o de teste: uma frase de exemplo em PDF 417.";
    struct Case
    {
        const char* name;
        std::function<int()> print;
        BarcodeFormat format;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"EAN8", [] { return ImprimeCodigoBarrasEAN8("1234567"); }, BarcodeFormat::EAN8, "12345670"},
        {"EAN13", [] { return ImprimeCodigoBarrasEAN13("123456789012"); }, BarcodeFormat::EAN13, "1234567890128"},
        {"CODE39", [] { return ImprimeCodigoBarrasCODE39("ABC-123"); }, BarcodeFormat::Code39, "ABC-123"},
        {"CODE93", [] { return ImprimeCodigoBarrasCODE93("ABC-123"); }, BarcodeFormat::Code93, "ABC-123"},
        {"CODE128", [] { return ImprimeCodigoBarrasCODE128("Quorvane"); }, BarcodeFormat::Code128, "Quorvane"},
        {"PDF417", [&] { return ImprimeCodigoBarrasPDF417(4, 3, 2, 1, sentence.c_str()); }, BarcodeFormat::PDF417, sentence},
        {"UPCA", [] { return ImprimeCodigoBarrasUPCA("12345678901"); }, BarcodeFormat::UPCA, "123456789012"},
        {"UPCE", [] { return ImprimeCodigoBarrasUPCE("123456"); }, BarcodeFormat::UPCE, "01234565"},
        {"ITF", [] { return ImprimeCodigoBarrasITF("0123456789012345"); }, BarcodeFormat::ITF, "0123456789012345"},
        {"ISBN", [] { return ImprimeCodigoBarrasISBN("1-56592-292-X 90000"); }, BarcodeFormat::EAN13, "9781565922921 90000"},
        {"CODABAR", [] { return ImprimeCodigoBarrasCODABAR("123-4567"); }, BarcodeFormat::Codabar, "123-4567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(printOnItsOwnPage(c.print), 1) << VarnholtLastError();
        const std::string record = m_printer.waitForLine("barcode ");
        EXPECT_NE(record.find(" height "), std::string::npos) << record;
        const std::string rendered = m_printer.waitForLine("rendered ");
        ASSERT_FALSE(rendered.empty());
        const QImage page = barcodereader::pageWithMargin(QString::fromStdString(rendered.substr(9)));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(barcodereader::decode(page, c.format), c.expected);
    }

    // MSI (one modulo-10 check digit) and Plessey: the record, and the bars on the page
    // module for module as the encoder makes them (medium width: 3 dots a module).
    struct Own
    {
        const char* name;
        std::function<int()> print;
        int symbology;
        int option2;
        std::string data;
    };
    for (const Own& o : {Own{"MSI", [] { return ImprimeCodigoBarrasMSI("123"); }, BARCODE_MSI_PLESSEY, 1, "123"},
                         Own{"PLESSEY", [] { return ImprimeCodigoBarrasPLESSEY("123ABC"); }, BARCODE_PLESSEY, 0, "123ABC"}}) {
        SCOPED_TRACE(o.name);
        ASSERT_EQ(printOnItsOwnPage(o.print), 1) << VarnholtLastError();
        EXPECT_EQ(m_printer.waitForLine("barcode "),
                  std::string("barcode ") + o.name + " height 162 width 3 text 2 font 1 data " + hexOf(o.data));
        const std::string rendered = m_printer.waitForLine("rendered ");
        ASSERT_FALSE(rendered.empty());
        const std::string expected = modulesOfEncoder(o.symbology, o.option2, o.data);
        std::string onPage = modulesOnPage(barcodereader::pageWithMargin(QString::fromStdString(rendered.substr(9))), 3);
        onPage.resize(expected.size(), '0'); // a light last module is not seen as ink
        EXPECT_EQ(onPage, expected);
    }
}

TEST_F(BarcodePrint, PrinterThatCannotPrintItGivesExecutionError)
{
    // Wider than the paper: 40 characters of CODE128 at 4 dots a module (1900 dots).
    EXPECT_EQ(printOnItsOwnPage([] { return ImprimeCodigoBarrasCODE128(std::string(40, 'x').c_str()); }, 2), -1);
    // Paper out: the printer discards print data.
    ASSERT_EQ(m_printer.control("paper out").rfind("ok", 0), 0u);
    EXPECT_EQ(printOnItsOwnPage([] { return ImprimeCodigoBarrasEAN8("1234567"); }), -1);
    ASSERT_EQ(m_printer.control("paper ok").rfind("ok", 0), 0u);
    EXPECT_EQ(printOnItsOwnPage([] { return ImprimeCodigoBarrasEAN8("1234567"); }), 1);
}

} // namespace
