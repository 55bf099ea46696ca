/*
 * Builds image files in memory for the tests, from callbacks that give each pixel's colour or grey
 * level. BMPs are laid out byte by byte here, while JPEG goes through TurboJPEG and PNG through
 * either libpng's simplified API or its full write API, which can set depth, filter, interlacing,
 * IDAT size and extra chunks. Every builder returns the finished file as a byte vector, and
 * writeFile puts such a vector on disk so the library under test can open it by path.
 */
#include "ImageFixtures.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <stdexcept>

namespace fixtures {

namespace {

// Stores the low 16 bits of v little-endian at b[at] and b[at+1]; the caller must have sized b to
// hold both bytes.
void put16(Bytes &b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
// Stores v as four little-endian bytes starting at b[at].
void put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Scales each 0..255 channel to the width of its mask and shifts it into place, rounding to
// nearest. For example, mask 0x07E0 gives shift 5 and max 63, and a channel of 128 becomes
// (128*63+127)/255 = 32. A zero mask leaves its channel out.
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

// Lays the whole file out in one zeroed buffer: a 14-byte file header, the info header of
// spec.headerSize bytes, the masks after a 40-byte header when bitfields are on, the palette, then
// rows padded to 4 bytes. Pixels at 8 bits or fewer must match a palette entry exactly, or a
// logic_error is thrown.
Bytes makeBmp(const BmpSpec &spec, int w, int h, const PixelFn &pixel)
{
    // A 12-byte header is the core layout, with 16-bit width and height, 3-byte palette entries,
    // and no compression, masks or top-down flag.
    const bool core = spec.headerSize == 12;
    std::array<std::uint32_t, 3> masks = spec.masks;
    // Without bitfields the 16- and 32-bit pixels are still packed with fixed default masks, one
    // set per depth.
    if (!spec.bitfields)
        masks = spec.bits == 16 ? std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0x001F}
                                : std::array<std::uint32_t, 3>{0xFF0000, 0x00FF00, 0x0000FF};
    const std::size_t entry = core ? 3 : 4;
    // Only a 40-byte header needs the three masks appended after it. The 108- and 124-byte headers
    // hold them inside, at the same offset 54 that the write below uses.
    const std::size_t masksAfter = (spec.bitfields && spec.headerSize == 40) ? 12 : 0;
    const std::size_t paletteAt = 14 + std::size_t(spec.headerSize) + masksAfter;
    const std::size_t pixelsAt = paletteAt + spec.palette.size() * entry;
    // Each row is rounded up to a multiple of 4 bytes, for example 13 pixels at 24 bits give
    // (312+31)/32*4 = 40 bytes.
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
        // A negative height marks top-down row order.
        put32(b, 22, std::uint32_t(spec.topDown ? -h : h));
        put16(b, 26, 1);
        put16(b, 28, std::uint32_t(spec.bits));
        // Compression 3 marks bitfields and 0 marks plain RGB.
        put32(b, 30, spec.bitfields ? 3 : 0);
        put32(b, 34, std::uint32_t(stride * std::size_t(h)));
        put32(b, 46, std::uint32_t(spec.palette.size()));
        if (spec.bitfields)
            for (int i = 0; i < 3; ++i)
                put32(b, 54 + std::size_t(i) * 4, masks[std::size_t(i)]);
    }
    // Palette entries are written blue, green, red, and the fourth byte of 4-byte entries stays
    // zero.
    for (std::size_t i = 0; i < spec.palette.size(); ++i) {
        const Rgb &c = spec.palette[i];
        b[paletteAt + i * entry] = c[2];
        b[paletteAt + i * entry + 1] = c[1];
        b[paletteAt + i * entry + 2] = c[0];
    }
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store image row 0 as the last row in the file.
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
                // Indices are packed from the high bits of each byte down. At 4 bits, x=2 gives
                // bitPos 8 and a shift of 4, so the high nibble of byte 1, and x=3 gives a shift
                // of 0, so its low nibble. The OR only works because the buffer starts zeroed.
                row[bitPos / 8] |= std::uint8_t(index << (8 - spec.bits - bitPos % 8));
            } else if (spec.bits == 16) {
                const std::uint32_t v = packMasked(c, masks);
                row[2 * x] = std::uint8_t(v);
                row[2 * x + 1] = std::uint8_t(v >> 8);
            } else if (spec.bits == 24) {
                // 24-bit pixels are stored blue, green, red.
                row[3 * x] = c[2];
                row[3 * x + 1] = c[1];
                row[3 * x + 2] = c[0];
            } else {
                // Any other depth is written as four bytes of the masked value, so it is only
                // meaningful for 32 bits.
                const std::uint32_t v = packMasked(c, masks);
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = std::uint8_t(v >> (8 * i));
            }
        }
    }
    return b;
}

// Collects the grey levels row by row into a tightly packed buffer and compresses it as
// single-channel JPEG, with pitch 0 meaning rows of exactly w bytes.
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
    // The output buffer is allocated by TurboJPEG, so it is copied into the result before tjFree
    // releases it.
    Bytes bytes(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

namespace {

// The first write call, with no buffer, only reports the needed size. The second call writes into
// a buffer of that size, and the resize keeps just the bytes actually written. The alpha callback
// is called only when alphaChannel is set.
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
    // With no alpha channel, writePng never calls the null alpha callback.
    return writePng(w, h, false, grey, nullptr);
}

namespace {

// libpng's write callback: the io pointer is the output vector passed to png_set_write_fn, and
// each block of bytes is appended to it.
void appendPng(png_structp png, png_bytep data, png_size_t n)
{
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Writing goes to memory, so there is nothing to flush.
void flushPng(png_structp) {}

} // namespace

// Builds every row in memory first, unpacked, at one or two bytes per sample, then packs palette
// indices below 8 bits, and finally writes the header, the optional chunks and the rows through
// libpng. For palette images, the palette is made of the distinct colours in first-seen order.
Bytes makePng(const PngSpec &spec, int w, int h, const PixelFn &pixel, const AlphaFn &alpha)
{
    const bool palette = spec.colourType == 3;
    // Colour types 3 and 0 give 1 channel, 2 gives 3, 4 gives 2, and any other type gives 4.
    const int channels = palette ? 1 : spec.colourType == 0 ? 1 : spec.colourType == 2 ? 3 : spec.colourType == 4 ? 2 : 4;
    const int sampleBytes = spec.depth == 16 ? 2 : 1;
    std::vector<Rgb> colours; // the palette, built from the pixels
    std::vector<std::vector<std::uint8_t>> rows(std::size_t(h), std::vector<std::uint8_t>(std::size_t(w * channels * sampleBytes)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixel(x, y);
            const std::uint8_t a = alpha ? alpha(x, y) : 255;
            std::uint8_t samples[4] = {};
            if (palette) {
                auto it = std::find(colours.begin(), colours.end(), c);
                if (it == colours.end()) {
                    if (colours.size() == 256)
                        throw std::runtime_error("more than 256 colours for a palette");
                    colours.push_back(c);
                    it = colours.end() - 1;
                }
                samples[0] = std::uint8_t(it - colours.begin());
            } else if (spec.colourType == 0 || spec.colourType == 4) {
                // Grey images take only the first channel of the colour. The alpha value is copied
                // only when the colour type has an alpha channel.
                samples[0] = c[0];
                samples[1] = a;
            } else {
                samples[0] = c[0], samples[1] = c[1], samples[2] = c[2], samples[3] = a;
            }
            std::uint8_t *p = rows[std::size_t(y)].data() + std::size_t(x * channels * sampleBytes);
            for (int i = 0; i < channels; ++i)
                for (int b = 0; b < sampleBytes; ++b)
                    *p++ = samples[i]; // 16 bits: the byte twice, so v * 257
        }
    // Rows stay one index per byte until here, and then each row is packed high bits first. At
    // depth 2, x=5 goes to byte 1 with a shift of 8-2-2 = 4.
    if (palette && spec.depth < 8)
        for (auto &row : rows) { // pack the indices
            std::vector<std::uint8_t> packed(std::size_t((w * spec.depth + 7) / 8));
            for (int x = 0; x < w; ++x)
                packed[std::size_t(x * spec.depth / 8)] |= std::uint8_t(row[std::size_t(x)] << (8 - spec.depth - (x * spec.depth) % 8));
            row = std::move(packed);
        }

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp to this point, where the write struct is released and the
    // error becomes an exception.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png write");
    }
    png_set_write_fn(png, &out, appendPng, flushPng);
    // The compression buffer size sets how large each IDAT chunk can get, so a small idatBytes
    // spreads the image data over many chunks.
    png_set_compression_buffer_size(png, spec.idatBytes);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filter);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), spec.depth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    std::vector<png_color> plte;
    for (const Rgb &c : colours)
        plte.push_back({c[0], c[1], c[2]});
    if (palette)
        png_set_PLTE(png, info, plte.data(), int(plte.size()));
    if (spec.gamma)
        png_set_gAMA_fixed(png, info, 45455);
    png_color_16 key{};
    std::uint8_t paletteAlpha[1] = {0};
    if (spec.trns) {
        if (palette)
            png_set_tRNS(png, info, paletteAlpha, 1, nullptr); // palette entry 0 transparent
        else
            png_set_tRNS(png, info, nullptr, 0, &key); // black transparent
    }
    png_text note{};
    if (spec.text) {
        note.compression = PNG_TEXT_COMPRESSION_NONE;
        note.key = const_cast<char *>("Comment");
        note.text = const_cast<char *>("made in a test");
        png_set_text(png, info, &note, 1);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto &row : rows)
        pointers.push_back(row.data());
    // Given all the row pointers at once, libpng also produces the Adam7 passes itself when
    // interlacing is on.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void writeFile(const std::string &path, const Bytes &bytes)
{
    // Opens in binary mode so bytes are not translated. The stream is temporary, so it is flushed
    // and closed at the end of the statement.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace fixtures
