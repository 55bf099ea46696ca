#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varnholt::image {

// A picture as grey levels, one byte per pixel, rows top to bottom: 0 black, 255 white.
struct GreyImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Limits every decoder keeps, whatever a file's header says:
// - an image file is read only when it is at most kMaxFileBytes long;
// - a decoded picture has at most kMaxPixels pixels and sides of at most kMaxSide, so no
//   decoder ever allocates more than kMaxPixels bytes for it (64 MiB);
// - every size a BMP header gives is checked against the file's length in 64-bit
//   arithmetic before anything is read or allocated.
constexpr std::uint64_t kMaxFileBytes = 64ull << 20;
constexpr std::uint64_t kMaxPixels = 64ull << 20;
constexpr int kMaxSide = 32767;

enum class Format { Unknown, Bmp, Jpeg, Png };

enum class DecodeStatus {
    Ok,
    Unsupported, // a format, depth or compression the decoders do not read
    Damaged,     // fields that contradict each other or the file's length, truncated data
    TooLarge,    // beyond the limits above
};

struct ImageHeader
{
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
};

Format formatOf(const std::uint8_t *data, std::size_t size);

// Reads the picture's format and size without decoding it.
DecodeStatus probe(const std::uint8_t *data, std::size_t size, ImageHeader &header, std::string *why = nullptr);

// Decodes BMP (1, 4, 8, 16, 24, 32 bits per pixel; bottom-up and top-down; bit fields),
// JPEG (TurboJPEG) and PNG (libpng) into grey levels (colour: 0.30 R + 0.59 G + 0.11 B;
// transparency over white paper). When minWidth/minHeight are given, a JPEG may come back
// decoded at a reduced scale (1/8 .. 7/8) that is still at least that large; other formats
// come back at full size.
DecodeStatus decode(const std::uint8_t *data, std::size_t size, GreyImage &out, int minWidth = 0, int minHeight = 0,
                    std::string *why = nullptr);

// PNG through libpng alone, without the quick road decode() takes first for common layouts:
// the tests compare the two roads on the same files.
DecodeStatus decodePngWithLibpng(const std::uint8_t *data, std::size_t size, GreyImage &out,
                                 std::string *why = nullptr);

} // namespace varnholt::image
