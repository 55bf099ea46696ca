#include "PngFastPath.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace varnholt::image {

namespace {

std::uint32_t be32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

bool isType(const std::uint8_t *t, const char *name) { return std::memcmp(t, name, 4) == 0; }

// A chunk whose name starts with a capital letter is critical: a reader that does not know it
// must not show the picture.
bool isCritical(const std::uint8_t *t) { return (t[0] & 0x20) == 0; }

// Grey from RGB with the same fixed-point weights and truncation as libpng's rgb_to_gray with
// weights 0.30 / 0.59 (blue takes the rest), so both roads give the same levels.
constexpr unsigned kRed = 30000u * 32768u / 100000u;
constexpr unsigned kGreen = 59000u * 32768u / 100000u;
constexpr unsigned kBlue = 32768u - kRed - kGreen;

inline std::uint8_t greyOf(unsigned r, unsigned g, unsigned b)
{
    if (r == g && r == b)
        return std::uint8_t(r);
    return std::uint8_t((kRed * r + kGreen * g + kBlue * b) >> 15);
}

inline std::uint8_t overWhite(unsigned grey, unsigned alpha)
{
    return std::uint8_t((grey * alpha + 255 * (255 - alpha) + 127) / 255);
}

inline std::uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

// Undoes one row's filter in place. `prev` is the row above, already unfiltered (zeros for the
// first row); `bpp` is bytes per pixel. False for a filter type PNG does not define.
bool unfilter(int type, std::uint8_t *row, const std::uint8_t *prev, std::size_t n, std::size_t bpp)
{
    switch (type) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = std::uint8_t(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = std::uint8_t(row[i] + prev[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = std::uint8_t(row[i] + (prev[i] >> 1));
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = std::uint8_t(row[i] + ((unsigned(row[i - bpp]) + prev[i]) >> 1));
        return true;
    case 4:
        for (std::size_t i = 0; i < bpp; ++i)
            row[i] = std::uint8_t(row[i] + prev[i]);
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = std::uint8_t(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
        return true;
    default:
        return false;
    }
}

struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

} // namespace

bool decodePngFast(const std::uint8_t *d, std::size_t size, GreyImage &out)
{
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!d || size < 8 + 25 || std::memcmp(d, signature, 8) != 0)
        return false;

    // IHDR first, 13 bytes long.
    if (be32(d + 8) != 13 || !isType(d + 12, "IHDR"))
        return false;
    const std::uint8_t *ihdr = d + 16;
    const std::uint32_t w = be32(ihdr);
    const std::uint32_t h = be32(ihdr + 4);
    const int depth = ihdr[8], colourType = ihdr[9];
    if (ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] != 0 || depth != 8)
        return false; // compression, filter method, interlacing, bit depth
    std::size_t channels = 0;
    switch (colourType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return false;
    }
    if (w < 1 || h < 1 || w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide)
        || std::uint64_t(w) * h > kMaxPixels)
        return false;
    const std::uint64_t stride = std::uint64_t(w) * channels;
    const std::uint64_t raw = (stride + 1) * h;
    if (raw > kPngFastRawBytes)
        return false;

    // Walk the chunks (every length checked against what is left of the file, every CRC
    // checked) and gather the run of IDAT chunks. Reading stops at IEND or after the IDAT run.
    std::vector<std::pair<const std::uint8_t *, std::size_t>> idat;
    std::size_t idatBytes = 0;
    std::size_t pos = 8;
    bool afterIdat = false;
    while (true) {
        if (size - pos < 12)
            return false;
        const std::uint32_t len = be32(d + pos);
        if (len > size - pos - 12)
            return false;
        const std::uint8_t *type = d + pos + 4;
        const std::uint8_t *data = type + 4;
        if (libdeflate_crc32(0, type, std::size_t(len) + 4) != be32(data + len))
            return false;
        const bool isIdat = isType(type, "IDAT");
        if (afterIdat && !isIdat)
            break;
        if (isIdat) {
            afterIdat = true;
            idat.emplace_back(data, len);
            idatBytes += len;
        } else if (isType(type, "IEND")) {
            break;
        } else if (isType(type, "tRNS")) {
            return false; // transparency by key colour: libpng's road
        } else if (isType(type, "PLTE") && !(colourType & 2)) {
            return false; // a palette in a grey picture
        } else if (isCritical(type) && !isType(type, "IHDR") && !isType(type, "PLTE")) {
            return false;
        } else if (isType(type, "IHDR") && pos != 8) {
            return false;
        }
        pos += std::size_t(len) + 12;
    }
    if (idat.empty())
        return false;

    // The zlib stream in one piece: the file's own bytes when it has one IDAT chunk.
    std::vector<std::uint8_t> joined;
    const std::uint8_t *stream = idat.front().first;
    if (idat.size() > 1) {
        joined.reserve(idatBytes);
        for (const auto &[p, n] : idat)
            joined.insert(joined.end(), p, p + n);
        stream = joined.data();
    }

    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater)
        return false;
    std::unique_ptr<std::uint8_t[]> filtered(new (std::nothrow) std::uint8_t[std::size_t(raw)]);
    if (!filtered)
        return false;
    // No "actual size" out-parameter: the stream must fill the image data exactly.
    if (libdeflate_zlib_decompress(inflater.get(), stream, idatBytes, filtered.get(), std::size_t(raw), nullptr)
        != LIBDEFLATE_SUCCESS)
        return false;

    GreyImage image;
    image.width = int(w);
    image.height = int(h);
    image.pixels.resize(std::size_t(w) * h);
    const std::vector<std::uint8_t> zeros(std::size_t(stride), 0);
    const std::uint8_t *prev = zeros.data();
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint8_t *line = filtered.get() + std::size_t(y) * std::size_t(stride + 1);
        std::uint8_t *row = line + 1;
        if (!unfilter(line[0], row, prev, std::size_t(stride), channels))
            return false;
        prev = row;
        std::uint8_t *o = image.pixels.data() + std::size_t(y) * w;
        switch (colourType) {
        case 0:
            std::memcpy(o, row, w);
            break;
        case 2:
            for (std::uint32_t x = 0; x < w; ++x, row += 3)
                o[x] = greyOf(row[0], row[1], row[2]);
            break;
        case 4:
            for (std::uint32_t x = 0; x < w; ++x, row += 2)
                o[x] = overWhite(row[0], row[1]);
            break;
        case 6:
            for (std::uint32_t x = 0; x < w; ++x, row += 4)
                o[x] = overWhite(greyOf(row[0], row[1], row[2]), row[3]);
            break;
        }
    }
    out = std::move(image);
    return true;
}

} // namespace varnholt::image
