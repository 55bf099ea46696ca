#include "ImageFixtures.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace fixtures {

namespace {

void put16(Bytes &b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

std::uint32_t packMasked(const Rgb &c, const std::array<std::uint32_t, 3> &masks)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t m = masks[std::size_t(i)];
        if (!m)
            continue;
        const int shift = std::countr_zero(m);
        const std::uint32_t max = m >> shift;
        v |= ((c[std::size_t(i)] * max + 127) / 255) << shift;
    }
    return v;
}

} // namespace

Bytes makeBmp(const BmpSpec &spec, int w, int h, const PixelFn &pixel)
{
    const bool core = spec.headerSize == 12;
    std::array<std::uint32_t, 3> masks = spec.masks;
    if (!spec.bitfields)
        masks = spec.bits == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    const std::size_t entry = core ? 3 : 4;
    const std::size_t masksAfter = (spec.bitfields && spec.headerSize == 40) ? 12 : 0;
    const std::size_t paletteAt = 14 + std::size_t(spec.headerSize) + masksAfter;
    const std::size_t pixelsAt = paletteAt + spec.palette.size() * entry;
    const std::size_t stride = ((std::size_t(w) * std::size_t(spec.bits) + 31) / 32) * 4;
    Bytes b(pixelsAt + stride * std::size_t(h), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, std::uint32_t(pixelsAt));
    put32(b, 14, std::uint32_t(spec.headerSize));
    if (core) {
        put16(b, 18, std::uint32_t(w));
        put16(b, 20, std::uint32_t(h));
        put16(b, 22, 1);
        put16(b, 24, std::uint32_t(spec.bits));
    } else {
        put32(b, 18, std::uint32_t(w));
        put32(b, 22, std::uint32_t(spec.topDown ? -h : h));
        put16(b, 26, 1);
        put16(b, 28, std::uint32_t(spec.bits));
        put32(b, 30, spec.bitfields ? 3 : 0);
        put32(b, 34, std::uint32_t(stride * std::size_t(h)));
        put32(b, 46, std::uint32_t(spec.palette.size()));
        if (spec.bitfields)
            for (int i = 0; i < 3; ++i)
                put32(b, 54 + std::size_t(i) * 4, masks[std::size_t(i)]);
    }
    for (std::size_t i = 0; i < spec.palette.size(); ++i) {
        const Rgb &c = spec.palette[i];
        b[paletteAt + i * entry] = c[2];
        b[paletteAt + i * entry + 1] = c[1];
        b[paletteAt + i * entry + 2] = c[0];
    }
    for (int y = 0; y < h; ++y) {
        const int fileRow = spec.topDown ? y : h - 1 - y;
        std::uint8_t *row = b.data() + pixelsAt + std::size_t(fileRow) * stride;
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixel(x, y);
            if (spec.bits <= 8) {
                const auto it = std::find(spec.palette.begin(), spec.palette.end(), c);
                if (it == spec.palette.end())
                    throw std::logic_error("colour not in the palette");
                const unsigned index = unsigned(it - spec.palette.begin());
                const int bitPos = x * spec.bits;
                row[bitPos / 8] |= std::uint8_t(index << (8 - spec.bits - bitPos % 8));
            } else if (spec.bits == 16) {
                const std::uint32_t v = packMasked(c, masks);
                row[2 * x] = std::uint8_t(v);
                row[2 * x + 1] = std::uint8_t(v >> 8);
            } else if (spec.bits == 24) {
                row[3 * x] = c[2];
                row[3 * x + 1] = c[1];
                row[3 * x + 2] = c[0];
            } else {
                const std::uint32_t v = packMasked(c, masks);
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = std::uint8_t(v >> (8 * i));
            }
        }
    }
    return b;
}

Bytes makeJpegGrey(int w, int h, const std::function<std::uint8_t(int, int)> &grey, int quality)
{
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[std::size_t(y) * std::size_t(w) + std::size_t(x)] = grey(x, y);
    tjhandle tj = tjInitCompress();
    unsigned char *out = nullptr;
    unsigned long size = 0;
    if (tjCompress2(tj, px.data(), w, 0, h, TJPF_GRAY, &out, &size, TJSAMP_GRAY, quality, 0) != 0)
        throw std::runtime_error("tjCompress2 failed");
    Bytes bytes(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

namespace {

Bytes writePng(int w, int h, bool alphaChannel, const std::function<std::uint8_t(int, int)> &grey,
               const std::function<std::uint8_t(int, int)> &alpha)
{
    const int channels = alphaChannel ? 2 : 1;
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * std::size_t(channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t *p = px.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(channels);
            p[0] = grey(x, y);
            if (alphaChannel)
                p[1] = alpha(x, y);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = alphaChannel ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr))
        throw std::runtime_error("png size");
    Bytes bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, px.data(), 0, nullptr))
        throw std::runtime_error("png write");
    bytes.resize(size);
    return bytes;
}

} // namespace

Bytes makePngGreyAlpha(int w, int h, const std::function<std::uint8_t(int, int)> &grey,
                       const std::function<std::uint8_t(int, int)> &alpha)
{
    return writePng(w, h, true, grey, alpha);
}

Bytes makePngGrey(int w, int h, const std::function<std::uint8_t(int, int)> &grey)
{
    return writePng(w, h, false, grey, nullptr);
}

void writeFile(const std::string &path, const Bytes &bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace fixtures
