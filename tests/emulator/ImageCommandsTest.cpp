// Image commands of the virtual printer: GS v 0 scale modes and clipping, off-line discard,
// NV images kept across restarts and refused on overflow, the downloaded image cleared by ESC @.
#include "PrinterTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vprinter;
using namespace vprinter::test;

namespace {

// Builds a GS v 0 frame: mode, a two-byte count of bytes per row, a two-byte row count, then
// bytesPerRow × rows bytes of fill. The width in dots is 8 × bytesPerRow.
QByteArray raster(int bytesPerRow, int rows, int mode, char fill)
{
    QByteArray b = hx("1D 76 30");
    b += char(mode);
    b += char(bytesPerRow & 0xFF);
    b += char(bytesPerRow >> 8);
    b += char(rows & 0xFF);
    b += char(rows >> 8);
    b += QByteArray(bytesPerRow * rows, fill);
    return b;
}

// Builds an FS q frame. Each image is x × 8 dots wide and y × 8 dots high and takes x × y × 8
// bytes; for example x = 4, y = 2 gives 32×16 dots in 64 bytes.
QByteArray nvDefinition(int count, int x, int y)
{
    QByteArray b = hx("1C 71");
    b += char(count);
    for (int i = 0; i < count; ++i) {
        b += char(x & 0xFF);
        b += char(x >> 8);
        b += char(y & 0xFF);
        b += char(y >> 8);
        b += QByteArray(x * 8 * y, char(0xFF));
    }
    return b;
}

} // namespace

TEST(ImageCommands, RasterScaleModesAndClippingAtThePapersEdge)
{
    PrinterWithPages p;
    QStringList notes;
    p.printer->setDiagnosticSink([&](const QString &t) { notes << t; });
    p.printer->receive(raster(2, 10, 3, char(0xFF)) + hx("1D 56 00")); // 16 x 10 dots, quadruple
    ASSERT_EQ(p.pages.size(), 1u);
    ASSERT_EQ(p.pages[0].lines.size(), 1u);
    EXPECT_EQ(p.pages[0].lines[0].image->width, 32);
    EXPECT_EQ(p.pages[0].lines[0].image->height, 20);
    // 80 bytes per row is 640 dots, which is clipped to the 576-dot paper width with a "clipped"
    // note.
    p.printer->receive(raster(80, 2, 0, char(0xFF)) + hx("1D 56 00")); // 640 dots on 576
    ASSERT_EQ(p.pages.size(), 2u);
    EXPECT_EQ(p.pages[1].lines[0].image->width, 576);
    EXPECT_TRUE(notes.join('\n').contains("clipped"));
    // Off-line the data is read and nothing is printed; what follows is text again.
    p.printer->setOffline(true);
    // The 1200 'A' bytes are consumed as image data; otherwise they would print as text, and the
    // page would hold more than the single 'x' glyph.
    p.printer->receive(raster(2, 600, 0, 'A'));
    p.printer->setOffline(false);
    p.printer->receive(QByteArray("x\n") + hx("1D 56 00"));
    ASSERT_EQ(p.pages.size(), 3u);
    EXPECT_FALSE(p.pages[2].lines[0].image);
    EXPECT_EQ(p.pages[2].lines[0].glyphs.size(), 1u);
}

TEST(ImageCommands, NvImagesSurviveARestartAndAnOverflowKeepsThem)
{
    QTemporaryDir dir;
    VirtualPrinter::Options options;
    options.stateFolder = dir.path();
    {
        VirtualPrinter printer(options);
        printer.receive(nvDefinition(2, 4, 2));
        ASSERT_EQ(printer.nvImages().size(), 2u);
        QStringList notes;
        printer.setDiagnosticSink([&](const QString &t) { notes << t; });
        // Defining more than the 262144-byte limit refuses the whole definition and keeps the two
        // images already stored.
        printer.receive(nvDefinition(7, 1023, 5)); // 7 x 40920 bytes > 262144
        EXPECT_EQ(printer.nvImages().size(), 2u);
        EXPECT_TRUE(notes.join('\n').contains("refused"));
        // Two images of 4 × 2 × 8 = 64 bytes each account for the 128 bytes used.
        EXPECT_EQ(printer.control("images").reply, "ok nv=2 bytes=128/262144 1:32x16 2:32x16 dl=none");
    }
    {
        VirtualPrinter printer(options);
        EXPECT_EQ(printer.nvImages().size(), 2u);
        // After this query is answered with 06, the next start with the same folder finds no NV
        // images.
        EXPECT_EQ(printer.receive(hx("1D F9 4E 01")), hx("06"));
    }
    VirtualPrinter printer(options);
    EXPECT_TRUE(printer.nvImages().empty());
    EXPECT_EQ(printer.receive(hx("1D F9 4E 00")), hx("4E 40 02 00 00 04 00 00 00 00"));
}

TEST(ImageCommands, TheDownloadedImageIsVolatileAndPrintsWithItsMode)
{
    PrinterWithPages p;
    // The data is 16 dots wide and 8 high in 16 bytes. Each 0x80 byte sets only its top bit, so of
    // two neighbouring dots one is inked and the other is not.
    p.printer->receive(hx("1D 2A 02 01") + QByteArray(16, char(0x80)));
    ASSERT_TRUE(p.printer->downloadedImage());
    // Printed with mode 1, the 16-dot-wide image comes out 32 dots wide.
    p.printer->receive(hx("1D 2F 01 1D 56 00"));
    ASSERT_EQ(p.pages.size(), 1u);
    EXPECT_EQ(p.pages[0].lines[0].image->width, 32);
    EXPECT_TRUE(p.pages[0].lines[0].image->dot(0, 0));
    EXPECT_FALSE(p.pages[0].lines[0].image->dot(0, 1));
    // ESC @ clears the downloaded image, and a power cycle clears it as well.
    p.printer->receive(hx("1B 40"));
    EXPECT_FALSE(p.printer->downloadedImage());
    p.printer->receive(hx("1D 2A 02 01") + QByteArray(16, char(0x80)));
    p.printer->setPowered(false);
    p.printer->setPowered(true);
    EXPECT_FALSE(p.printer->downloadedImage());
}
