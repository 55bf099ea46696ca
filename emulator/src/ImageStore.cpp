/*
 * Turns column and raster image data into Bitmaps of packed dot rows, keeps NV images in a
 * checksummed file, and receives image data of three kinds byte by byte. An ImageReceiver is made
 * by raster, nvDefinition or download and then fed until done; an NV definition alternates a
 * 4-byte header and its column data for each image. Data that is invalid or over a limit is still
 * consumed, so the stream stays in step, but is not kept.
 */
#include "ImageStore.h"

#include <QFile>
#include <QSaveFile>

#include <zlib.h>

#include <algorithm>

namespace vprinter {

namespace {

// NV image bounds: x 1..1023, y 1..288, with x * 8 * y data bytes.
constexpr int nvMaxX = 1023;
constexpr int nvMaxY = 288;

std::shared_ptr<Bitmap> blank(int width, int height)
{
    auto b = std::make_shared<Bitmap>();
    b->width = std::max(width, 0);
    b->height = std::max(height, 0);
    // Rows are padded to whole bytes: width 10 gives 2 bytes per row.
    b->bytesPerRow = (b->width + 7) / 8;
    b->bits.assign(size_t(b->bytesPerRow) * size_t(b->height), 0);
    return b;
}

void setDot(Bitmap &b, int x, int y)
{
    // Bit 7 is the leftmost dot: x = 9 sets 0x40 in byte 1 of the row.
    b.bits[size_t(y) * size_t(b.bytesPerRow) + size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
}

uint32_t le(const uchar *p, int bytes)
{
    uint32_t v = 0;
    // Little-endian value of 1..4 bytes.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

std::shared_ptr<const Bitmap> bitmapFromColumns(const ColumnImage &image, int mode, int maxWidth)
{
    const int sx = imageScaleX(mode), sy = imageScaleY(mode);
    const int width = std::min(image.widthDots() * sx, std::max(maxWidth, 0));
    auto b = blank(width, image.heightDots() * sy);
    const auto *d = reinterpret_cast<const uint8_t *>(image.data.constData());
    for (int c = 0; c < image.widthDots() && c * sx < width; ++c) {
        for (int r = 0; r < image.heightDots(); ++r) {
            // Column c holds image.y bytes, its top dot in the high bit of its first byte; each
            // set dot becomes an sx by sy block, and columns past maxWidth are cut off.
            if (!((d[size_t(c) * size_t(image.y) + size_t(r >> 3)] >> (7 - (r & 7))) & 1))
                continue;
            for (int i = 0; i < sx && c * sx + i < width; ++i)
                for (int j = 0; j < sy; ++j)
                    setDot(*b, c * sx + i, r * sy + j);
        }
    }
    return b;
}

std::shared_ptr<const Bitmap> bitmapFromRaster(const QByteArray &rows, int bytesPerRow, int rowCount, int mode,
                                               int maxWidth)
{
    const int sx = imageScaleX(mode), sy = imageScaleY(mode);
    const int width = std::min(bytesPerRow * 8 * sx, std::max(maxWidth, 0));
    auto b = blank(width, rowCount * sy);
    const auto *d = reinterpret_cast<const uint8_t *>(rows.constData());
    for (int r = 0; r < rowCount; ++r) {
        const uint8_t *src = d + size_t(r) * size_t(bytesPerRow);
        uint8_t *dst = b->bits.data() + size_t(r * sy) * size_t(b->bytesPerRow);
        if (sx == 1) {
            // At scale 1 rows are copied whole, then dots past a cut width are cleared in the last
            // byte: width 13 keeps mask 0xF8.
            std::copy(src, src + b->bytesPerRow, dst);
            if (width & 7)
                dst[b->bytesPerRow - 1] &= uint8_t(0xFF << (8 - (width & 7)));
        } else {
            for (int x = 0; x < bytesPerRow * 8 && x * sx < width; ++x) {
                if ((src[x >> 3] >> (7 - (x & 7))) & 1) {
                    for (int i = 0; i < sx && x * sx + i < width; ++i)
                        setDot(*b, x * sx + i, r * sy);
                }
            }
        }
        // Vertical scaling copies the finished first row of each group into the sy - 1 rows below
        // it.
        for (int j = 1; j < sy; ++j)
            std::copy(dst, dst + b->bytesPerRow, dst + size_t(j) * size_t(b->bytesPerRow));
    }
    return b;
}

uint32_t NvImageStore::usedBytes() const
{
    uint32_t used = 0;
    for (const ColumnImage &image : m_images)
        used += uint32_t(image.data.size());
    return used;
}

bool NvImageStore::load(const QString &path, QString *error)
{
    m_images.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Layout: "VNVI", version 1, image count, then per image 16-bit little-endian x and y and x *
    // 8 * y data bytes, then a zlib CRC-32 of all before the last four bytes. Nothing past this
    // read limit is looked at.
    const QByteArray bytes = file.read(capacity + 4 * 256 + 64);
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    // Clearing the list here means a failed load never leaves some images loaded.
    auto damaged = [&](const char *why) {
        *error = QStringLiteral("NV image store %1 damaged (%2)").arg(path, QLatin1String(why));
        m_images.clear();
        return false;
    };
    if (n < 10 || bytes.left(4) != "VNVI" || p[4] != 1)
        return damaged("no store header");
    if (le(p + n - 4, 4) != uint32_t(crc32(0, p, uInt(n - 4))))
        return damaged("checksum");
    const int count = p[5];
    qsizetype pos = 6;
    uint64_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (pos + 4 > n - 4)
            return damaged("truncated");
        ColumnImage image;
        image.x = int(le(p + pos, 2));
        image.y = int(le(p + pos + 2, 2));
        pos += 4;
        const uint64_t size = uint64_t(image.x) * 8 * uint64_t(image.y);
        total += size;
        // Also requires that the images' total stays within capacity and that the data lies before
        // the checksum.
        if (image.x < 1 || image.x > nvMaxX || image.y < 1 || image.y > nvMaxY || total > capacity
            || uint64_t(pos) + size > uint64_t(n - 4))
            return damaged("image size");
        image.data = bytes.mid(pos, qsizetype(size));
        pos += qsizetype(size);
        m_images.push_back(std::move(image));
    }
    if (pos != n - 4)
        return damaged("trailing bytes");
    return true;
}

bool NvImageStore::save(const QString &path, QString *error) const
{
    // Writes the layout load() reads, with the CRC appended little-endian.
    QByteArray bytes("VNVI\x01", 5);
    bytes.append(char(m_images.size()));
    for (const ColumnImage &image : m_images) {
        const char header[4] = {char(image.x & 0xFF), char(image.x >> 8), char(image.y & 0xFF), char(image.y >> 8)};
        bytes.append(header, 4);
        bytes.append(image.data);
    }
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    for (int i = 0; i < 4; ++i)
        bytes.append(char((crc >> (8 * i)) & 0xFF));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

ImageReceiver ImageReceiver::raster(int bytesPerRow, int rows, int mode)
{
    ImageReceiver r;
    r.m_kind = Kind::Raster;
    r.m_bytesPerRow = bytesPerRow;
    r.m_rows = rows;
    r.m_mode = mode;
    const uint64_t bytes = uint64_t(bytesPerRow) * uint64_t(rows);
    r.m_declared = bytes;
    // Oversized raster data is counted and consumed but not kept; zero bytes is done at once.
    r.m_tooLarge = bytes > maxRasterBytes;
    r.m_keep = !r.m_tooLarge;
    if (r.m_keep)
        r.m_raster.reserve(qsizetype(bytes));
    r.m_left = bytes;
    r.m_done = bytes == 0;
    return r;
}

ImageReceiver ImageReceiver::nvDefinition(int count)
{
    ImageReceiver r;
    r.m_kind = Kind::Nv;
    r.m_imagesLeft = count;
    // Starts by expecting a 4-byte header; a count of 0 is done at once.
    r.m_headerGot = 0;
    r.m_done = count == 0;
    return r;
}

ImageReceiver ImageReceiver::download(int x, int y)
{
    ImageReceiver r;
    r.m_kind = Kind::Download;
    // Download bounds: y 1..48 and x * y up to 1536; invalid data is still consumed.
    r.m_invalid = x < 1 || y < 1 || y > 48 || x * y > 1536;
    r.m_images.push_back(ColumnImage{x, y, {}});
    r.startData(uint64_t(x) * uint64_t(y) * 8);
    r.m_done = r.m_left == 0;
    return r;
}

void ImageReceiver::startData(uint64_t bytes)
{
    m_declared += bytes;
    m_left = bytes;
    m_keep = !m_invalid && !m_tooLarge;
    // For NV, once the kept total would pass the store capacity, this image is dropped; m_tooLarge
    // and m_invalid are never cleared, so no later image is kept either.
    if (m_kind == Kind::Nv && m_kept + bytes > NvImageStore::capacity) {
        m_tooLarge = true;
        m_keep = false;
    }
    if (m_keep) {
        m_images.back().data.reserve(qsizetype(bytes));
        m_kept += bytes;
    }
    // -1 marks that data, not a header, is being read.
    m_headerGot = -1;
}

size_t ImageReceiver::feed(const uint8_t *p, size_t n)
{
    size_t used = 0;
    while (used < n && !m_done) {
        if (m_kind == Kind::Nv && m_headerGot >= 0) {
            m_header[m_headerGot++] = p[used++];
            if (m_headerGot == 4) {
                const int x = m_header[0] | m_header[1] << 8;
                const int y = m_header[2] | m_header[3] << 8;
                if (x < 1 || x > nvMaxX || y < 1 || y > nvMaxY)
                    m_invalid = true;
                m_images.push_back(ColumnImage{x, y, {}});
                --m_imagesLeft;
                startData(uint64_t(x) * 8 * uint64_t(y));
            }
        } else {
            const size_t take = size_t(std::min<uint64_t>(m_left, n - used));
            if (m_keep) {
                QByteArray &target = m_kind == Kind::Raster ? m_raster : m_images.back().data;
                target.append(reinterpret_cast<const char *>(p + used), qsizetype(take));
            }
            used += take;
            m_left -= take;
        }
        // After an image's data, an NV definition with images left goes back to a header;
        // otherwise the receiver is done and feed stops, returning fewer than n bytes when the
        // rest belongs to the caller.
        if (m_left == 0 && m_headerGot < 0) {
            if (m_kind == Kind::Nv && m_imagesLeft > 0)
                m_headerGot = 0;
            else
                m_done = true;
        }
    }
    return used;
}

} // namespace vprinter
