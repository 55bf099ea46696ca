// Mutated image files through the decoders' entry points: every result is a status, never a
// crash or a read out of bounds (run under the address sanitizer by the fuzz target).
#include "ImageFixtures.h"

#include "ImageDecode.h"
#include "ImageJobs.h"

#include <gtest/gtest.h>

#include <random>

using namespace varnholt::image;

// Mutates fixed seed files, decodes them at random reduced sizes and rasterizes them at random
// placements. Each result must be a known status with consistent output.
TEST(MutatedImages, EveryMutationEndsInAStatus)
{
    // The colour and palette callbacks must only give colours the palette BMP seeds hold, since
    // makeBmp throws for any other colour.
    auto grey = [](int x, int y) { return std::uint8_t((x * 7 + y * 13) & 0xFF); };
    auto colour = [](int x, int y) { return fixtures::Rgb{std::uint8_t(x * 9), std::uint8_t(y * 5), std::uint8_t(x ^ y)}; };
    std::vector<fixtures::Rgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({std::uint8_t(i * 16), std::uint8_t(i * 16), std::uint8_t(i * 16)});
    const std::vector<fixtures::Bytes> seeds = {
        fixtures::makeBmp({24, false, 40, false, {}, {}}, 13, 7, colour),
        fixtures::makeBmp({32, true, 108, true, {0xFF0000, 0xFF00, 0xFF}, {}}, 9, 5, colour),
        fixtures::makeBmp({16, false, 40, true, {0xF800, 0x07E0, 0x001F}, {}}, 9, 5, colour),
        fixtures::makeBmp({4, false, 40, false, {}, palette}, 11, 6, [&](int x, int) { return palette[std::size_t(x) % 16]; }),
        fixtures::makeBmp({1, true, 40, false, {}, {{0, 0, 0}, {255, 255, 255}}}, 17, 4,
                          [](int x, int y) { return (x + y) % 2 ? fixtures::Rgb{0, 0, 0} : fixtures::Rgb{255, 255, 255}; }),
        fixtures::makeJpegGrey(40, 24, grey),
        fixtures::makePngGrey(20, 12, grey),
    };
    // A fixed seed, so any failing round can be repeated.
    std::mt19937 rng(12345);
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        // The seeds are used in turn, each round starting from a fresh copy.
        fixtures::Bytes b = seeds[std::size_t(round) % seeds.size()];
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits && !b.empty(); ++e) {
            // Half of the edits land in the first 64 bytes, where the headers are, and the rest
            // land anywhere in the file.
            const std::size_t at = rng() % std::min<std::size_t>(b.size(), (rng() & 1) ? 64 : b.size());
            switch (rng() % 4) {
            case 0: b[at] = std::uint8_t(rng()); break;
            case 1: b[at] ^= std::uint8_t(1u << (rng() % 8)); break;
            // Truncation can empty the file, which ends the edits early.
            case 2: b.resize(at); break;
            default: b[at] = (rng() & 1) ? 0xFF : 0x00; break;
            }
        }
        GreyImage img;
        const DecodeStatus s = decode(b.data(), b.size(), img, int(rng() % 20), int(rng() % 20));
        if (s == DecodeStatus::Ok) {
            ++decoded;
            // A successful decode must fill exactly width times height pixels and stay within
            // kMaxPixels.
            ASSERT_EQ(img.pixels.size(), std::size_t(img.width) * std::size_t(img.height));
            ASSERT_LE(std::uint64_t(img.width) * std::uint64_t(img.height), kMaxPixels);
        } else {
            // A failed decode must leave no pixels behind.
            ASSERT_TRUE(img.pixels.empty());
        }
        MonoImage m;
        std::string why;
        const int r = rasterize(b, Placement{Placement::Kind::Percent, int(rng() % 360), 50, 150}, 384,
                                Dithering(rng() % 2), m, why);
        // Rasterizing must end in one of the three known codes, and a finished raster must fit the
        // 384-dot width.
        ASSERT_TRUE(r == kDone || r == kReadError || r == kInvalid);
        if (r == kDone) {
            ASSERT_LE(m.width, 384);
        }
    }
    // At least one mutated file must still decode, so the success checks above are actually
    // reached.
    EXPECT_GT(decoded, 0);
}
