// The image commands of the virtual printer: GS v 0 (raster), FS q / FS p (NV images),
// GS * / GS / (downloaded image), and 1D F9 4E (inventory, clear NV images).
#include "VirtualPrinter.h"

#include <QDir>
#include <QFile>

namespace vprinter {

namespace {

// Print modes arrive as digits '0'..'3' or as raw bytes. Digits map to 0..3 and any other byte
// stays as it is, so anything above 3 is an unknown mode.
int modeOf(uint8_t b)
{
    return (b >= '0' && b <= '3') ? b - '0' : b;
}

} // namespace

// Keeps the receiver as the image in progress and finishes it at once if it already reports done.
// Only the header length is returned as consumed.
size_t VirtualPrinter::startImage(ImageReceiver receiver, size_t header)
{
    m_image = std::move(receiver);
    if (m_image->done())
        finishImage();
    return header;
}

void VirtualPrinter::finishImage()
{
    // The receiver is moved out and m_image cleared before dispatch, so no image is in progress
    // while its result is used.
    ImageReceiver r = std::move(*m_image);
    m_image.reset();
    switch (r.kind()) {
    case ImageReceiver::Kind::Raster:
        if (r.tooLarge()) {
            diagnostic(QStringLiteral("raster image of %1 bytes exceeds %2, not printed")
                           .arg(r.declaredBytes()).arg(ImageReceiver::maxRasterBytes));
            return;
        }
        // A raster with no rows or no bytes per row is consumed silently.
        if (r.bytesPerRow() == 0 || r.rows() == 0)
            return;
        // The bitmap is limited to the width right of the left margin. The full width passed on is
        // bytes per row × 8 dots, scaled by the mode's horizontal factor.
        printImage(bitmapFromRaster(r.rasterData(), r.bytesPerRow(), r.rows(), r.mode(),
                                    m_pages.paperWidth() - m_modes.leftMargin),
                   r.bytesPerRow() * 8 * imageScaleX(r.mode()));
        return;
    case ImageReceiver::Kind::Nv: {
        if (r.invalid()) {
            diagnostic(QStringLiteral("NV image size out of range (x 1..1023, y 1..288), definition refused"));
            return;
        }
        // A definition larger than the NV capacity is refused before replace, so the images
        // already stored survive.
        if (r.tooLarge()) {
            diagnostic(QStringLiteral("NV images need %1 bytes, the NV memory holds %2: definition refused, "
                                      "stored images kept")
                           .arg(r.declaredBytes()).arg(NvImageStore::capacity));
            return;
        }
        // A definition replaces all stored images and, with a state folder, is saved at once; a
        // failed save is only reported, and the images stay in memory.
        m_nv.replace(std::move(r.images()));
        logEvent("NV images defined: " + QByteArray::number(int(m_nv.images().size())));
        QString error;
        if (!nvFilePath().isEmpty() && !m_nv.save(nvFilePath(), &error))
            diagnostic(error);
        return;
    }
    case ImageReceiver::Kind::Download:
        if (r.invalid()) {
            diagnostic(QStringLiteral("downloaded image size out of range (x 1..255, y 1..48, x*y <= 1536), refused"));
            return;
        }
        // The download receiver's first image becomes the downloaded image, replacing any earlier
        // one.
        m_downloaded = std::move(r.images().front());
        return;
    }
}

void VirtualPrinter::printImage(std::shared_ptr<const Bitmap> image, int fullWidth)
{
    // Nothing is drawn without a page sink or when printing is not possible. An image wider than
    // the space is still added, with a diagnostic about the clipping.
    if (!m_pages.hasSink() || !canPrint())
        return;
    const int available = m_pages.paperWidth() - m_modes.leftMargin;
    if (fullWidth > available)
        diagnostic(QStringLiteral("image %1 dots wide clipped to the paper's %2").arg(fullWidth).arg(available));
    m_pages.addImage(std::move(image), lineLayout());
}

#define NEED(k) \
    do { \
        if (n < size_t(k)) \
            return 0; \
    } while (0)

size_t VirtualPrinter::printNvImage(const uint8_t *p, size_t n)
{
    NEED(4);
    const int number = p[2];
    const int mode = modeOf(p[3]);
    if (mode > 3) {
        diagnostic(QStringLiteral("NV image print mode %1 unknown, ignored").arg(p[3]));
        return 4;
    }
    // NV images are numbered from 1; 0 or a number past the stored count prints nothing. Every
    // outcome consumes the 4 bytes.
    if (number < 1 || size_t(number) > m_nv.images().size()) {
        diagnostic(QStringLiteral("NV image %1 not defined, nothing printed").arg(number));
        return 4;
    }
    const ColumnImage &image = m_nv.images()[size_t(number - 1)];
    printImage(bitmapFromColumns(image, mode, m_pages.paperWidth() - m_modes.leftMargin),
               image.widthDots() * imageScaleX(mode));
    return 4;
}

size_t VirtualPrinter::printDownloadedImage(const uint8_t *p, size_t n)
{
    NEED(3);
    const int mode = modeOf(p[2]);
    if (mode > 3) {
        diagnostic(QStringLiteral("downloaded image print mode %1 unknown, ignored").arg(p[2]));
        return 3;
    }
    // The mode is remembered even when there is no downloaded image to print.
    m_modes.bitImageMode = mode;
    if (!m_downloaded) {
        diagnostic(QStringLiteral("no downloaded bit image, nothing printed"));
        return 3;
    }
    printImage(bitmapFromColumns(*m_downloaded, mode, m_pages.paperWidth() - m_modes.leftMargin),
               m_downloaded->widthDots() * imageScaleX(mode));
    return 3;
}

size_t VirtualPrinter::imageExtension(const uint8_t *p, size_t n)
{
    NEED(4);
    if (p[3] == 0x00) {
        // 4E, printable width (2 bytes), NV capacity (4 bytes), count, x y of each NV image
        // (2 + 2 bytes), x y of the downloaded image (1 + 1 byte, 00 00 when none).
        QByteArray answer;
        // Multi-byte values go little-endian: a paper width of 576 dots is sent as 40 02.
        const int width = m_pages.paperWidth();
        const uint32_t capacity = NvImageStore::capacity;
        answer.append(char(0x4E));
        answer.append(char(width & 0xFF)).append(char(width >> 8));
        for (int i = 0; i < 4; ++i)
            answer.append(char((capacity >> (8 * i)) & 0xFF));
        // The image count takes a single byte.
        answer.append(char(m_nv.images().size()));
        for (const ColumnImage &image : m_nv.images()) {
            answer.append(char(image.x & 0xFF)).append(char(image.x >> 8));
            answer.append(char(image.y & 0xFF)).append(char(image.y >> 8));
        }
        // 00 00 stands for no downloaded image.
        answer.append(char(m_downloaded ? m_downloaded->x : 0));
        answer.append(char(m_downloaded ? m_downloaded->y : 0));
        reply(answer);
        return 4;
    }
    if (p[3] == 0x01) {
        m_nv.clear();
        logEvent("NV images cleared");
        QString error;
        if (!nvFilePath().isEmpty() && !m_nv.save(nvFilePath(), &error))
            diagnostic(error);
        // After clearing, the byte 06 (ASCII ACK) confirms the command.
        reply(uint8_t(0x06));
        return 4;
    }
    diagnostic(QStringLiteral("image command 1D F9 4E %1 unknown, ignored").arg(p[3], 2, 16, QLatin1Char('0')));
    return 4;
}

QString VirtualPrinter::imagesLine() const
{
    // With two images the line reads "ok nv=2 bytes=used/capacity 1:WxH 2:WxH dl=none", sizes in
    // dots.
    QString line = QStringLiteral("ok nv=%1 bytes=%2/%3").arg(m_nv.images().size()).arg(m_nv.usedBytes()).arg(NvImageStore::capacity);
    int i = 1;
    for (const ColumnImage &image : m_nv.images())
        line += QStringLiteral(" %1:%2x%3").arg(i++).arg(image.widthDots()).arg(image.heightDots());
    if (m_downloaded)
        line += QStringLiteral(" dl=%1x%2").arg(m_downloaded->widthDots()).arg(m_downloaded->heightDots());
    else
        line += QStringLiteral(" dl=none");
    return line;
}

QString VirtualPrinter::nvFilePath() const
{
    // Without a state folder the path is empty, which turns off both loading and saving, so NV
    // images live only in memory.
    if (m_options.stateFolder.isEmpty())
        return {};
    return QDir(m_options.stateFolder).filePath(QStringLiteral("nv-images.dat"));
}

void VirtualPrinter::loadNvImages()
{
    const QString path = nvFilePath();
    if (path.isEmpty())
        return;
    QString error;
    // A file that fails to load is moved to name.bad and the printer starts with no NV images. Any
    // older .bad is removed first, because QFile::rename does not overwrite.
    if (m_nv.load(path, &error))
        return;
    const QString aside = path + QStringLiteral(".bad");
    QFile::remove(aside);
    QFile::rename(path, aside);
    diagnostic(QStringLiteral("%1, moved to %2, no NV images").arg(error, aside));
}

std::vector<ColumnImage> VirtualPrinter::nvImages() const
{
    // Both readers take m_mutex and return values, never references into the printer's state.
    std::lock_guard lock(m_mutex);
    return m_nv.images();
}

std::optional<ColumnImage> VirtualPrinter::downloadedImage() const
{
    std::lock_guard lock(m_mutex);
    return m_downloaded;
}

} // namespace vprinter
