// Barcodes in the virtual printer: GS h / w / H / f kept and checked, GS k in both forms,
// GS ( k PDF417, refusals with a note and a "not printed" answer, and what the settings
// visibly change on paper.
#include "PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace vprinter;
using namespace vprinter::test;

namespace {

// Queried after a barcode, this is answered with 06 only when that barcode went on paper and with
// 15 otherwise. The answer is given once per barcode, so a second copy sent after the same barcode
// gets 15.
const QByteArray kResult = hx("1D F9 42 00");

// Builds the counted form of GS k: the type byte, one length byte, then the data. Only the low
// byte of the size is sent, so data must stay under 256 bytes to be described correctly.
QByteArray gsK(uint8_t code, const QByteArray &data)
{
    return hx("1D 6B") + char(code) + char(data.size()) + data;
}

// First and last column with ink in one row of the picture.
std::pair<int, int> inkSpan(const QImage &image, int row)
{
    // Converting to 8-bit grey lets any source format be read at one byte per pixel. If the row
    // has no ink, the pair stays {-1, -1}.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const uchar *line = grey.constScanLine(row);
    int first = -1, last = -1;
    for (int x = 0; x < grey.width(); ++x) {
        // Any pixel darker than 160 counts as ink. This keeps anti-aliased edges out of the span.
        if (line[x] < 160) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// Holds everything one print run yields: the first page's picture and its ink bands, plus every
// note and barcode record the sinks received.
struct Printed
{
    QImage image;
    std::vector<Band> bands;
    QStringList notes;
    std::vector<BarcodeRecord> records;
};

// Runs the bytes on a fresh printer, cuts, and returns the page with its bands of ink.
Printed print(const QByteArray &bytes)
{
    // A fresh printer on each call keeps settings from an earlier print from carrying over into
    // the next one.
    PrinterWithPages p;
    Printed out;
    // The sinks are installed before receive(), so notes and records produced while parsing are
    // all captured.
    p.printer->setDiagnosticSink([&out](const QString &text) { out.notes << text; });
    p.printer->setBarcodeSink([&out](const BarcodeRecord &r) { out.records.push_back(r); });
    // The trailing GS V 0 cut finishes the page, which is how it reaches p.pages.
    p.printer->receive(bytes + hx("1D 56 00"));
    // When nothing was printed, for example after a refused barcode, the image stays null and the
    // bands stay empty. Callers therefore check the band count before indexing.
    if (!p.pages.empty()) {
        out.image = p.image(0);
        out.bands = inkBands(out.image, 0, out.image.height() - 1);
    }
    return out;
}

} // namespace

TEST(Barcodes, BothFormsOfGsKPrintTheSame)
{
    // The NUL form uses type 02 and ends at the 0 byte, while the counted form uses 0x43 and a
    // length. Identical pictures show that both select the same symbology and the same layout.
    const Printed nulForm = print(hx("1D 6B 02") + "123456789012" + '\0');
    const Printed lengthForm = print(gsK(0x43, "123456789012"));
    ASSERT_FALSE(nulForm.image.isNull());
    EXPECT_TRUE(nulForm.image == lengthForm.image);
    ASSERT_EQ(lengthForm.records.size(), 1u);
    EXPECT_EQ(lengthForm.records[0].symbology, QStringLiteral("EAN13"));
    EXPECT_EQ(lengthForm.records[0].content, QByteArray("123456789012"));
    // Factory settings: 162 dots high, 3-dot modules, no text.
    ASSERT_EQ(lengthForm.bands.size(), 1u);
    // Bands are inclusive, so the height is bottom - top + 1.
    EXPECT_EQ(lengthForm.bands[0].bottom - lengthForm.bands[0].top + 1, 162);
    // Row top + 80 lies inside the 162-dot bars, so the span there covers the whole symbol: 95
    // modules × 3 dots = 285 dots.
    const auto [first, last] = inkSpan(lengthForm.image, lengthForm.bands[0].top + 80);
    EXPECT_EQ(last - first + 1, 95 * 3); // EAN-13: 95 modules
}

TEST(Barcodes, HeightWidthTextPositionAndFontShowOnPaper)
{
    // "{B" opens code set B; the refusal cases below show that Code 128 data without such a mark
    // is not printed.
    const QByteArray code = gsK(0x49, "{BQuorvane");
    // Height and module width.
    const Printed low = print(hx("1D 68 32 1D 77 02") + code);
    const Printed wide = print(hx("1D 68 64 1D 77 04") + code);
    ASSERT_EQ(low.bands.size(), 1u);
    ASSERT_EQ(wide.bands.size(), 1u);
    EXPECT_EQ(low.bands[0].bottom - low.bands[0].top + 1, 50);
    EXPECT_EQ(wide.bands[0].bottom - wide.bands[0].top + 1, 100);
    const auto [lowFirst, lowLast] = inkSpan(low.image, low.bands[0].top + 10);
    const auto [wideFirst, wideLast] = inkSpan(wide.image, wide.bands[0].top + 10);
    // Every bar and gap scales with the module, so doubling the module width from 2 to 4 must
    // double the inked span exactly.
    EXPECT_EQ(wideLast - wideFirst + 1, 2 * (lowLast - lowFirst + 1));

    // Text position: the bars are the tall band; the text bands are above, below, or both.
    struct Case { const char *h; std::vector<bool> tallBands; };
    // Each case sets the height to 80 (0x50) and then GS H. tallBands lists the bands from top to
    // bottom, marking which one is the 80-dot bars. 0x33, the digit '3', is taken like 3, which
    // puts text both above and below.
    for (const Case &c : {Case{"1D 48 00", {true}}, Case{"1D 48 01", {false, true}},
                          Case{"1D 48 02", {true, false}}, Case{"1D 48 33", {false, true, false}}}) {
        SCOPED_TRACE(c.h);
        const Printed p = print(hx("1D 68 50") + hx(c.h) + code);
        std::vector<bool> tall;
        for (const Band &b : p.bands)
            tall.push_back(b.bottom - b.top + 1 == 80);
        EXPECT_EQ(tall, c.tallBands);
    }

    // Font: condensed text is narrower and lower than normal text.
    const Printed fontA = print(hx("1D 48 02 1D 66 00") + code);
    const Printed fontB = print(hx("1D 48 02 1D 66 01") + code);
    ASSERT_EQ(fontA.bands.size(), 2u);
    ASSERT_EQ(fontB.bands.size(), 2u);
    // Takes the widest ink extent over every row of the text band. first starts at 1 << 20 so that
    // any real column replaces it, and rows without ink (f = -1) are skipped.
    const auto textWidth = [](const Printed &p) {
        int first = 1 << 20, last = -1;
        for (int y = p.bands[1].top; y <= p.bands[1].bottom; ++y) {
            const auto [f, l] = inkSpan(p.image, y);
            if (f >= 0) {
                first = std::min(first, f);
                last = std::max(last, l);
            }
        }
        return last - first + 1;
    };
    // The integer arithmetic means that if font B text is 100 dots wide, font A text must be at
    // least 126 dots wide.
    EXPECT_GT(textWidth(fontA), textWidth(fontB) * 5 / 4);
    // Both sides leave out the +1, so comparing bottom - top still compares the heights.
    EXPECT_GT(fontA.bands[1].bottom - fontA.bands[1].top, fontB.bands[1].bottom - fontB.bands[1].top);
    // at(0) throws when no record arrived, which fails the test instead of reading past the end.
    EXPECT_EQ(fontB.records.at(0).font, 1);

    // Centred (ESC a 1): the bars sit in the middle of the paper.
    const Printed centred = print(hx("1B 61 01") + code);
    const auto [cFirst, cLast] = inkSpan(centred.image, centred.bands.at(0).top + 10);
    // The left margin is cFirst and the right margin is width - 1 - cLast. They may differ by one
    // dot when the leftover width is odd.
    EXPECT_NEAR(cFirst, centred.image.width() - 1 - cLast, 1);
}

TEST(Barcodes, Pdf417IsStoredThenPrinted)
{
    const QByteArray data = "Uma frase de exemplo impressa em PDF 417.";
    // The GS ( k length pL counts the three bytes 30 50 30 as well as the data, hence the +3. The
    // '\0' is pH, so the data must stay under 253 bytes.
    QByteArray store = hx("1D 28 6B") + char(data.size() + 3) + '\0' + hx("30 50 30") + data;
    // Settings are sent before the data is stored: 30 41 04 sets the columns the record reports
    // (4) and 30 43 02 sets the module width (2). The store command follows, and 30 51 30 at the
    // end prints the stored data.
    const Printed p = print(hx("1D 28 6B 03 00 30 41 04 1D 28 6B 03 00 30 43 02 1D 28 6B 03 00 30 44 03"
                               "1D 28 6B 04 00 30 45 30 31")
                            + store + hx("1D 28 6B 03 00 30 51 30"));
    ASSERT_EQ(p.records.size(), 1u);
    EXPECT_EQ(p.records[0].symbology, QStringLiteral("PDF417"));
    EXPECT_EQ(p.records[0].content, data);
    EXPECT_EQ(p.records[0].moduleWidth, 2);
    EXPECT_TRUE(p.records[0].details.startsWith(QStringLiteral("columns 4 rows ")));
    ASSERT_EQ(p.bands.size(), 1u);
    const auto [first, last] = inkSpan(p.image, p.bands[0].top + 1);
    // Each data column is 17 modules, and 69 more modules come from the start, stop and the two
    // row indicators. That gives 4 × 17 + 69 = 137 modules × 2 dots = 274 dots.
    EXPECT_EQ(last - first + 1, (17 * 4 + 69) * 2);
    EXPECT_EQ((p.bands[0].bottom - p.bands[0].top + 1) % 6, 0); // rows of 3 x 2 dots
}

TEST(Barcodes, RefusedBarcodesLeaveANoteNothingOnPaperAndANotPrintedAnswer)
{
    // Each case should be refused. "Wider than the paper" uses 6-dot modules for 32 Code 128
    // characters. In the last case, pL/pH 2F 01 give 0x12F = 303 = 300 data bytes + 3, which is
    // more than one column can hold.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"EAN-13 eleven digits", gsK(0x43, "12345678901")},
        {"EAN-13 wrong check digit", gsK(0x43, "1234567890123")},
        {"EAN-13 add-on of three", gsK(0x43, "123456789012+123")},
        {"UPC-E number system 2", gsK(0x42, "2123456")},
        {"CODABAR without start/stop", gsK(0x47, "123-4567")},
        {"ITF odd", gsK(0x46, "123")},
        {"CODE39 small letters (NUL form)", hx("1D 6B 04") + "abc" + '\0'},
        {"CODE128 without a code set", gsK(0x49, "Hello")},
        {"CODE128 byte outside set B", gsK(0x49, QByteArray("{Ba") + char(0x80))},
        {"CODE128 unknown mark", gsK(0x49, "{Sa")},
        {"MSI letter", gsK(0x80, "1A")},
        {"PLESSEY G", gsK(0x81, "1G")},
        {"unknown type", gsK(0x50, "1")},
        {"wider than the paper", hx("1D 77 06") + gsK(0x49, "{B" + QByteArray(30, 'x'))},
        {"PDF417 print without data", hx("1D 28 6B 03 00 30 51 30")},
        {"PDF417 more than one column holds",
         hx("1D 28 6B 03 00 30 41 01 1D 28 6B 04 00 30 45 30 38 1D 28 6B 2F 01 30 50 30") + QByteArray(300, 'x')
             + hx("1D 28 6B 03 00 30 51 30")},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        PrinterWithPages p;
        QStringList notes;
        p.printer->setDiagnosticSink([&notes](const QString &text) { notes << text; });
        // The query sent right after the refused barcode must get 15.
        EXPECT_EQ(p.printer->receive(bytes + kResult), hx("15"));
        // Exactly one note is expected per refusal. On failure, every note is shown.
        ASSERT_EQ(notes.size(), 1) << notes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(notes[0].startsWith(QStringLiteral("barcode not printed: "))) << notes[0].toStdString();
        // Even after flush, no page may exist, which shows the refusal put nothing on paper.
        p.printer->flush();
        EXPECT_TRUE(p.pages.empty());
        // The printer goes on: a good barcode prints, and the answer is given once.
        EXPECT_EQ(p.printer->receive(gsK(0x44, "1234567") + kResult + kResult), hx("06 15"));
    }

    // Off-line (cover open): not printed either.
    PrinterWithPages p;
    // With the cover open, the same valid barcode is answered with 15.
    p.printer->setCoverOpen(true);
    EXPECT_EQ(p.printer->receive(gsK(0x44, "1234567") + kResult), hx("15"));
}

TEST(Barcodes, SettingsOutOfRangeAreRefusedAndEscAtResetsThem)
{
    VirtualPrinter printer;
    QStringList notes;
    printer.setDiagnosticSink([&notes](const QString &text) { notes << text; });
    // These in-range values are all kept. GS H 0x31, the digit '1', is stored as 1.
    printer.receive(hx("1D 68 50 1D 77 02 1D 48 31 1D 66 01"));
    // Height 0, module 7, text 4 and font 2 are each refused with one note, giving four notes, and
    // the earlier values stay in place.
    printer.receive(hx("1D 68 00 1D 77 07 1D 48 04 1D 66 02"));
    EXPECT_EQ(notes.size(), 4);
    PrintModes m = printer.printModes();
    EXPECT_EQ(m.barcodeHeight, 80);
    EXPECT_EQ(m.barcodeModule, 2);
    EXPECT_EQ(m.barcodeText, 1);
    EXPECT_EQ(m.barcodeFont, 1);
    // ESC @ restores the factory values 162, 3, 0 and 0.
    printer.receive(hx("1B 40"));
    m = printer.printModes();
    EXPECT_EQ(m.barcodeHeight, 162);
    EXPECT_EQ(m.barcodeModule, 3);
    EXPECT_EQ(m.barcodeText, 0);
    EXPECT_EQ(m.barcodeFont, 0);
}

TEST(Barcodes, MutatedBarcodeCommandsNeverUpsetTheParser)
{
    // Valid barcode commands with bytes changed, dropped, repeated and lengths altered,
    // fed in pieces of random size; the printer must keep answering.
    const std::vector<QByteArray> seeds = {
        gsK(0x43, "9781565922921+90000"), gsK(0x49, "{A\t{BQuo{{{C\x0C\x22"), gsK(0x80, "123"),
        gsK(0x81, "123ABC"), gsK(0x47, "A123-4567A"), hx("1D 6B 04") + "ABC-123" + '\0',
        hx("1D 28 6B 03 00 30 41 04 1D 28 6B 04 00 30 45 30 31 1D 28 6B 08 00 30 50 30 48 65 6C 6C 6F"
           "1D 28 6B 03 00 30 51 30"),
        hx("1D 68 A2 1D 77 03 1D 48 02 1D 66 01")};
    // A fixed seed makes any failing round reproducible.
    std::mt19937 random(4242);
    PrinterWithPages p(VirtualPrinter::Options{PrinterModel::RX7300, {}, 2000});
    // An empty sink swallows the many notes that broken commands produce.
    p.printer->setDiagnosticSink([](const QString &) {});
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = seeds[random() % seeds.size()];
        // Each round applies 0 to 3 edits, and the loop stops early if the bytes run out.
        const int edits = int(random() % 4);
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const int at = int(random() % bytes.size());
            switch (random() % 4) {
            case 0: bytes[at] = char(random() % 256); break;
            case 1: bytes.remove(at, 1); break;
            case 2: bytes.insert(at, bytes[at]); break;
            // Nudges a byte by ±1. The uint8_t cast makes 0xFF + 1 become 0x00 when narrowed back
            // to char.
            default: bytes[at] = char(uint8_t(bytes[at]) + (random() % 2 ? 1 : -1)); break;
            }
        }
        // Chunks of 1 to 16 bytes split commands at every possible position across receive()
        // calls.
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype step = qsizetype(random() % 16) + 1;
            p.printer->receive(bytes.mid(at, step));
            at += step;
        }
        // Pages are cleared now and then so that memory stays bounded over 2000 rounds.
        if (p.pages.size() > 16)
            p.pages.clear();
    }
    p.printer->setPowered(false); // a half command is dropped with the power
    p.printer->setPowered(true);
    // The status query must still produce a 4-byte answer after all the mutated input.
    EXPECT_EQ(p.printer->receive(hx("1D F9 53 00")).size(), 4);
    EXPECT_EQ(p.printer->receive(gsK(0x44, "1234567") + kResult), hx("06"));
}
