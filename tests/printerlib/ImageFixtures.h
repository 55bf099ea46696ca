#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Image files made in the tests: BMPs of every depth and layout, JPEG (TurboJPEG) and PNG
// (libpng), from a function giving each pixel's colour.
namespace fixtures {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<std::uint8_t, 3>;
using PixelFn = std::function<Rgb(int x, int y)>;

struct BmpSpec
{
    int bits = 24;
    bool topDown = false;
    int headerSize = 40;            // 12, 40, 108 or 124
    bool bitfields = false;         // BI_BITFIELDS with `masks` (16 and 32 bits)
    std::array<std::uint32_t, 3> masks{};
    std::vector<Rgb> palette;       // 1, 4, 8 bits
};

Bytes makeBmp(const BmpSpec &spec, int w, int h, const PixelFn &pixel);
Bytes makeJpegGrey(int w, int h, const std::function<std::uint8_t(int, int)> &grey, int quality = 95);
// Grey and alpha: `alpha` 0 = transparent.
Bytes makePngGreyAlpha(int w, int h, const std::function<std::uint8_t(int, int)> &grey,
                       const std::function<std::uint8_t(int, int)> &alpha);
Bytes makePngGrey(int w, int h, const std::function<std::uint8_t(int, int)> &grey);

// Any PNG layout libpng writes: colour type and depth as in the IHDR chunk, one filter for
// every row (a libpng PNG_FILTER_* flag), Adam7 or not, the image data in IDAT chunks of at
// most `idatBytes`, and optional gAMA / tRNS / tEXt chunks.
struct PngSpec
{
    int colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int depth = 8;
    int filter = 0x08; // PNG_FILTER_NONE
    bool interlaced = false;
    std::size_t idatBytes = 8192;
    bool gamma = false;
    bool trns = false;
    bool text = false;
};
using AlphaFn = std::function<std::uint8_t(int x, int y)>;
Bytes makePng(const PngSpec &spec, int w, int h, const PixelFn &pixel, const AlphaFn &alpha = nullptr);

void writeFile(const std::string &path, const Bytes &bytes);

} // namespace fixtures
