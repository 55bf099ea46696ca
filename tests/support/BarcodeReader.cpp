/*
 * Loads a printed page as a grey picture with a white border and decodes its one barcode with
 * zxing-cpp in a forked child. The child writes what it read to a pipe and exits 0, or exits 1
 * when nothing was found. The parent reads the pipe to its end, reaps the child, and keeps the
 * result only after a normal exit with status 0, so a decoder crash yields nothing.
 */
#include "BarcodeReader.h"

#define ZX_USE_UTF8 1 // text() as UTF-8
#include <ZXing/ReadBarcode.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

namespace barcodereader {

QImage pageWithMargin(const QString &path)
{
    QImage page(path);
    if (page.isNull())
        return {};
    page = page.convertToFormat(QImage::Format_Grayscale8);
    // The 80 extra pixels give 40 on each side: a 384x200 page becomes 464x280 with the page
    // placed at (40,40).
    QImage padded(page.width() + 80, page.height() + 80, QImage::Format_Grayscale8);
    padded.fill(255);
    for (int y = 0; y < page.height(); ++y)
        std::copy_n(page.constScanLine(y), page.width(), padded.scanLine(y + 40) + 40);
    return padded;
}

std::optional<std::string> decode(const QImage &page, ZXing::BarcodeFormat format)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                    int(page.bytesPerLine()));
        ZXing::DecodeHints hints;
        hints.setFormats(format);
        hints.setTryHarder(true);
        hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            ::_exit(1);
        // PDF417 keeps its raw bytes; the other formats give their text as UTF-8.
        const std::string text = format == ZXing::BarcodeFormat::PDF417
            ? std::string(result.bytes().begin(), result.bytes().end())
            : result.text();
        [[maybe_unused]] const auto n = ::write(fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    // End of file comes only when every write end is closed, so the parent closes its own copy
    // first and then reads until the child exits.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

} // namespace barcodereader
