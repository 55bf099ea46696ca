/*
 * Turns BMP, JPEG or PNG file bytes into an 8-bit grey image, or reads only their size. formatOf
 * chooses the decoder from the leading signature bytes. probe and decode both refuse empty input
 * and files over kMaxFileBytes before they dispatch. Each refusal goes through refuse, which
 * returns a DecodeStatus and, when the caller passed a string, a short reason. BMP is parsed by
 * hand: bmpLayout checks every offset against the file size before decodeBmp reads any pixel. JPEG
 * uses TurboJPEG with optional downscaling, and PNG tries decodePngFast before falling back to
 * libpng.
 */
#include "ImageDecode.h"
#include "PngFastPath.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace varnholt::image {

namespace {

// why may be null, in which case only the status is returned.
DecodeStatus refuse(DecodeStatus status, std::string *why, const char *text)
{
    if (why)
        *why = text;
    return status;
}

// Little-endian readers with no bounds check; callers must have checked that the bytes lie inside
// the file.
std::uint16_t le16(const std::uint8_t *p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t le32(const std::uint8_t *p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24; }

// The weights sum to 256, so the shift divides by 256 and the +128 rounds. White gives
// (255*256+128)>>8 = 255; pure green 255 gives (38505+128)>>8 = 150.
inline std::uint8_t luma(unsigned r, unsigned g, unsigned b)
{
    return std::uint8_t((r * 77 + g * 151 + b * 28 + 128) >> 8);
}

// Refuses zero sides, either side above kMaxSide, and a pixel count above kMaxPixels, all compared
// in 64 bits.
bool sizeAllowed(std::uint64_t w, std::uint64_t h)
{
    return w >= 1 && h >= 1 && w <= std::uint64_t(kMaxSide) && h <= std::uint64_t(kMaxSide) && w * h <= kMaxPixels;
}

// ---------------------------------------------------------------------------------------
// BMP

constexpr std::uint32_t kBiRgb = 0;
// Compression field values accepted beside kBiRgb (uncompressed); both mean the pixels are read
// through colour masks.
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

// One colour channel of a mask-based pixel: its mask, the shift to the mask's lowest bit, and the
// largest field value, which is scaled to 0..255.
struct Channel
{
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // Mask 0x7C00 gives shift 10 and v = 0x1F; 0x1F & 0x20 is 0, so the bits are contiguous and
    // max is 31. Mask 0x5 gives v = 5, and 5 & 6 = 4, so it is refused.
    bool set(std::uint32_t m)
    {
        mask = m;
        if (m == 0)
            return true; // channel absent: reads as 0
        shift = std::countr_zero(m);
        const std::uint32_t v = m >> shift;
        if ((v & (v + 1)) != 0)
            return false; // holes in the mask
        max = v;
        return true;
    }
    // For mask 0x7C00, a field of 31 gives 255 and a field of 16 gives 16*255/31 = 131.
    unsigned value(std::uint32_t px) const { return max ? unsigned(((px & mask) >> shift) * 255u / max) : 0u; }
};

// Layout derived from the headers before any pixel is read. A negative stored height becomes
// topDown plus a positive height; stride is the row length padded to 4 bytes.
struct BmpLayout
{
    std::int64_t width = 0;
    std::int64_t height = 0; // positive
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    std::uint64_t headerSize = 0;
    std::uint64_t pixelOffset = 0;
    std::uint64_t paletteOffset = 0;
    std::uint64_t paletteCount = 0;
    int paletteEntry = 4;
    Channel r, g, b;
    std::uint64_t stride = 0;
};

// Reads the pixel offset at byte 10 and the info header size at byte 14. The 12-byte core header
// holds 16-bit sizes and 3-byte palette entries. The 40- to 124-byte headers hold signed 32-bit
// sizes, compression and palette count. Every later read in decodeBmp depends on the range checks
// made here.
DecodeStatus bmpLayout(const std::uint8_t *d, std::size_t size, BmpLayout &L, std::string *why)
{
    if (size < 26)
        return refuse(DecodeStatus::Damaged, why, "BMP shorter than its headers");
    L.pixelOffset = le32(d + 10);
    L.headerSize = le32(d + 14);
    const std::uint64_t fileSize = size;
    if (L.headerSize == 12) {
        L.width = le16(d + 18);
        L.height = le16(d + 20);
        if (le16(d + 22) != 1)
            return refuse(DecodeStatus::Damaged, why, "BMP plane count is not 1");
        L.bits = le16(d + 24);
        L.paletteEntry = 3;
    } else if (L.headerSize == 40 || L.headerSize == 52 || L.headerSize == 56 || L.headerSize == 108
               || L.headerSize == 124) {
        // The longer headers read up to byte 49, so at least 54 bytes are required before reading
        // them.
        if (fileSize < 14 + 40)
            return refuse(DecodeStatus::Damaged, why, "BMP shorter than its info header");
        const std::int32_t w = std::int32_t(le32(d + 18));
        const std::int32_t h = std::int32_t(le32(d + 22));
        if (le16(d + 26) != 1)
            return refuse(DecodeStatus::Damaged, why, "BMP plane count is not 1");
        L.bits = le16(d + 28);
        L.compression = le32(d + 30);
        L.paletteCount = le32(d + 46);
        L.width = w;
        L.topDown = h < 0;
        L.height = h < 0 ? -std::int64_t(h) : std::int64_t(h);
    } else {
        return refuse(DecodeStatus::Unsupported, why, "BMP header version not supported");
    }
    if (14 + L.headerSize > fileSize)
        return refuse(DecodeStatus::Damaged, why, "BMP header runs past the end of the file");
    // A core header can give a zero side, and a 32-bit header can give a negative width; both end
    // here.
    if (L.width <= 0 || L.height <= 0)
        return refuse(DecodeStatus::Damaged, why, "BMP width or height is not positive");
    if (!sizeAllowed(std::uint64_t(L.width), std::uint64_t(L.height)))
        return refuse(DecodeStatus::TooLarge, why, "BMP dimensions beyond the decoder's limit");

    switch (L.bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return refuse(DecodeStatus::Unsupported, why, "BMP bit count not supported");
    }
    // The palette, or the masks of a 40-byte header, start right after the info header.
    std::uint64_t afterHeader = 14 + L.headerSize;
    if (L.compression == kBiBitfields || L.compression == kBiAlphaBitfields) {
        if (L.bits != 16 && L.bits != 32)
            return refuse(DecodeStatus::Damaged, why, "BMP bit fields need 16 or 32 bits per pixel");
        // Masks are always read at byte 54. In a 40-byte header they follow it as 12 or 16 extra
        // bytes. In longer headers they lie inside it, and the check against 14 + headerSize
        // already keeps them in the file.
        std::uint64_t masksAt = 14 + 40;
        if (L.headerSize == 40) {
            const std::uint64_t n = L.compression == kBiAlphaBitfields ? 16 : 12;
            if (masksAt + n > fileSize)
                return refuse(DecodeStatus::Damaged, why, "BMP colour masks run past the end of the file");
            afterHeader += n;
        }
        if (!L.r.set(le32(d + masksAt)) || !L.g.set(le32(d + masksAt + 4)) || !L.b.set(le32(d + masksAt + 8)))
            return refuse(DecodeStatus::Unsupported, why, "BMP colour mask with holes");
        // One or two channels may be empty and then read as 0, but not all three.
        if ((L.r.mask | L.g.mask | L.b.mask) == 0)
            return refuse(DecodeStatus::Damaged, why, "BMP colour masks are all empty");
    } else if (L.compression != kBiRgb) {
        return refuse(DecodeStatus::Unsupported, why, "BMP compression not supported (RLE, JPEG or PNG inside)");
    } else if (L.bits == 16) {
        // Without masks, 16-bit pixels use the 5-5-5 layout, and 32-bit pixels use 8 bits per
        // colour with the top byte ignored.
        L.r.set(0x7C00); L.g.set(0x03E0); L.b.set(0x001F);
    } else if (L.bits == 32) {
        L.r.set(0xFF0000); L.g.set(0x00FF00); L.b.set(0x0000FF);
    }
    if (L.bits > 8) {
        L.paletteCount = 0; // a colour table beside true-colour pixels is not used (nor read)
    } else {
        // A palette count of 0 means the full table, for example 16 entries at 4 bits.
        const std::uint64_t full = 1ull << L.bits;
        if (L.paletteCount == 0)
            L.paletteCount = full;
        if (L.paletteCount > full)
            return refuse(DecodeStatus::Damaged, why, "BMP palette larger than its bit count allows");
        L.paletteOffset = afterHeader;
        if (L.paletteOffset + L.paletteCount * std::uint64_t(L.paletteEntry) > fileSize)
            return refuse(DecodeStatus::Damaged, why, "BMP palette runs past the end of the file");
    }
    // Row bits are rounded up to whole 32-bit words. Width 3 at 24 bits is 72 bits, which becomes
    // 3 words, so 12 bytes.
    L.stride = ((std::uint64_t(L.width) * std::uint64_t(L.bits) + 31) / 32) * 4;
    if (L.pixelOffset < 14 + L.headerSize || L.pixelOffset > fileSize)
        return refuse(DecodeStatus::Damaged, why, "BMP pixel data offset outside the file");
    // fileSize - pixelOffset cannot wrap, because the pixel offset was just checked to lie inside
    // the file.
    if (L.stride * std::uint64_t(L.height) > fileSize - L.pixelOffset)
        return refuse(DecodeStatus::Damaged, why, "BMP pixel data runs past the end of the file");
    return DecodeStatus::Ok;
}

// Maps each output row, counted from the top, to a file row. The file stores rows bottom-up unless
// topDown is set.
DecodeStatus decodeBmp(const std::uint8_t *d, std::size_t size, GreyImage &out, std::string *why)
{
    BmpLayout L;
    if (const DecodeStatus s = bmpLayout(d, size, L, why); s != DecodeStatus::Ok)
        return s;
    // Indices beyond the palette read as black: a damaged file never reads outside it.
    std::array<std::uint8_t, 256> palette{};
    // Palette entries are stored blue, green, red (plus a reserved byte when entries are 4 bytes),
    // so e[2] is red.
    for (std::uint64_t i = 0; i < L.paletteCount; ++i) {
        const std::uint8_t *e = d + L.paletteOffset + i * std::uint64_t(L.paletteEntry);
        palette[i] = luma(e[2], e[1], e[0]);
    }
    const int w = int(L.width);
    const int h = int(L.height);
    out.width = w;
    out.height = h;
    out.pixels.assign(std::size_t(w) * std::size_t(h), 255);
    for (int y = 0; y < h; ++y) {
        const int fileRow = L.topDown ? y : h - 1 - y;
        const std::uint8_t *row = d + L.pixelOffset + std::uint64_t(fileRow) * L.stride;
        std::uint8_t *o = out.pixels.data() + std::size_t(y) * std::size_t(w);
        switch (L.bits) {
        case 1:
            for (int x = 0; x < w; ++x)
                o[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                o[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                o[x] = palette[row[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = le16(row + 2 * x);
                o[x] = luma(L.r.value(px), L.g.value(px), L.b.value(px));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x)
                o[x] = luma(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = le32(row + 4 * x);
                o[x] = luma(L.r.value(px), L.g.value(px), L.b.value(px));
            }
            break;
        }
    }
    return DecodeStatus::Ok;
}

// ---------------------------------------------------------------------------------------
// JPEG (TurboJPEG)

struct TjHandle
{
    // Owns the TurboJPEG handle; h stays null if initialisation fails, and the destructor then
    // does nothing.
    tjhandle h = tjInitDecompress();
    ~TjHandle()
    {
        if (h)
            tjDestroy(h);
    }
};

// Files over 0xFFFFFFFF bytes are refused so that the size still fits the unsigned long the
// library takes, even where that type is 32 bits.
DecodeStatus jpegHeader(tjhandle h, const std::uint8_t *d, std::size_t size, int &w, int &hgt, std::string *why)
{
    int subsampling = 0;
    int colourspace = 0;
    if (size > 0xFFFFFFFFull)
        return refuse(DecodeStatus::TooLarge, why, "JPEG file too long");
    if (tjDecompressHeader3(h, d, static_cast<unsigned long>(size), &w, &hgt, &subsampling, &colourspace) != 0)
        return refuse(DecodeStatus::Damaged, why, "JPEG header not readable");
    if (w <= 0 || hgt <= 0)
        return refuse(DecodeStatus::Damaged, why, "JPEG without pixels");
    if (!sizeAllowed(std::uint64_t(w), std::uint64_t(hgt)))
        return refuse(DecodeStatus::TooLarge, why, "JPEG dimensions beyond the decoder's limit");
    return DecodeStatus::Ok;
}

DecodeStatus decodeJpeg(const std::uint8_t *d, std::size_t size, GreyImage &out, int minW, int minH, std::string *why)
{
    TjHandle tj;
    if (!tj.h)
        return refuse(DecodeStatus::Unsupported, why, "JPEG decoder not available");
    int w = 0;
    int h = 0;
    if (const DecodeStatus s = jpegHeader(tj.h, d, size, w, h, why); s != DecodeStatus::Ok)
        return s;
    // The smallest scale the decoder offers that still gives at least the size asked for.
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    // Factors above 1 are skipped, and minW or minH at 0 or below stands for the full size. Of the
    // factors that still reach the minimum, the one with the smallest num/denom is chosen,
    // compared by cross-multiplying. With 4000×3000 and a minimum of 1000×700, 1/4 gives 1000×750
    // and is taken if the library offers it; 1/8 gives 500 and falls short.
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num > f.denom)
            continue;
        if (TJSCALED(w, f) >= (minW > 0 ? minW : w) && TJSCALED(h, f) >= (minH > 0 ? minH : h)
            && std::int64_t(f.num) * best.denom < std::int64_t(best.num) * f.denom)
            best = f;
    }
    const int sw = TJSCALED(w, best);
    const int sh = TJSCALED(h, best);
    out.width = sw;
    out.height = sh;
    // The pitch passed below is sw, because grey output has one byte per pixel.
    out.pixels.assign(std::size_t(sw) * std::size_t(sh), 255);
    // Any error or warning (a truncated or damaged stream) refuses the picture: a print
    // never shows half a picture filled with grey.
    if (tjDecompress2(tj.h, d, static_cast<unsigned long>(size), out.pixels.data(), sw, 0, sh, TJPF_GRAY, 0) != 0) {
        out = GreyImage{};
        return refuse(DecodeStatus::Damaged, why, "JPEG data damaged or truncated");
    }
    return DecodeStatus::Ok;
}

// ---------------------------------------------------------------------------------------
// PNG (libpng). The stored values are used as they are (no gamma step), as for BMP and JPEG.
// libpng reports errors by longjmp, which runs no destructors: every vector the decoding uses
// is declared before the jump target, and the read structures are freed after it.

struct PngSource
{
    // The in-memory PNG file with a read cursor; pos never passes size.
    const std::uint8_t *data;
    std::size_t size;
    std::size_t pos;
};

// Because pos ≤ size, size - pos cannot wrap. A short read calls png_error, which never returns.
void pngRead(png_structp png, png_bytep out, png_size_t n)
{
    auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
    if (n > src->size - src->pos)
        png_error(png, "PNG data cut short");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

// Jumps back to the setjmp in decodePng; the message is dropped, and the status and text stay as
// set before the jump.
void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are ignored; only errors end decoding.
void pngWarning(png_structp, png_const_charp) {}

// With out null, only the size is read (the probe path). pw and ph are set only when the size
// passes sizeAllowed.
DecodeStatus decodePng(const std::uint8_t *d, std::size_t size, GreyImage *out, int *pw, int *ph, std::string *why)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
        return refuse(DecodeStatus::Unsupported, why, "PNG decoder not available");
    png_infop info = png_create_info_struct(png);
    PngSource src{d, size, 0};
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> ga;
    // Locals changed after setjmp and read after a longjmp must be volatile to keep their values.
    volatile DecodeStatus status = DecodeStatus::Damaged;
    const char *volatile text = "PNG damaged or cut short";
    // If info could not be created, decoding is skipped and the structures are freed with the
    // Damaged status.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &src, pngRead);
        // Colour-space chunks are not applied (stored values, as for BMP and JPEG): without
        // this, a gAMA or sRGB chunk would make libpng weigh the colours in linear light.
        static constexpr png_byte kColourSpaceChunks[] = "gAMA\0sRGB\0iCCP\0cHRM\0";
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kColourSpaceChunks, 4);
        // libpng refuses larger widths or heights while reading the header, and each chunk
        // allocation is capped at 8 MiB.
        png_set_user_limits(png, kMaxSide, kMaxSide);
        png_set_chunk_malloc_max(png, 8u << 20);
        png_read_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info);
        const png_uint_32 h = png_get_image_height(png, info);
        if (!sizeAllowed(w, h)) {
            status = DecodeStatus::TooLarge;
            text = "PNG dimensions beyond the decoder's limit";
        } else {
            if (pw)
                *pw = int(w);
            if (ph)
                *ph = int(h);
            if (!out) {
                status = DecodeStatus::Ok;
            } else {
                // Everything to 8-bit grey; a picture with transparency comes with its alpha,
                // which is laid over white below. One without is read straight into place.
                const int colourType = png_get_color_type(png, info);
                // A tRNS chunk counts as transparency, just like an alpha channel.
                const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
                png_set_expand(png);
                png_set_strip_16(png);
                if (colourType & PNG_COLOR_MASK_COLOR)
                    png_set_rgb_to_gray_fixed(png, 1, 30000, 59000);
                if (alpha)
                    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
                png_set_interlace_handling(png);
                png_read_update_info(png, info);
                const std::size_t channels = alpha ? 2 : 1;
                // Confirms that the transforms left exactly 1 or 2 bytes per pixel; any other
                // layout is refused rather than read into a buffer of the wrong size.
                if (png_get_rowbytes(png, info) != std::size_t(w) * channels) {
                    status = DecodeStatus::Unsupported;
                    text = "PNG layout not supported";
                } else if (!alpha) {
                    out->width = int(w);
                    out->height = int(h);
                    out->pixels.resize(std::size_t(w) * std::size_t(h));
                    rows.resize(h);
                    for (png_uint_32 y = 0; y < h; ++y)
                        rows[y] = out->pixels.data() + std::size_t(y) * std::size_t(w);
                    png_read_image(png, rows.data());
                    status = DecodeStatus::Ok;
                } else {
                    ga.resize(std::size_t(w) * 2 * std::size_t(h));
                    rows.resize(h);
                    for (png_uint_32 y = 0; y < h; ++y)
                        rows[y] = ga.data() + std::size_t(y) * std::size_t(w) * 2;
                    png_read_image(png, rows.data());
                    out->width = int(w);
                    out->height = int(h);
                    out->pixels.resize(std::size_t(w) * std::size_t(h));
                    const std::uint8_t *p = ga.data();
                    for (std::size_t i = 0; i < out->pixels.size(); ++i, p += 2)
                        out->pixels[i] = std::uint8_t((p[0] * p[1] + 255 * (255 - p[1]) + 127) / 255);
                    status = DecodeStatus::Ok;
                }
            }
        }
    }
    // Runs both after a normal pass and after a jump. info is passed only when it exists.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (status != DecodeStatus::Ok) {
        // A refused picture never leaves a partly filled image behind.
        if (out)
            *out = GreyImage{};
        return refuse(status, why, text);
    }
    return DecodeStatus::Ok;
}

} // namespace

// Always goes through libpng, never decodePngFast.
DecodeStatus decodePngWithLibpng(const std::uint8_t *d, std::size_t size, GreyImage &out, std::string *why)
{
    out = GreyImage{};
    return decodePng(d, size, &out, nullptr, nullptr, why);
}

// Only the leading bytes decide the format; nothing else about the file is looked at.
Format formatOf(const std::uint8_t *d, std::size_t size)
{
    if (size >= 2 && d[0] == 'B' && d[1] == 'M')
        return Format::Bmp;
    if (size >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return Format::Jpeg;
    static constexpr std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size >= 8 && std::memcmp(d, pngSignature, 8) == 0)
        return Format::Png;
    return Format::Unknown;
}

// For BMP, width and height are copied even when bmpLayout refuses, so after a refusal they hold
// whatever had been parsed.
DecodeStatus probe(const std::uint8_t *d, std::size_t size, ImageHeader &header, std::string *why)
{
    header = ImageHeader{};
    if (!d || size == 0)
        return refuse(DecodeStatus::Damaged, why, "empty file");
    if (size > kMaxFileBytes)
        return refuse(DecodeStatus::TooLarge, why, "image file longer than the decoder's limit");
    header.format = formatOf(d, size);
    switch (header.format) {
    case Format::Bmp: {
        BmpLayout L;
        const DecodeStatus s = bmpLayout(d, size, L, why);
        header.width = int(L.width);
        header.height = int(L.height);
        return s;
    }
    case Format::Jpeg: {
        TjHandle tj;
        if (!tj.h)
            return refuse(DecodeStatus::Unsupported, why, "JPEG decoder not available");
        return jpegHeader(tj.h, d, size, header.width, header.height, why);
    }
    case Format::Png:
        return decodePng(d, size, nullptr, &header.width, &header.height, why);
    case Format::Unknown:
        break;
    }
    return refuse(DecodeStatus::Unsupported, why, "not a BMP, JPEG or PNG file");
}

// minWidth and minHeight only affect JPEG, where they choose a downscaling factor; BMP and PNG
// always decode at full size.
DecodeStatus decode(const std::uint8_t *d, std::size_t size, GreyImage &out, int minWidth, int minHeight,
                    std::string *why)
{
    out = GreyImage{};
    if (!d || size == 0)
        return refuse(DecodeStatus::Damaged, why, "empty file");
    if (size > kMaxFileBytes)
        return refuse(DecodeStatus::TooLarge, why, "image file longer than the decoder's limit");
    switch (formatOf(d, size)) {
    case Format::Bmp:
        return decodeBmp(d, size, out, why);
    case Format::Jpeg:
        return decodeJpeg(d, size, out, minWidth, minHeight, why);
    case Format::Png:
        // If the fast path returns false, the same bytes are decoded again with libpng.
        if (decodePngFast(d, size, out))
            return DecodeStatus::Ok;
        return decodePng(d, size, &out, nullptr, nullptr, why);
    case Format::Unknown:
        break;
    }
    return refuse(DecodeStatus::Unsupported, why, "not a BMP, JPEG or PNG file");
}

} // namespace varnholt::image
