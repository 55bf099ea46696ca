/*
 * Turns grey pictures into printer bit data: separable fixed-point resampling in scale, rotation
 * by any angle with white filled in around it, then dithering into packed 1-bit rows by an ordered
 * Bayer matrix or Floyd-Steinberg error diffusion. The resulting MonoImage is emitted either as GS
 * v 0 raster bands in row order or as column-major data in 8-dot units. Neither step keeps any
 * state between calls.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnholt::image {

namespace {

// Resampling weights along one axis, in 1/4096ths: target index i takes the source samples
// from first[i] on with weights w[offset[i] .. offset[i+1]).
struct Axis
{
    std::vector<int> first;
    std::vector<int> offset;
    std::vector<std::int32_t> weight;
};

// Weights are fixed point with 12 fraction bits; the weights of each target pixel sum to exactly
// kOne.
constexpr int kOne = 4096;

// Builds one weight list per target pixel. For example, shrinking from=4 to to=2 gives target 0
// the samples 0 and 1 at 2048 each. Growing from=2 to to=4 gives target 0 a centre of -0.25,
// clamped to source 0 with weight 4096. Target 1 gets a centre of 0.25, which is sample 0 at 3072
// and sample 1 at 1024.
Axis axisWeights(int from, int to)
{
    Axis a;
    a.first.resize(std::size_t(to));
    a.offset.resize(std::size_t(to) + 1);
    std::vector<double> ws;
    for (int i = 0; i < to; ++i) {
        ws.clear();
        int start = 0;
        if (to < from) {
            // Area averaging: target pixel i covers [i*from/to, (i+1)*from/to) of the source.
            const double lo = double(i) * from / to;
            const double hi = double(i + 1) * from / to;
            start = int(std::floor(lo));
            // Samples that the span covers only partly get a fractional weight equal to the part
            // of them inside [lo, hi).
            for (int s = start; s < from && s < hi; ++s)
                ws.push_back(std::min<double>(s + 1, hi) - std::max<double>(s, lo));
        } else {
            // Linear interpolation between source pixel centres, edges held.
            const double c = (i + 0.5) * from / to - 0.5;
            int s0 = int(std::floor(c));
            double f = c - s0;
            if (s0 < 0) { s0 = 0; f = 0; }
            if (s0 >= from - 1) { s0 = from - 1; f = 0; }
            start = s0;
            ws.push_back(1 - f);
            if (f > 0)
                ws.push_back(f);
        }
        double sum = 0;
        for (double w : ws)
            sum += w;
        a.first[std::size_t(i)] = start;
        a.offset[std::size_t(i)] = int(a.weight.size());
        int given = 0;
        for (std::size_t k = 0; k < ws.size(); ++k) {
            // The last weight takes whatever is left, so rounding never makes the sum differ from
            // kOne.
            int w = k + 1 == ws.size() ? kOne - given : int(std::lround(ws[k] / sum * kOne));
            given += w;
            a.weight.push_back(w);
        }
    }
    a.offset[std::size_t(to)] = int(a.weight.size());
    return a;
}

} // namespace

GreyImage scale(const GreyImage &in, int w, int h)
{
    // An unchanged size returns the input as is, without resampling.
    if (w == in.width && h == in.height)
        return in;
    const Axis ax = axisWeights(in.width, w);
    const Axis ay = axisWeights(in.height, h);
    // Horizontal pass into 16-bit (8 fraction bits kept), then vertical.
    std::vector<std::uint16_t> mid(std::size_t(w) * std::size_t(in.height));
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t *src = in.pixels.data() + std::size_t(y) * std::size_t(in.width);
        std::uint16_t *dst = mid.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *s = src + ax.first[std::size_t(x)];
            std::int64_t acc = 0;
            for (int k = ax.offset[std::size_t(x)], j = 0; k < ax.offset[std::size_t(x) + 1]; ++k, ++j)
                acc += std::int64_t(s[j]) * ax.weight[std::size_t(k)];
            // acc is a sum of pixel values times weights, which comes to value * 4096; adding 8
            // and shifting by 4 rounds it to value * 256.
            dst[x] = std::uint16_t((acc + 8) >> 4); // value * 256
        }
    }
    GreyImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize(std::size_t(w) * std::size_t(h));
    std::vector<std::int64_t> acc(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = ay.offset[std::size_t(y)], j = 0; k < ay.offset[std::size_t(y) + 1]; ++k, ++j) {
            const std::int32_t wt = ay.weight[std::size_t(k)];
            const std::uint16_t *row = mid.data() + std::size_t(ay.first[std::size_t(y)] + j) * std::size_t(w);
            for (int x = 0; x < w; ++x)
                acc[std::size_t(x)] += std::int64_t(row[x]) * wt;
        }
        std::uint8_t *o = out.pixels.data() + std::size_t(y) * std::size_t(w);
        for (int x = 0; x < w; ++x)
            o[x] = std::uint8_t(std::clamp<std::int64_t>((acc[std::size_t(x)] + (std::int64_t(kOne) << 7)) >> 20, 0, 255));
    }
    return out;
}

void rotatedSize(int w, int h, int degrees, int &rw, int &rh)
{
    // Any angle is brought into 0..359, so -90 acts as 270.
    const int d = ((degrees % 360) + 360) % 360;
    if (d % 180 == 0) {
        rw = w;
        rh = h;
    } else if (d % 90 == 0) {
        rw = h;
        rh = w;
    } else {
        const double a = d * std::numbers::pi / 180;
        const double c = std::abs(std::cos(a));
        const double s = std::abs(std::sin(a));
        // The small subtraction stops floating error from pushing an exact integer up by one. A
        // 100 x 100 image at 45 degrees becomes 142 x 142 (141.42 rounded up).
        rw = std::max(1, int(std::ceil(w * c + h * s - 1e-9)));
        rh = std::max(1, int(std::ceil(w * s + h * c - 1e-9)));
    }
}

GreyImage rotate(const GreyImage &in, int degrees)
{
    const int d = ((degrees % 360) + 360) % 360;
    if (d == 0)
        return in;
    GreyImage out;
    rotatedSize(in.width, in.height, d, out.width, out.height);
    // Output pixels that no source pixel reaches stay 255, that is white.
    out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), 255);
    const int W = in.width;
    const int H = in.height;
    if (d % 90 == 0) {
        for (int y = 0; y < out.height; ++y) {
            std::uint8_t *o = out.pixels.data() + std::size_t(y) * std::size_t(out.width);
            for (int x = 0; x < out.width; ++x) {
                int sx = x, sy = y;
                // At 90 degrees the output pixel (x, y) comes from source (y, H-1-x), so the
                // source's bottom-left corner lands at the top-left: a clockwise quarter turn.
                if (d == 90) { sx = y; sy = H - 1 - x; }
                else if (d == 180) { sx = W - 1 - x; sy = H - 1 - y; }
                else { sx = W - 1 - y; sy = x; }
                o[x] = in.at(sx, sy);
            }
        }
        return out;
    }
    const double a = d * std::numbers::pi / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double icx = W / 2.0, icy = H / 2.0;
    const double ocx = out.width / 2.0, ocy = out.height / 2.0;
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t *o = out.pixels.data() + std::size_t(y) * std::size_t(out.width);
        for (int x = 0; x < out.width; ++x) {
            // Inverse of a clockwise turn (y grows downwards).
            const double dx = x + 0.5 - ocx, dy = y + 0.5 - ocy;
            // Maps the output pixel's offset from the output centre back through the inverse turn
            // to a source position, in pixel-centre coordinates.
            const double sx = c * dx + s * dy + icx - 0.5;
            const double sy = -s * dx + c * dy + icy - 0.5;
            // Positions more than half a pixel outside the source keep the white background.
            if (sx < -0.5 || sy < -0.5 || sx > W - 0.5 || sy > H - 0.5)
                continue;
            const int x0 = std::clamp(int(std::floor(sx)), 0, W - 1);
            const int y0 = std::clamp(int(std::floor(sy)), 0, H - 1);
            const int x1 = std::min(x0 + 1, W - 1);
            const int y1 = std::min(y0 + 1, H - 1);
            const double fx = std::clamp(sx - x0, 0.0, 1.0), fy = std::clamp(sy - y0, 0.0, 1.0);
            const double top = in.at(x0, y0) * (1 - fx) + in.at(x1, y0) * fx;
            const double bottom = in.at(x0, y1) * (1 - fx) + in.at(x1, y1) * fx;
            o[x] = std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
        }
    }
    return out;
}

namespace {

// Threshold ranks 0..63 over an 8 x 8 tile; the row used is picked by y & 7 and the column by x &
// 7.
constexpr std::uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// Sets a bit, meaning ink, where the pixel is darker than its threshold rank * 4 + 2, which runs
// from 2 to 254. Whole bytes are packed 8 pixels at a time and the tail is packed MSB first. For
// example, width 20 gives two full bytes and 4 tail bits in the high end of o[2].
void ditherBayer(const GreyImage &in, MonoImage &out)
{
    const int full = in.width / 8;
    for (int y = 0; y < in.height; ++y) {
        std::uint8_t t[8];
        for (int i = 0; i < 8; ++i)
            t[i] = std::uint8_t(kBayer[y & 7][i] * 4 + 2);
        const std::uint8_t *p = in.pixels.data() + std::size_t(y) * std::size_t(in.width);
        std::uint8_t *o = out.bits.data() + std::size_t(y) * std::size_t(out.bytesPerRow);
        for (int b = 0; b < full; ++b, p += 8) {
            o[b] = std::uint8_t((p[0] < t[0]) << 7 | (p[1] < t[1]) << 6 | (p[2] < t[2]) << 5 | (p[3] < t[3]) << 4
                                | (p[4] < t[4]) << 3 | (p[5] < t[5]) << 2 | (p[6] < t[6]) << 1 | (p[7] < t[7]));
        }
        std::uint8_t last = 0;
        for (int x = full * 8; x < in.width; ++x, ++p)
            last |= std::uint8_t((*p < t[x & 7]) << (7 - (x & 7)));
        if (full * 8 < in.width)
            o[full] = last;
    }
}

// One row of Floyd-Steinberg: the error spread (times 16, carried parts rounded down) and the
// 1-bit packing, MSB first.
struct FloydRow
{
    const std::uint8_t *pixels;
    const std::int32_t *cur; // errors carried into this row
    std::int32_t *next;      // errors for the row below
    std::uint8_t *bits;
    std::int32_t right = 0;  // 7/16 share carried to the next pixel
    unsigned acc = 0;

    inline void pixel(int x)
    {
        // Errors are kept times 16, so the shift divides the carried error by 16, rounding down
        // for negative values too.
        const std::int32_t v = std::int32_t(pixels[x]) + ((cur[x] + right) >> 4);
        const bool ink = v < 128;
        // Ink outputs 0 and white outputs 255, so the error is the difference between the value
        // and what was printed.
        const std::int32_t e = ink ? v : v - 255;
        right = 7 * e;
        // At x = 0 this writes the spare entry at index -1, and at x = w-1, next[x+1] writes the
        // spare at index w.
        next[x - 1] += 3 * e;
        next[x] += 5 * e;
        next[x + 1] = e; // first write of this entry for the next row
        acc = (acc << 1) | unsigned(ink);
        if ((x & 7) == 7) {
            bits[x >> 3] = std::uint8_t(acc);
            acc = 0;
        }
    }

    // A partial last byte is shifted so its pixels sit in the high bits, in the same MSB-first
    // order as full bytes.
    void finish(int w)
    {
        if (w & 7)
            bits[w >> 3] = std::uint8_t(acc << (8 - (w & 7)));
    }
};

// Each pixel waits for the error of the one before it, so one row is a single chain of
// dependent steps. Two rows go side by side, the lower one two pixels behind (by then every
// error it takes from the upper row is final): the two chains overlap in the processor and
// the bits are exactly those of one row after the other.
void ditherFloyd(const GreyImage &in, MonoImage &out)
{
    const int w = in.width;
    // Three rows of errors, one spare entry at each end.
    std::vector<std::int32_t> bufA(std::size_t(w) + 2, 0), bufB(std::size_t(w) + 2, 0), bufC(std::size_t(w) + 2, 0);
    std::int32_t *cur = bufA.data() + 1;
    std::int32_t *mid = bufB.data() + 1;
    std::int32_t *next = bufC.data() + 1;
    auto row = [&](int y, const std::int32_t *from, std::int32_t *to) {
        // pixel(0) adds into entries -1 and 0 before anything assigns them, so they must start at
        // zero. Every later entry is first assigned by next[x+1] = e.
        to[-1] = 0;
        to[0] = 0;
        return FloydRow{in.pixels.data() + std::size_t(y) * std::size_t(w), from, to,
                        out.bits.data() + std::size_t(y) * std::size_t(out.bytesPerRow)};
    };
    int y = 0;
    for (; y + 1 < in.height; y += 2) {
        FloydRow upper = row(y, cur, mid);
        FloydRow lower = row(y + 1, mid, next);
        // Widths of 0 or 1 lead with fewer pixels so that no index goes past the row.
        const int lead = std::min(w, 2);
        for (int x = 0; x < lead; ++x)
            upper.pixel(x);
        for (int x = 2; x < w; ++x) {
            upper.pixel(x);
            // The upper row's last change to mid[k] is made at its pixel k+1, so a lag of 2 reads
            // every entry only after it is final.
            lower.pixel(x - 2);
        }
        // The lower row's last two pixels (one when w is 1) are finished after the upper row ends.
        for (int x = std::max(0, w - 2); x < w; ++x)
            lower.pixel(x);
        upper.finish(w);
        lower.finish(w);
        // The lower row's outgoing errors become the next pair's input, and the two used buffers
        // are reused.
        std::int32_t *spent = cur;
        cur = next;
        next = mid;
        mid = spent;
    }
    // With an odd height the last row is dithered alone, taking the errors left by the row above
    // it.
    if (y < in.height) {
        FloydRow last = row(y, cur, mid);
        for (int x = 0; x < w; ++x)
            last.pixel(x);
        last.finish(w);
    }
}

} // namespace

MonoImage dither(const GreyImage &in, Dithering method)
{
    MonoImage out;
    out.width = in.width;
    out.height = in.height;
    // Rows are padded to whole bytes; for example, width 20 gives 3 bytes per row.
    out.bytesPerRow = (in.width + 7) / 8;
    out.bits.assign(std::size_t(out.bytesPerRow) * std::size_t(out.height), 0);
    if (in.width <= 0 || in.height <= 0)
        return out;
    if (method == Dithering::Bayer)
        ditherBayer(in, out);
    else
        ditherFloyd(in, out);
    return out;
}

// The GS v 0 header is mode, bytes per row (x) as low and high bytes, and the band's row count as
// low and high bytes. It is followed by rows * x bytes taken straight from the packed bits.
void appendRasterBand(std::vector<std::uint8_t> &out, const MonoImage &img, int firstRow, int rows, int mode)
{
    const int x = img.bytesPerRow;
    out.insert(out.end(), {0x1D, 0x76, 0x30, std::uint8_t(mode), std::uint8_t(x & 0xFF), std::uint8_t(x >> 8),
                           std::uint8_t(rows & 0xFF), std::uint8_t(rows >> 8)});
    const auto *begin = img.bits.data() + std::size_t(firstRow) * std::size_t(x);
    out.insert(out.end(), begin, begin + std::size_t(rows) * std::size_t(x));
}

// Lays the data out column by column: each column takes yUnits bytes with the top dot in the high
// bit. Columns past the width stay zero up to a multiple of 8. For example, a 20 x 10 image gives
// xUnits 3, yUnits 2 and 48 bytes, with columns 20..23 empty.
std::vector<std::uint8_t> columnData(const MonoImage &img, int &xUnits, int &yUnits)
{
    xUnits = (img.width + 7) / 8;
    yUnits = (img.height + 7) / 8;
    std::vector<std::uint8_t> data(std::size_t(xUnits) * 8 * std::size_t(yUnits), 0);
    for (int c = 0; c < img.width; ++c) {
        std::uint8_t *col = data.data() + std::size_t(c) * std::size_t(yUnits);
        for (int y = 0; y < img.height; ++y) {
            if (img.dot(c, y))
                col[y >> 3] |= std::uint8_t(0x80 >> (y & 7));
        }
    }
    return data;
}

} // namespace varnholt::image
