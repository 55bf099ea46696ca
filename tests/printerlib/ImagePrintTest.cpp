// Bitmaps and logos through the real library against the virtual printer's executable: the
// printed picture and an NV logo compared dot by dot with its PNG page, the result codes for
// missing, undecodable and oversized files, undefined logos, capacity, and clearing.
#include "ImageFixtures.h"
#include "TempConfig.h"
#include "VirtualPrinterProcess.h"

#include "ImageDecode.h"
#include "Raster.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>
#include <png.h>

using namespace varnholt::image;

namespace {

// A rendered page as 8-bit grey, row after row. A width of 0 means it could not be read.
struct Page
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;
    // Any grey level below 128 counts as an inked dot.
    bool ink(int x, int y) const { return grey[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128; }
};

// Reads the page PNG, converted to grey, and returns an empty Page if the file cannot be opened or
// decoded.
Page readPng(const std::string &path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Page page;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return page;
    image.format = PNG_FORMAT_GRAY;
    page.grey.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, page.grey.data(), 0, nullptr))
        return Page{};
    page.width = int(image.width);
    page.height = int(image.height);
    return page;
}

constexpr int kTopMargin = 8; // the renderer's margin above the paper's first dot row

class ImagePrint : public ::testing::Test
{
protected:
    // Each test starts against a running virtual printer, with short timeouts written to the
    // config, and opens the port at its TCP address. Port-opening code 1 means success.
    void SetUp() override
    {
        ASSERT_TRUE(m_printer.running());
        m_config.write("timeout.open_ms = 1000\ntimeout.read_ms = 1000\ntimeout.write_ms = 2000\n", false);
        ASSERT_EQ(IniciaPorta(m_printer.tcpAddress.c_str()), 1) << VarnholtLastError();
    }
    void TearDown() override { FechaPorta(); }

    std::string file(const std::string &name, const fixtures::Bytes &bytes)
    {
        const std::string path = m_config.dir() + "/" + name;
        fixtures::writeFile(path, bytes);
        return path;
    }
    // The cut makes the printer write the page and report its file on a line starting with
    // "rendered ". substr(9) skips those 9 characters. If no line arrives, an empty Page is
    // returned, which fails the height assertion in expectSameDots.
    Page printedPage()
    {
        EXPECT_EQ(AcionaGuilhotina(1), 1); // a total cut hands the page over
        const std::string line = m_printer.waitForLine("rendered ");
        return line.empty() ? Page{} : readPng(line.substr(9));
    }
    // The page shows `expected` from its top-left corner (dot rows from kTopMargin) and
    // nothing else in the first `rows` rows.
    static void expectSameDots(const Page &page, const MonoImage &expected, int rows)
    {
        ASSERT_GE(page.height, kTopMargin + rows);
        int differences = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < page.width; ++x) {
                // Dots outside the expected image, to the right of it or below it within `rows`,
                // must be blank.
                const bool want = x < expected.width && y < expected.height && expected.dot(x, y);
                differences += page.ink(x, kTopMargin + y) != want;
            }
        EXPECT_EQ(differences, 0);
    }

    // Declared before m_printer because members are built in declaration order, and the printer's
    // arguments use m_config.dir().
    TempConfig m_config;
    VirtualPrinterProcess m_printer{{VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--out", m_config.dir() + "/pages",
                                     "--state", m_config.dir() + "/state"}};
};

// A deterministic grey pattern of gradients plus a product term, so both dithering methods get
// varied input.
std::uint8_t photoGrey(int x, int y) { return std::uint8_t((x * 4 + y * 3 + ((x * y) % 37)) & 0xFF); }

// A 24-bit, bottom-up BMP with a 40-byte header and no bitfields or palette, grey in all three
// channels.
fixtures::Bytes photoBmp(int w, int h)
{
    return fixtures::makeBmp({24, false, 40, false, {}, {}}, w, h, [](int x, int y) {
        const std::uint8_t g = photoGrey(x, y);
        return fixtures::Rgb{g, g, g};
    });
}

// The reference dots come from the library's own decoder and ditherer, so the test checks the
// printing path rather than the dithering itself.
MonoImage expectedDots(const fixtures::Bytes &file, Dithering method)
{
    GreyImage grey;
    EXPECT_EQ(decode(file.data(), file.size(), grey), DecodeStatus::Ok);
    return dither(grey, method);
}

} // namespace

TEST_F(ImagePrint, APrintedBitmapIsOnThePageDotForDot)
{
    // The file name has a non-ASCII character, to exercise paths outside ASCII.
    const fixtures::Bytes bmp = photoBmp(200, 300); // three bands of GS v 0
    const std::string path = file("photo é.bmp", bmp);
    for (const Dithering method : {Dithering::FloydSteinberg, Dithering::Bayer}) {
        SCOPED_TRACE(int(method));
        ASSERT_EQ(SelectDithering(int(method)), 1);
        ASSERT_EQ(ImprimeBitmap(path.c_str(), 0), 1) << VarnholtLastError();
        // 308 rows for a 300-row picture, so the 8 rows under it must be blank.
        expectSameDots(printedPage(), expectedDots(bmp, method), 308);
    }
}

TEST_F(ImagePrint, AJpegFittedToThePageFillsThePrintableWidth)
{
    // A black 32 by 16 picture fitted to the page's 576 dots scales by 18, to 576 by 288.
    const std::string path = file("black.jpg", fixtures::makeJpegGrey(32, 16, [](int, int) { return std::uint8_t(0); }));
    ASSERT_EQ(ImprimeBmpEspecial(path.c_str(), -1, -1, 0), 1) << VarnholtLastError();
    const Page page = printedPage();
    ASSERT_EQ(page.width, 576);
    int inked = 0;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 576; ++x)
            inked += page.ink(x, kTopMargin + y);
    EXPECT_EQ(inked, 576 * 288);
    // The first row under the 288 scaled rows must be blank.
    EXPECT_FALSE(page.ink(0, kTopMargin + 288));
}

TEST_F(ImagePrint, NvLogosAreStoredPrintedByNumberAndCleared)
{
    const fixtures::Bytes first = photoBmp(40, 20);
    const fixtures::Bytes second = fixtures::makePngGrey(50, 30, [](int x, int y) { return photoGrey(y, x); });
    const std::string a = file("logo1.bmp", first);
    const std::string b = file("logo2.png", second);
    const char *paths[] = {a.c_str(), b.c_str()};
    ASSERT_EQ(SelectDithering(0), 1);
    ASSERT_EQ(DefineNVBitmap(2, paths, 6), 1) << VarnholtLastError();
    // The logos are stored at padded sizes, 40x20 as 40x24 and 50x30 as 56x32, at width/8 bytes a
    // row: 5*24 + 7*32 = 344 bytes.
    EXPECT_EQ(m_printer.control("images"), "ok nv=2 bytes=" + std::to_string(5 * 8 * 3 + 7 * 8 * 4) + "/262144 1:40x24 2:56x32 dl=none");

    ASSERT_EQ(PrintNVBitmap(2, 0), 1) << VarnholtLastError();
    // 40 rows for the 32-row stored logo, so the padding rows must print blank. The test expects
    // selection 0 to give Bayer dots.
    expectSameDots(printedPage(), expectedDots(second, Dithering::Bayer), 40);

    // Logo 3 is undefined and gives -1, logo 0 and mode 7 are invalid arguments and give -2, and
    // after clearing, logo 1 is undefined again.
    EXPECT_EQ(PrintNVBitmap(3, 0), -1);
    EXPECT_EQ(PrintNVBitmap(0, 0), -2);
    EXPECT_EQ(PrintNVBitmap(1, 7), -2);
    EXPECT_EQ(ClearNVBitmaps(), 1);
    EXPECT_EQ(PrintNVBitmap(1, 0), -1);
    EXPECT_EQ(m_printer.control("images"), "ok nv=0 bytes=0/262144 dl=none");
}

TEST_F(ImagePrint, TheDownloadedLogoIsPrintedAndBoundedByThePrintersMemory)
{
    const std::string small = file("dl.bmp", photoBmp(64, 64));
    ASSERT_EQ(PrintDLBitmap(0), -1); // nothing downloaded yet
    ASSERT_EQ(DefineDLBitmap(small.c_str()), 1) << VarnholtLastError();
    EXPECT_EQ(m_printer.control("images"), "ok nv=0 bytes=0/262144 dl=64x64");
    ASSERT_EQ(PrintDLBitmap(0), 1);
    SelectDithering(0);
    // 70 rows for a 64-row logo, so the last 6 must be blank.
    expectSameDots(printedPage(), expectedDots(photoBmp(64, 64), Dithering::Bayer), 70);
    // 576 x 200 dots: 72 x 25 units of 8 dots, more than the 1536 the printer holds.
    const std::string big = file("dl-big.bmp", photoBmp(576, 200));
    EXPECT_EQ(DefineDLBitmap(big.c_str()), -2);
    // The rejected download leaves the earlier 64x64 logo in place.
    EXPECT_EQ(m_printer.control("images"), "ok nv=0 bytes=0/262144 dl=64x64");
}

TEST_F(ImagePrint, FilesAndArgumentsThatCannotBePrintedGiveTheirCodes)
{
    const std::string missing = m_config.dir() + "/none.bmp";
    fixtures::Bytes broken = photoBmp(20, 20);
    // Little-endian bytes at offset 18 form the width field of the 40-byte header.
    broken[18] = 0xFF; broken[19] = 0xFF; broken[20] = 0xFF; broken[21] = 0x7F; // width 2^31-1
    const std::string bad = file("broken.bmp", broken);
    const std::string tall = file("tall.bmp", photoBmp(10, 2000));
    const std::string ok = file("ok.bmp", photoBmp(10, 10));
    EXPECT_EQ(VerifyFileExist(ok.c_str()), 1);
    EXPECT_EQ(VerifyFileExist(missing.c_str()), 0);
    EXPECT_EQ(VerifyFileExist(m_config.dir().c_str()), 0); // a folder
    EXPECT_EQ(ImprimeBitmap(missing.c_str(), 0), -2);
    EXPECT_EQ(ImprimeBitmap(bad.c_str(), 0), -3);
    // Each of these calls gets an argument out of range and is rejected with -2 before anything is
    // printed.
    EXPECT_EQ(ImprimeBitmap(ok.c_str(), 2), -2);
    EXPECT_EQ(ImprimeBmpEspecial(ok.c_str(), 0, 100, 0), -2);
    EXPECT_EQ(ImprimeBmpEspecial(tall.c_str(), 100, 999, 0), -2); // 19980 dots long
    EXPECT_EQ(SelectDithering(2), -2);
    const char *withMissing[] = {ok.c_str(), missing.c_str()};
    EXPECT_EQ(DefineNVBitmap(2, withMissing, 6), -2);
    const char *withBroken[] = {ok.c_str(), bad.c_str()};
    EXPECT_EQ(DefineNVBitmap(2, withBroken, 6), -3);
    EXPECT_EQ(DefineNVBitmap(0, withBroken, 6), -2);
    // Eight pictures of 576 x 512 dots need 294912 bytes; the printer holds 262144.
    const std::string wide = file("wide.bmp", photoBmp(576, 512));
    std::vector<const char *> eight(8, wide.c_str());
    EXPECT_EQ(DefineNVBitmap(8, eight.data(), 6), -2);
    // None of the failed definitions leaves a logo stored.
    EXPECT_EQ(m_printer.control("images"), "ok nv=0 bytes=0/262144 dl=none");
}
