// The image decoders and raster steps: BMPs of every depth and layout made here, a JPEG and a
// PNG, a table of hostile headers, dithering against bits worked out by hand, and the
// packing of GS v 0 and of the column layout.
#include "ImageFixtures.h"

#include "ImageDecode.h"
#include "ImageJobs.h"
#include "Raster.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstring>

using namespace varnholt::image;
using fixtures::Bytes;
using fixtures::Rgb;

namespace {

// Rounded weights: red 0.30 × 255 = 76.5 → 77, green 0.59 × 255 = 150.45 → 150, blue 0.11 × 255 =
// 28.05 → 28.
const Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
// Grey levels of those colours (0.30 R + 0.59 G + 0.11 B).
constexpr int kRedGrey = 77, kGreenGrey = 150, kBlueGrey = 28;

// 5 x 3 (rows padded in every depth), no row equal to another, so a flipped image shows.
Rgb colourPattern(int x, int y)
{
    static const Rgb rows[3][5] = {
        {kBlack, kWhite, kRed, kGreen, kBlue},
        {kWhite, kWhite, kBlack, kBlue, kRed},
        {kGreen, kBlack, kBlack, kWhite, kWhite},
    };
    return rows[y][x];
}
// Any colour that is not black, white, red or green counts as blue, so this only suits the five
// pattern colours.
int greyOf(const Rgb &c)
{
    if (c == kBlack) return 0;
    if (c == kWhite) return 255;
    if (c == kRed) return kRedGrey;
    if (c == kGreen) return kGreenGrey;
    return kBlueGrey;
}
// Black where x + y is a multiple of 3: row 0 at columns 0 and 3, row 1 at 2, row 2 at 1 and 4.
// The rows differ, so the two-colour cases also catch a flipped image.
Rgb blackWhitePattern(int x, int y) { return (x + y) % 3 == 0 ? kBlack : kWhite; }

// As the table uses it, the spec lists bit depth, top-down flag, info header size, bit-fields
// flag, masks and palette. twoColours selects the black-and-white pattern, the only one a 1-bit
// palette can hold.
struct BmpCase
{
    const char *name;
    fixtures::BmpSpec spec;
    bool twoColours;
};

} // namespace

TEST(ImageDecode, BmpsOfEveryDepthAndLayoutGiveTheirPixels)
{
    const std::vector<Rgb> five = {kBlack, kWhite, kRed, kGreen, kBlue};
    // The 256-entry palette keeps the five real colours at indices 0–4 and fills the rest with a
    // grey the pattern never uses.
    std::vector<Rgb> full256(five);
    while (full256.size() < 256)
        full256.push_back(Rgb{9, 9, 9});
    // Header sizes 40, 12, 108 and 124 are the info, core, V4 and V5 headers the case names give.
    // The 1-bit top-down case lists white first, so a decoder taking the index for the colour
    // would invert the picture. The V4 masks put the channels in the upper three bytes of each
    // pixel.
    const BmpCase cases[] = {
        {"1 bit", {1, false, 40, false, {}, {kBlack, kWhite}}, true},
        {"1 bit top-down", {1, true, 40, false, {}, {kWhite, kBlack}}, true},
        {"4 bits", {4, false, 40, false, {}, five}, false},
        {"8 bits", {8, false, 40, false, {}, five}, false},
        {"8 bits, full palette, top-down", {8, true, 40, false, {}, full256}, false},
        {"16 bits 5-5-5", {16, false, 40, false, {}, {}}, false},
        {"16 bits 5-6-5 bit fields", {16, false, 40, true, {0xF800, 0x07E0, 0x001F}, {}}, false},
        {"24 bits", {24, false, 40, false, {}, {}}, false},
        {"24 bits top-down", {24, true, 40, false, {}, {}}, false},
        {"24 bits, core header", {24, false, 12, false, {}, {}}, false},
        {"32 bits", {32, false, 40, false, {}, {}}, false},
        {"32 bits bit fields, V4 header", {32, true, 108, true, {0x0000FF00, 0x00FF0000, 0xFF000000}, {}}, false},
        {"32 bits, V5 header", {32, false, 124, false, {}, {}}, false},
    };
    for (const BmpCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto pattern = c.twoColours ? blackWhitePattern : colourPattern;
        const Bytes file = fixtures::makeBmp(c.spec, 5, 3, pattern);
        GreyImage img;
        // Every layout must decode to the same 5 × 3 grey picture, checked pixel by pixel against
        // greyOf.
        ASSERT_EQ(decode(file.data(), file.size(), img), DecodeStatus::Ok);
        ASSERT_EQ(img.width, 5);
        ASSERT_EQ(img.height, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(img.at(x, y), greyOf(pattern(x, y))) << x << "," << y;
    }
}

TEST(ImageDecode, JpegDecodesAndShrinksWhileDecodingWhenTheTargetIsSmaller)
{
    // Left half black; right half white on top and 128 below. The tolerance of 6 allows for lossy
    // coding, and the sample points sit away from the edges.
    auto ramp = [](int x, int y) { return std::uint8_t(x < 32 ? 0 : (y < 16 ? 255 : 128)); };
    const Bytes file = fixtures::makeJpegGrey(64, 32, ramp);
    GreyImage full;
    ASSERT_EQ(decode(file.data(), file.size(), full), DecodeStatus::Ok);
    ASSERT_EQ(full.width, 64);
    ASSERT_EQ(full.height, 32);
    EXPECT_NEAR(full.at(4, 4), 0, 6);
    EXPECT_NEAR(full.at(60, 4), 255, 6);
    EXPECT_NEAR(full.at(60, 28), 128, 6);

    GreyImage quarter;
    // 16 × 8 is exactly a quarter of 64 × 32, and pixel (14, 7) still lies in the mid-grey
    // bottom-right part.
    ASSERT_EQ(decode(file.data(), file.size(), quarter, 16, 8), DecodeStatus::Ok);
    EXPECT_EQ(quarter.width, 16);
    EXPECT_EQ(quarter.height, 8);
    EXPECT_NEAR(quarter.at(14, 7), 128, 8);

    GreyImage wider; // never smaller than asked
    // 17 is more than a quarter of 64, so an exact quarter would fall short of the target.
    ASSERT_EQ(decode(file.data(), file.size(), wider, 17, 1), DecodeStatus::Ok);
    EXPECT_GE(wider.width, 17);
}

TEST(ImageDecode, PngGreyAndTransparencyOverWhitePaper)
{
    // Column 0 is black, column 1 grey 128, and column 2 black but fully transparent. Over white
    // paper, column 2 must come out 255, not 0.
    auto grey = [](int x, int) { return std::uint8_t(x == 0 ? 0 : x == 1 ? 128 : 0); };
    auto alpha = [](int x, int) { return std::uint8_t(x == 2 ? 0 : 255); };
    const Bytes file = fixtures::makePngGreyAlpha(3, 2, grey, alpha);
    GreyImage img;
    ASSERT_EQ(decode(file.data(), file.size(), img), DecodeStatus::Ok);
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    EXPECT_EQ(img.at(0, 1), 0);
    EXPECT_EQ(img.at(1, 1), 128);
    EXPECT_EQ(img.at(2, 0), 255); // transparent: paper
}

// decode() reads common PNG layouts on a quick road of its own (libdeflate, own unfiltering)
// and leaves the rest to libpng. Both roads must give the same grey levels for every layout,
// filter and chunk arrangement, and the stored values must be used as they are even when the
// file carries a gamma chunk.
TEST(ImageDecode, PngQuickRoadMatchesLibpngOnEveryLayout)
{
    using fixtures::PngSpec;
    // An RGB picture with all three channels changing, a grey one whose stored values are known
    // exactly, and the five-colour pattern tiled for the palette cases. Alpha varies with both
    // column and row.
    auto photo = [](int x, int y) { return Rgb{std::uint8_t(x * 7 + y * 3), std::uint8_t((x ^ y) * 5), std::uint8_t(255 - x * y)}; };
    auto greyPhoto = [](int x, int y) { const std::uint8_t v = std::uint8_t(x * 9 + y * y); return Rgb{v, v, v}; };
    auto fourColours = [](int x, int y) { return colourPattern(x % 5, y % 3); };
    auto alpha = [](int x, int y) { return std::uint8_t(x * 40 + y); };
    struct Case
    {
        const char *name;
        PngSpec spec;
        fixtures::PixelFn pixel;
        bool withAlpha;
    };
    // By the case names, the spec fields are colour type, bit depth, filter mask (0x08 none, 0x10
    // sub, 0x20 up, 0x40 average, 0x80 paeth, 0xF8 all), interlacing, IDAT chunk size, gamma
    // chunk, key colour or transparency, and text chunk.
    const Case table[] = {
        {"grey, no filter", {0, 8, 0x08}, greyPhoto, false},
        {"grey, sub", {0, 8, 0x10}, greyPhoto, false},
        {"grey, up", {0, 8, 0x20}, greyPhoto, false},
        {"grey, average", {0, 8, 0x40}, greyPhoto, false},
        {"grey, paeth", {0, 8, 0x80}, greyPhoto, false},
        {"grey, every filter, 64-byte IDATs, text", {0, 8, 0xF8, false, 64, false, false, true}, greyPhoto, false},
        {"RGB, paeth", {2, 8, 0x80}, photo, false},
        {"RGB, average, gamma chunk", {2, 8, 0x40, false, 8192, true}, photo, false},
        {"RGB, every filter", {2, 8, 0xF8}, photo, false},
        {"grey + alpha, sub", {4, 8, 0x10}, greyPhoto, true},
        {"RGBA, every filter, 100-byte IDATs", {6, 8, 0xF8, false, 100}, photo, true},
        // libpng's road:
        {"grey 16 bits", {0, 16, 0xF8}, greyPhoto, false},
        {"RGB interlaced", {2, 8, 0xF8, true}, photo, false},
        {"RGB with a key colour", {2, 8, 0xF8, false, 8192, false, true}, photo, false},
        {"palette, 4 bits", {3, 4, 0x08}, fourColours, false},
        {"palette with transparency", {3, 8, 0x08, false, 8192, false, true}, fourColours, false},
    };
    for (const Case &c : table) {
        SCOPED_TRACE(c.name);
        // Each file is 37 × 23, odd in both directions; alpha is attached only for the grey +
        // alpha and RGBA types.
        const Bytes file = fixtures::makePng(c.spec, 37, 23, c.pixel, c.withAlpha ? fixtures::AlphaFn(alpha) : nullptr);
        GreyImage quick, reference;
        std::string why;
        ASSERT_EQ(decode(file.data(), file.size(), quick, 0, 0, &why), DecodeStatus::Ok) << why;
        // The reference goes through libpng directly. The plain decode must give the same pixel
        // vector whatever filter, chunk split or extra chunk is used, and for 8-bit grey also the
        // exact stored values.
        ASSERT_EQ(decodePngWithLibpng(file.data(), file.size(), reference, &why), DecodeStatus::Ok) << why;
        ASSERT_EQ(quick.width, 37);
        ASSERT_EQ(quick.height, 23);
        EXPECT_EQ(quick.pixels, reference.pixels);
        if (c.spec.colourType == 0 && c.spec.depth == 8) { // grey: the stored values themselves
            for (int y = 0; y < 23; ++y)
                for (int x = 0; x < 37; ++x)
                    ASSERT_EQ(quick.at(x, y), greyPhoto(x, y)[0]) << x << "," << y;
        }
    }
    // Colour weights on the stored values, gamma chunk or not.
    const Bytes gamma = fixtures::makePng({2, 8, 0x80, false, 8192, true}, 5, 3, colourPattern);
    // libpng on the file with a gamma chunk must still give the plain colour weights of the stored
    // values, within 1.
    GreyImage g;
    ASSERT_EQ(decodePngWithLibpng(gamma.data(), gamma.size(), g), DecodeStatus::Ok);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_NEAR(g.at(x, y), greyOf(colourPattern(x, y)), 1) << x << "," << y;
}

// Damage the quick road finds (a bad CRC, a flipped byte in the compressed data) is reported
// as libpng words it, and nothing half-decoded comes back.
TEST(ImageDecode, DamagedPngGetsLibpngsVerdict)
{
    // 64 × 64 grey with every filter and 300-byte IDATs, so all three damage offsets fall inside
    // the first data chunk.
    const Bytes good = fixtures::makePng({0, 8, 0xF8, false, 300}, 64, 64, [](int x, int y) { const std::uint8_t v = std::uint8_t(x * y); return Rgb{v, v, v}; });
    // 8 signature bytes, then IHDR as 4 length + 4 type + 13 data + 4 CRC = 25 bytes, then the
    // next chunk's length and type. The memcmp confirms that chunk is IDAT.
    const std::size_t idat = 8 + 25 + 8; // first IDAT's data, after IHDR
    ASSERT_EQ(std::memcmp(good.data() + idat - 4, "IDAT", 4), 0);
    // The length is a 4-byte big-endian field at idat - 8. Only its low two bytes are read, which
    // is enough for 300-byte chunks.
    const std::size_t idatLength = std::size_t(good[idat - 6]) << 8 | good[idat - 5];
    // Two CRC settings times three offsets give six damaged files.
    for (bool fixCrc : {false, true})
    for (std::size_t at : {idat + 2, idat + 40, idat + 200}) {
        SCOPED_TRACE(fixCrc ? "CRC made to match" : "CRC left");
        Bytes bad = good;
        bad[at] ^= 0x5A;
        if (fixCrc) { // the damage then shows only in the zlib stream
            // The chunk CRC covers type and data, so it starts 4 bytes before idat and spans
            // idatLength + 4 bytes. It is written back big-endian right after the data.
            const std::uint32_t crc = libdeflate_crc32(0, bad.data() + idat - 4, idatLength + 4);
            for (int i = 0; i < 4; ++i)
                bad[idat + idatLength + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        }
        GreyImage img;
        std::string why;
        // Every damaged file must fail, leave the image empty and come with a reason.
        EXPECT_NE(decode(bad.data(), bad.size(), img, 0, 0, &why), DecodeStatus::Ok) << at;
        EXPECT_TRUE(img.pixels.empty());
        EXPECT_FALSE(why.empty());
    }
}

namespace {

Bytes validBmp24() { return fixtures::makeBmp({24, false, 40, false, {}, {}}, 5, 3, colourPattern); }
Bytes validBmp8() { return fixtures::makeBmp({8, false, 40, false, {}, {kBlack, kWhite, kRed, kGreen, kBlue}}, 5, 3, colourPattern); }

// Little-endian, the byte order of BMP header fields.
void set32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
// The 16-bit counterpart, for the planes and bit-count fields.
void set16(Bytes &b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

struct Hostile
{
    const char *name;
    std::function<Bytes()> make;
    DecodeStatus status;
};

} // namespace

TEST(ImageDecode, HostileHeadersAreRefusedWithTheirCode)
{
    // Patched BMP header offsets: 10 pixel data offset, 14 info header size, 18 width, 22 height,
    // 26 planes, 28 bit count, 30 compression, 46 palette colour count. 8000 × 8000 must come back
    // Damaged, not TooLarge as 30000 × 30000 does, so the size limit lies between them.
    const Hostile table[] = {
        {"width 2^31-1", [] { Bytes b = validBmp24(); set32(b, 18, 0x7FFFFFFF); return b; }, DecodeStatus::TooLarge},
        {"height -2^31", [] { Bytes b = validBmp24(); set32(b, 22, 0x80000000); return b; }, DecodeStatus::TooLarge},
        {"30000 x 30000", [] { Bytes b = validBmp24(); set32(b, 18, 30000); set32(b, 22, 30000); return b; }, DecodeStatus::TooLarge},
        {"8000 x 8000, short file", [] { Bytes b = validBmp24(); set32(b, 18, 8000); set32(b, 22, 8000); return b; }, DecodeStatus::Damaged},
        {"width 0", [] { Bytes b = validBmp24(); set32(b, 18, 0); return b; }, DecodeStatus::Damaged},
        {"negative width", [] { Bytes b = validBmp24(); set32(b, 18, 0xFFFFFFFB); return b; }, DecodeStatus::Damaged},
        {"pixel offset past the end", [] { Bytes b = validBmp24(); set32(b, 10, 0xFFFFFFF0); return b; }, DecodeStatus::Damaged},
        {"pixel offset inside the header", [] { Bytes b = validBmp24(); set32(b, 10, 20); return b; }, DecodeStatus::Damaged},
        {"pixel data cut short", [] { Bytes b = validBmp24(); b.resize(b.size() - 1); return b; }, DecodeStatus::Damaged},
        {"header size past the end", [] { Bytes b = validBmp24(); set32(b, 14, 0xFFFFFFF0); return b; }, DecodeStatus::Unsupported},
        {"OS/2 header size 64", [] { Bytes b = validBmp24(); set32(b, 14, 64); return b; }, DecodeStatus::Unsupported},
        {"palette count 1000 for 8 bits", [] { Bytes b = validBmp8(); set32(b, 46, 1000); return b; }, DecodeStatus::Damaged},
        {"palette count 2^32-1", [] { Bytes b = validBmp8(); set32(b, 46, 0xFFFFFFFF); return b; }, DecodeStatus::Damaged},
        {"palette past the end", [] { Bytes b = validBmp8(); set32(b, 46, 256); return b; }, DecodeStatus::Damaged},
        {"bit count 7", [] { Bytes b = validBmp24(); set16(b, 28, 7); return b; }, DecodeStatus::Unsupported},
        {"bit count 0", [] { Bytes b = validBmp24(); set16(b, 28, 0); return b; }, DecodeStatus::Unsupported},
        {"bit count 64", [] { Bytes b = validBmp24(); set16(b, 28, 64); return b; }, DecodeStatus::Unsupported},
        {"two planes", [] { Bytes b = validBmp24(); set16(b, 26, 2); return b; }, DecodeStatus::Damaged},
        {"RLE8 compression", [] { Bytes b = validBmp8(); set32(b, 30, 1); return b; }, DecodeStatus::Unsupported},
        {"JPEG inside", [] { Bytes b = validBmp24(); set32(b, 30, 4); return b; }, DecodeStatus::Unsupported},
        {"bit fields on 24 bits", [] { Bytes b = validBmp24(); set32(b, 30, 3); return b; }, DecodeStatus::Damaged},
        {"only the file header", [] { Bytes b = validBmp24(); b.resize(14); return b; }, DecodeStatus::Damaged},
        {"JPEG cut short", [] { Bytes b = fixtures::makeJpegGrey(64, 64, [](int x, int y) { return std::uint8_t(x ^ y); }); b.resize(b.size() / 2); return b; }, DecodeStatus::Damaged},
        {"JPEG header only", [] { return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00}; }, DecodeStatus::Damaged},
        {"PNG cut short", [] { Bytes b = fixtures::makePngGrey(64, 64, [](int x, int y) { return std::uint8_t(x * y); }); b.resize(b.size() - 20); return b; }, DecodeStatus::Damaged},
        {"PNG 100000 x 100000", [] { Bytes b = fixtures::makePngGrey(4, 4, [](int, int) { return std::uint8_t(0); });
             // Bytes 16–23 are IHDR's width and height, after the 8-byte signature and the chunk's
             // 4-byte length and type.
             const std::uint8_t huge[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0}; std::memcpy(b.data() + 16, huge, 8); return b; }, DecodeStatus::Damaged},
        {"text file", [] { const char t[] = "hello, not an image"; return Bytes(t, t + sizeof t); }, DecodeStatus::Unsupported},
        {"empty", [] { return Bytes{}; }, DecodeStatus::Damaged},
    };
    for (const Hostile &h : table) {
        SCOPED_TRACE(h.name);
        const Bytes file = h.make();
        GreyImage img;
        std::string why;
        EXPECT_EQ(decode(file.data(), file.size(), img, 0, 0, &why), h.status) << why;
        EXPECT_TRUE(img.pixels.empty());
        MonoImage mono;
        // Whatever the decoder's own code, rasterize must turn each of these files down with
        // kReadError.
        EXPECT_EQ(rasterize(file, Placement{}, 576, Dithering::Bayer, mono, why), kReadError);
    }
}

TEST(Raster, BayerOfAnEvenGreyFollowsTheMatrix)
{
    // Grey 128 against thresholds 4 m + 2: row 0 (m = 0 32 8 40 2 34 10 42) inks where the
    // threshold exceeds 128, i.e. columns 1 3 5 7; row 1 (48 16 56 24 ...) columns 0 2 4 6.
    GreyImage g{8, 2, std::vector<std::uint8_t>(16, 128)};
    const MonoImage m = dither(g, Dithering::Bayer);
    ASSERT_EQ(m.bytesPerRow, 1);
    EXPECT_EQ(m.bits, (std::vector<std::uint8_t>{0x55, 0xAA}));
    // Black and white stay as they are.
    GreyImage bw{10, 1, {0, 255, 0, 255, 0, 255, 0, 255, 0, 255}};
    // Ten dots need two bytes per row. Black at columns 0, 2, 4, 6 and 8 gives 0xAA and 0x80.
    EXPECT_EQ(dither(bw, Dithering::Bayer).bits, (std::vector<std::uint8_t>{0xAA, 0x80}));
}

TEST(Raster, FloydSteinbergOfAKnownImageGivesTheWorkedBits)
{
    // Grey 100 everywhere, 4 x 2. Errors times 16, carried parts rounded down:
    // row 0: 100 ink (e 100); 100+700/16=143 white (e -112); 100-784/16=51 ink (e 51);
    //        100+357/16=122 ink (e 122)                                  -> 1011 = B0
    // row 1 (carried 164, -307, 509, 661): 100+10=110 ink (e 110); 100+(463>>4)=128 white
    //        (e -127); 100+(-380>>4)=76 ink (e 76); 100+(1193>>4)=174 white -> 1010 = A0
    GreyImage g{4, 2, std::vector<std::uint8_t>(8, 100)};
    EXPECT_EQ(dither(g, Dithering::FloydSteinberg).bits, (std::vector<std::uint8_t>{0xB0, 0xA0}));
    // Overall darkness follows the stored grey: 25% grey gives about a quarter of the dots.
    GreyImage big{64, 64, std::vector<std::uint8_t>(64 * 64, 191)};
    for (Dithering d : {Dithering::Bayer, Dithering::FloydSteinberg}) {
        int dots = 0;
        for (std::uint8_t b : dither(big, d).bits)
            dots += __builtin_popcount(b);
        EXPECT_NEAR(dots / 4096.0, 64.0 / 255, 0.02);
    }
}

// The dithering runs two rows side by side; the bits must be those of the plain row-by-row
// error diffusion for every size, odd heights and widths of one or two dots included.
TEST(Raster, FloydSteinbergRowPairsMatchRowByRow)
{
    // Reference diffusion: errors stay multiplied by 16 and go 7 to the right, 3 below-left, 5
    // below and 1 below-right. cur and next are shifted by one slot with a spare at each end, so x
    // - 1 and x + 1 never leave the vector. A dot is inked below 128; its error is its value, or
    // value - 255 when left white.
    auto rowByRow = [](const GreyImage &g) {
        const int w = g.width, bpr = (w + 7) / 8;
        std::vector<std::uint8_t> bits(std::size_t(bpr) * std::size_t(g.height), 0);
        std::vector<int> cur(std::size_t(w) + 2, 0), next(std::size_t(w) + 2, 0);
        for (int y = 0; y < g.height; ++y) {
            std::fill(next.begin(), next.end(), 0);
            int right = 0;
            for (int x = 0; x < w; ++x) {
                // The incoming sum is shifted right by 4, so negative sums round down, as in the
                // worked example of the previous test.
                const int v = g.at(x, y) + ((cur[std::size_t(x) + 1] + right) >> 4);
                const bool ink = v < 128;
                const int e = ink ? v : v - 255;
                right = 7 * e;
                next[std::size_t(x)] += 3 * e;
                next[std::size_t(x) + 1] += 5 * e;
                next[std::size_t(x) + 2] += e;
                if (ink)
                    bits[std::size_t(y) * std::size_t(bpr) + std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            }
            // The filled next row becomes cur for the following row.
            std::swap(cur, next);
        }
        return bits;
    };
    // Sizes include one-dot widths and heights, odd heights that leave a single last row after the
    // pairs, and a full 576-dot line.
    for (const auto &[w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1, 6}, {2, 3}, {3, 2}, {7, 7}, {37, 23}, {576, 9}}) {
        GreyImage g{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h))};
        for (std::size_t i = 0; i < g.pixels.size(); ++i)
            g.pixels[i] = std::uint8_t((i * 2654435761u) >> 13);
        EXPECT_EQ(dither(g, Dithering::FloydSteinberg).bits, rowByRow(g)) << w << " x " << h;
    }
}

TEST(Raster, ScaleAveragesDownAndInterpolatesUp)
{
    // Halving the width averages each pair: (0, 0) → 0 and (255, 255) → 255.
    GreyImage row{4, 1, {0, 0, 255, 255}};
    EXPECT_EQ(scale(row, 2, 1).pixels, (std::vector<std::uint8_t>{0, 255}));
    // The first output covers pixel 0 and half of pixel 1: (0 + 0.5 × 255) / 1.5 = 85. The second
    // mirrors it.
    GreyImage three{3, 1, {0, 255, 0}};
    EXPECT_EQ(scale(three, 2, 1).pixels, (std::vector<std::uint8_t>{85, 85})); // 1.5 pixels each
    GreyImage two{2, 1, {0, 255}};
    // The expected values match samples at source positions -0.25, 0.25, 0.75 and 1.25, clamped to
    // the ends: 0, 63.75 → 64, 191.25 → 191, 255. The column case checks the same in height.
    EXPECT_EQ(scale(two, 4, 1).pixels, (std::vector<std::uint8_t>{0, 64, 191, 255}));
    GreyImage column{1, 2, {0, 255}};
    EXPECT_EQ(scale(column, 1, 4).pixels, (std::vector<std::uint8_t>{0, 64, 191, 255}));
}

TEST(Raster, RotationIsExactForRightAnglesAndBoundedOtherwise)
{
    // Rotating by 90 turns the 3 × 2 picture into 2 × 3 with rows 4 1, 5 2, 6 3, i.e. clockwise;
    // -90 goes the other way.
    GreyImage g{3, 2, {1, 2, 3, 4, 5, 6}};
    const GreyImage r90 = rotate(g, 90);
    EXPECT_EQ(r90.width, 2);
    EXPECT_EQ(r90.pixels, (std::vector<std::uint8_t>{4, 1, 5, 2, 6, 3}));
    EXPECT_EQ(rotate(g, 180).pixels, (std::vector<std::uint8_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(rotate(g, -90).pixels, (std::vector<std::uint8_t>{3, 6, 2, 5, 1, 4}));
    // 450 degrees must give the same pixels as 90.
    EXPECT_EQ(rotate(g, 450).pixels, r90.pixels);
    GreyImage black{20, 10, std::vector<std::uint8_t>(200, 0)};
    // The 45° bounding box is (20 + 10) × cos 45° ≈ 21.2 each way, rounded up to 22. The corners
    // outside the picture are paper.
    const GreyImage r45 = rotate(black, 45);
    EXPECT_EQ(r45.width, 22);
    EXPECT_EQ(r45.height, 22);
    EXPECT_EQ(r45.at(0, 0), 255);     // corner: paper
    EXPECT_EQ(r45.at(11, 11), 0);     // centre: the picture
}

TEST(Raster, PackingForRasterAndColumnCommands)
{
    MonoImage m;
    m.width = 10;
    m.height = 3;
    m.bytesPerRow = 2;
    // 10 × 3 dots with 2 bytes per row: row 0 inks columns 0 and 9, row 1 is empty, and row 2 inks
    // columns 0 to 9.
    m.bits = {0x80, 0x40, 0x00, 0x00, 0xFF, 0xC0};
    std::vector<std::uint8_t> out;
    // The band of rows 1 and 2 is the four command bytes, then width in bytes and row count as
    // little-endian pairs (2, 2), then those rows' 4 bytes.
    appendRasterBand(out, m, 1, 2);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xC0}));
    int x = 0, y = 0;
    // 16 bytes = 2 × 8 columns × 1 byte, consistent with x counting groups of eight columns (10
    // padded to 16) and y counting bytes per column. Rows fill each column byte from the high bit
    // down.
    const std::vector<std::uint8_t> cols = columnData(m, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    ASSERT_EQ(cols.size(), 16u);
    EXPECT_EQ(cols[0], 0xA0);  // column 0: rows 0 and 2
    EXPECT_EQ(cols[1], 0x20);  // column 1: row 2
    EXPECT_EQ(cols[9], 0xA0);  // column 9: rows 0 and 2
    EXPECT_EQ(cols[10], 0x00); // padding
}

TEST(Raster, PlacementKeepsThePictureOnThePaper)
{
    // The rasterize calls show Placement as kind, rotation in degrees, width percent and height
    // percent. FitWidth gives 10 × 5.76 = 57.6 → 58 rows. 999 % × 200 % is cut to 576 wide with 20
    // × 576 / 999 ≈ 11.5 → 12 rows. Natural at 90° turns the 100 × 10 picture into 10 × 100.
    const Bytes wide = fixtures::makeBmp({24, false, 40, false, {}, {}}, 100, 10, [](int, int) { return kBlack; });
    MonoImage m;
    std::string why;
    ASSERT_EQ(rasterize(wide, Placement{}, 576, Dithering::Bayer, m, why), kDone);
    EXPECT_EQ(m.width, 100); // not enlarged
    ASSERT_EQ(rasterize(wide, {Placement::Kind::FitWidth, 0, 100, 100}, 576, Dithering::Bayer, m, why), kDone);
    EXPECT_EQ(m.width, 576);
    EXPECT_EQ(m.height, 58);
    ASSERT_EQ(rasterize(wide, {Placement::Kind::Percent, 0, 999, 200}, 576, Dithering::Bayer, m, why), kDone);
    EXPECT_EQ(m.width, 576); // 999 % reduced to the paper, proportions kept
    EXPECT_EQ(m.height, 12);
    ASSERT_EQ(rasterize(wide, {Placement::Kind::Natural, 90, 100, 100}, 576, Dithering::Bayer, m, why), kDone);
    EXPECT_EQ(m.width, 10);
    EXPECT_EQ(m.height, 100);
    // At 999 % height the 2000-row picture would need 19980 rows and is refused; a 0 % width is
    // refused as well.
    const Bytes tall = fixtures::makeBmp({24, false, 40, false, {}, {}}, 10, 2000, [](int, int) { return kWhite; });
    EXPECT_EQ(rasterize(tall, {Placement::Kind::Percent, 0, 100, 999}, 576, Dithering::Bayer, m, why), kInvalid);
    EXPECT_EQ(rasterize(tall, {Placement::Kind::Percent, 0, 0, 100}, 576, Dithering::Bayer, m, why), kInvalid);
}
