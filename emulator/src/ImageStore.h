#pragma once

#include "Page.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace vprinter {

// An image as FS q and GS * carry it: x and y in units of 8 dots, then for each dot column,
// left to right, y bytes from the top, the top dot in the most significant bit.
struct ColumnImage
{
    int x = 0;
    int y = 0;
    QByteArray data; // x * 8 * y bytes

    int widthDots() const { return x * 8; }
    int heightDots() const { return y * 8; }
};

// Print modes of FS p, GS / and GS v 0: 0 normal, 1 double width, 2 double height, 3 both
// (also as 30..33).
inline int imageScaleX(int mode) { return (mode & 1) ? 2 : 1; }
inline int imageScaleY(int mode) { return (mode & 2) ? 2 : 1; }

// The picture of an image at a print mode's scale, at most `maxWidth` dots wide (the rest
// is cut off).
std::shared_ptr<const Bitmap> bitmapFromColumns(const ColumnImage &image, int mode, int maxWidth);
std::shared_ptr<const Bitmap> bitmapFromRaster(const QByteArray &rows, int bytesPerRow, int rowCount, int mode,
                                               int maxWidth);

// The NV image memory: images 1..n defined together by FS q, kept across restarts and power
// off in a file of the state folder. Holds at most `capacity` bytes of image data.
class NvImageStore
{
public:
    static constexpr uint32_t capacity = 256 * 1024;

    const std::vector<ColumnImage> &images() const { return m_images; }
    uint32_t usedBytes() const;
    void replace(std::vector<ColumnImage> images) { m_images = std::move(images); }
    void clear() { m_images.clear(); }

    // File: "VNVI", version 1, count, then per image x (2 bytes LE), y (2 bytes LE) and its
    // data, then the CRC-32 of everything before it (4 bytes LE). A missing file is an empty
    // store; a damaged one is refused whole.
    bool load(const QString &path, QString *error);
    bool save(const QString &path, QString *error) const;

private:
    std::vector<ColumnImage> m_images;
};

// Takes the data of an image command as the bytes come (a command may be split across
// reads and may be far longer than a read). Keeps at most what the printer could use:
// raster data up to maxRasterBytes, NV data up to the NV capacity; the rest is counted and
// dropped.
class ImageReceiver
{
public:
    enum class Kind { Raster, Nv, Download };
    static constexpr uint64_t maxRasterBytes = 8u << 20;

    static ImageReceiver raster(int bytesPerRow, int rows, int mode);
    static ImageReceiver nvDefinition(int count);
    static ImageReceiver download(int x, int y);

    // Uses bytes of p[0..n-1]; returns how many.
    size_t feed(const uint8_t *p, size_t n);
    bool done() const { return m_done; }

    Kind kind() const { return m_kind; }
    // Raster
    int bytesPerRow() const { return m_bytesPerRow; }
    int rows() const { return m_rows; }
    int mode() const { return m_mode; }
    const QByteArray &rasterData() const { return m_raster; }
    // Nv and Download
    std::vector<ColumnImage> &images() { return m_images; }
    bool tooLarge() const { return m_tooLarge; }   // beyond what the printer keeps
    bool invalid() const { return m_invalid; }     // a size out of range
    uint64_t declaredBytes() const { return m_declared; }

private:
    void startData(uint64_t bytes);

    Kind m_kind = Kind::Raster;
    bool m_done = false;
    int m_bytesPerRow = 0;
    int m_rows = 0;
    int m_mode = 0;
    QByteArray m_raster;
    uint64_t m_left = 0;          // data bytes still to come for the current part
    bool m_keep = true;           // whether the current part's bytes are kept
    int m_imagesLeft = 0;         // Nv: image headers still to come
    uint8_t m_header[4] = {};
    int m_headerGot = -1;         // Nv: bytes of the current image header, -1 when in data
    std::vector<ColumnImage> m_images;
    uint64_t m_kept = 0;
    uint64_t m_declared = 0;
    bool m_tooLarge = false;
    bool m_invalid = false;
};

} // namespace vprinter
