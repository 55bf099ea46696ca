#pragma once

#include "ImageDecode.h"

#include <cstdint>
#include <vector>

namespace varnholt::image {

// A 1-bit picture as the printer takes it: rows top to bottom, each `bytesPerRow` bytes,
// the leftmost dot in the most significant bit, 1 = a printed (black) dot.
struct MonoImage
{
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<std::uint8_t> bits;

    bool dot(int x, int y) const
    {
        return (bits[std::size_t(y) * std::size_t(bytesPerRow) + std::size_t(x >> 3)] >> (7 - (x & 7))) & 1;
    }
};

enum class Dithering { Bayer = 0, FloydSteinberg = 1 };

// Scales to exactly w x h: each axis shrinks by area averaging (every source pixel counts by
// the part of it a target pixel covers) and grows by linear interpolation between pixel centres.
GreyImage scale(const GreyImage &in, int w, int h);

// Rotates clockwise by `degrees` (any integer). Multiples of 90 move pixels exactly; other
// angles sample with bilinear interpolation into the bounding box of the turned picture,
// with white paper around it.
GreyImage rotate(const GreyImage &in, int degrees);
// The size `rotate` gives a w x h picture.
void rotatedSize(int w, int h, int degrees, int &rw, int &rh);

// Dithers the stored grey values straight to dots (no gamma step, so the print's overall
// darkness matches the picture on screen). Bayer: ordered, 8 x 8 matrix, a dot where the grey
// level is below 4 m + 2 (m the matrix entry, 0..63). Floyd-Steinberg: threshold 128, the
// error (level minus 0 or 255) carried 7/16 right, 3/16 down-left, 5/16 down, 1/16
// down-right, rows left to right; the carried error of a pixel is the sum of its weighted
// parts divided by 16, rounded down.
MonoImage dither(const GreyImage &in, Dithering method);

// GS v 0: 1D 76 30 m xL xH yL yH and `rows` rows from `firstRow`.
void appendRasterBand(std::vector<std::uint8_t> &out, const MonoImage &img, int firstRow, int rows, int mode = 0);

// The column layout of FS q and GS *: the picture padded with white to multiples of 8 in
// both directions, x = width / 8 and y = height / 8; then for each dot column, left to right,
// y bytes from the top, the top dot of each byte in its most significant bit.
std::vector<std::uint8_t> columnData(const MonoImage &img, int &xUnits, int &yUnits);

} // namespace varnholt::image
