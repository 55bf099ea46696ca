/*
 * Tests of printed pages: bytes go into a PrinterWithPages, then the test inspects the Page data
 * (lines, glyphs, cut kind, height) or the rendered image through inkBands and direct pixel scans.
 * A last test checks how PngPageWriter numbers new files in a directory that already holds one.
 */
#include "PageRenderer.h"
#include "PngPageWriter.h"
#include "PrinterTestSupport.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vprinter;
using namespace vprinter::test;

namespace {

// The text page's sequence for two lines, bold and underlined, then a total cut.
QByteArray twoFormattedLines()
{
    return hx("1D F9 54 00 1B 74 08 1B 48 1B 45 1B 2D 01") + "First line\n" + "Second line\n"
         + hx("1B 46 1B 2D 00 1D F9 54 FF 1D 56 00");
}

// Image rows from this value down lie below the paper, where only a cut mark may appear.
int paperBottom(const Page &page)
{
    return PageRenderer::topMargin + page.heightDots;
}

} // namespace

TEST(Rendering, TwoFormattedLinesGiveTwoInkBands)
{
    PrinterWithPages p;
    p.printer->receive(twoFormattedLines());
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(p.pages[0].cut, CutKind::Total);
    const QImage image = p.image(0);
    EXPECT_EQ(image.width(), 576);
    // A merge gap of 6 joins the underline to its text row, so each printed line counts as one
    // band.
    const std::vector<Band> bands = inkBands(image, 0, image.height() - 1, 6);
    ASSERT_EQ(bands.size(), 2u);
    for (const Band &b : bands) {
        EXPECT_GE(b.bottom - b.top + 1, 12); // a line of text, not a speck
        EXPECT_LE(b.bottom - b.top + 1, 24);
    }
    // The underline runs under the text: a row inked across most of the text's width.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Because the underline is merged into the band, its bottom row is the underline; "First line"
    // is 10 characters of 12 dots, so 120 pixels are scanned and up to 2 may be unlinked.
    const uchar *underline = grey.constScanLine(bands[0].bottom);
    int inked = 0;
    for (int x = 0; x < 10 * 12; ++x)
        inked += underline[x] < 160;
    EXPECT_GE(inked, 10 * 12 - 2);
}

TEST(Rendering, DoubleSizeLinesAreTallerAndWider)
{
    PrinterWithPages p;
    // Four lines: normal, double (1B 21 30), normal again after the two four-byte commands, then
    // quadruple (1B 56).
    p.printer->receive(QByteArray("MMMM\n") + hx("1B 21 30") + "MMMM\n" + hx("1B 21 05 00 1B 21 04 00") + "MMMM\n"
                       + hx("1B 56") + "MMMM\n" + hx("1D 56 00"));
    ASSERT_EQ(p.pages.size(), 1u);
    const QImage image = p.image(0);
    const std::vector<Band> bands = inkBands(image, 0, image.height() - 1);
    ASSERT_EQ(bands.size(), 4u);
    const int normal = bands[0].bottom - bands[0].top;
    // Heights are bottom minus top, one less than the row count, and enlarged lines must exceed
    // one and a half times the normal one.
    EXPECT_GT(bands[1].bottom - bands[1].top, normal * 3 / 2);
    EXPECT_EQ(bands[2].bottom - bands[2].top, normal);
    EXPECT_GT(bands[3].bottom - bands[3].top, normal * 3 / 2);
    const auto &lines = p.pages[0].lines;
    EXPECT_EQ(lines[0].glyphs[0].width(), 12);
    EXPECT_EQ(lines[1].glyphs[0].width(), 24);
    EXPECT_EQ(lines[3].glyphs[0].height(), 48);
}

TEST(Rendering, PartialCutLeavesADashedMarkTotalCutNone)
{
    // 1D 56 01 and 1B 6D are partial cuts; 1D 56 00 and 1B 69 are total cuts.
    for (const auto &[command, partial] : {std::pair{"1D 56 01", true}, std::pair{"1D 56 00", false},
                                           std::pair{"1B 6D", true}, std::pair{"1B 69", false}}) {
        SCOPED_TRACE(command);
        PrinterWithPages p;
        p.printer->receive(QByteArray("text\n") + hx(command));
        ASSERT_EQ(p.pages.size(), 1u);
        const QImage image = p.image(0).convertToFormat(QImage::Format_Grayscale8);
        // Only rows below the paper are scanned, so printed text cannot count as a cut mark.
        const std::vector<Band> below = inkBands(image, paperBottom(p.pages[0]), image.height() - 1);
        if (!partial) {
            EXPECT_TRUE(below.empty());
            continue;
        }
        ASSERT_EQ(below.size(), 1u);
        // Dashes: the row alternates between ink and paper many times across the width.
        const uchar *row = image.constScanLine(below[0].top);
        int changes = 0;
        // Counts switches between ink and paper at threshold 128 along the mark's top row; more
        // than 40 means a dashed line, not a solid bar.
        for (int x = 1; x < image.width(); ++x)
            changes += (row[x] < 128) != (row[x - 1] < 128);
        EXPECT_GT(changes, 40);
    }
}

TEST(Rendering, PaperWidthSetsTheImageWidthAndLineLength)
{
    struct Case
    {
        const char *command;
        int dots;
    };
    for (const Case &c : {Case{"1D F9 21 00", 384}, Case{"1D F9 21 02", 576}, Case{"1D F9 21 06", 640}}) {
        SCOPED_TRACE(c.command);
        PrinterWithPages p;
        // 100 characters overflow every width tried: 384/12 = 32, 576/12 = 48 and 640/12 = 53
        // characters per line, so the first line holds exactly dots/12 glyphs.
        p.printer->receive(hx(c.command) + QByteArray(100, 'x') + hx("0A 1D 56 00"));
        ASSERT_EQ(p.pages.size(), 1u);
        EXPECT_EQ(p.image(0).width(), c.dots);
        // 100 characters of 12 dots wrap at the paper's width.
        ASSERT_GE(p.pages[0].lines.size(), 2u);
        EXPECT_EQ(int(p.pages[0].lines[0].glyphs.size()), c.dots / 12);
    }
}

TEST(Rendering, IntensitySetsTheInkDarkness)
{
    // Each intensity gets a fresh printer, so earlier settings cannot influence the result.
    auto darkest = [](const char *intensity) {
        PrinterWithPages p;
        p.printer->receive(hx(intensity) + "Ink\n" + hx("1D 56 00"));
        return darkestPixel(p.image(0));
    };
    const int low = darkest("1D F9 2B 30");
    const int normal = darkest("1D F9 2B 32");
    const int highest = darkest("1D F9 2B 34");
    EXPECT_GT(low, normal);
    EXPECT_GT(normal, highest);
    // Only the highest intensity must reach pure black.
    EXPECT_EQ(highest, 0);
}

TEST(Rendering, CutTestPrintsOnePatternPageWithAPartialCut)
{
    PrinterWithPages p;
    p.printer->receive(hx("1D F9 23 0A 1D F9 20 00"));
    // These commands alone produce no page; the page only appears after 1D F9 1F 31.
    p.printer->receive(hx("1B 6D 1B 56 1B 40 1B 6D 1B 0F 1B 56 1B 40 1B 77"));
    EXPECT_TRUE(p.pages.empty());
    p.printer->receive(hx("1D F9 1F 31"));
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(p.pages[0].cut, CutKind::Partial);
    // Counting bands only down to the paper's bottom keeps the partial cut mark out of the count.
    EXPECT_GE(inkBands(p.image(0), 0, paperBottom(p.pages[0])).size(), 4u);
    EXPECT_TRUE(p.printer->eventLog().endsWith("Cut test\r\n0003 Partial cut\r\n"));
}

TEST(Rendering, NothingPrintsWhileTheCoverIsOpen)
{
    PrinterWithPages p;
    p.printer->setCoverOpen(true);
    p.printer->receive(QByteArray("lost\n") + hx("1D 56 00"));
    EXPECT_TRUE(p.pages.empty());
    p.printer->setCoverOpen(false);
    p.printer->receive(QByteArray("kept\n") + hx("1D 56 00"));
    ASSERT_EQ(p.pages.size(), 1u);
    // Only the line sent after closing the cover is kept.
    EXPECT_EQ(p.pages[0].lines.size(), 1u);
}

TEST(Rendering, VeryLongPaperComesInBoundedSlices)
{
    // The third option value, 1000, limits slice height, so 200 lines must arrive as several
    // slices.
    PrinterWithPages p(VirtualPrinter::Options{PrinterModel::RX7300, {}, 1000});
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "line\n";
    p.printer->receive(text);
    // Flush emits the paper still pending without a cut, which is why the last page has no cut and
    // does not continue.
    p.printer->flush();
    ASSERT_GE(p.pages.size(), 6u);
    for (size_t i = 0; i + 1 < p.pages.size(); ++i) {
        EXPECT_TRUE(p.pages[i].continues);
        // The 30 dots of slack equal one line at the factory line spacing of 30.
        EXPECT_LE(p.pages[i].heightDots, 1000 + 30);
    }
    EXPECT_FALSE(p.pages.back().continues);
    EXPECT_EQ(p.pages.back().cut, CutKind::None);
}

TEST(Rendering, TabsStopEveryEightCharacters)
{
    PrinterWithPages p;
    // a and b occupy 0 and 1, the tab moves to 8 for c, two tabs move to 16 and then 24 for d: 25
    // glyphs, so tab positions are filled with glyphs.
    p.printer->receive(QByteArray("ab\tc\t\td\n") + hx("1D 56 00"));
    ASSERT_EQ(p.pages.size(), 1u);
    const auto &glyphs = p.pages[0].lines.at(0).glyphs;
    ASSERT_EQ(glyphs.size(), 25u);
    EXPECT_EQ(glyphs[8].code, U'c');
    EXPECT_EQ(glyphs[24].code, U'd');
}

TEST(Rendering, CharacterTablesDecodeTheirBytes)
{
    struct Case
    {
        const char *bytes;
        char32_t expected;
    };
    const Case cases[] = {
        {"1B 74 03 82", U'\u00E9'},     // 437: é
        {"1B 74 02 D5", U'\u0131'},     // 850: dotless i
        {"1B 74 05 D5", U'\u20AC'},     // 858: euro
        {"1B 74 06 80", U'\u0410'},     // 866: Cyrillic A
        {"1B 74 08 E2 82 AC", U'\u20AC'}, // UTF-8
        {"1B 74 0B 82 A0", U'\u3042'},  // Shift JIS: hiragana a
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        PrinterWithPages p;
        p.printer->receive(hx(c.bytes) + hx("0A 1D 56 00"));
        ASSERT_EQ(p.pages.size(), 1u);
        // A multi-byte sequence must decode to exactly one glyph.
        ASSERT_EQ(p.pages[0].lines.at(0).glyphs.size(), 1u);
        EXPECT_EQ(p.pages[0].lines[0].glyphs[0].code, c.expected);
    }
}

TEST(Rendering, PngFilesAreNumberedAfterWhatIsThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An existing 0007.png makes the writer continue at 0008.
    QImage(8, 8, QImage::Format_Grayscale8).save(QDir(dir.path()).filePath(QStringLiteral("0007.png")));
    PngPageWriter writer(dir.path());
    ASSERT_TRUE(writer.isReady());
    Page page;
    page.widthDots = 384;
    const QString path = writer.write(page);
    EXPECT_TRUE(path.endsWith(QStringLiteral("0008.png")));
    QImageReader reader(path);
    EXPECT_EQ(reader.size().width(), 384);
}
