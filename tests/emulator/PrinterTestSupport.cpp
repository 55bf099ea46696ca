/*
 * Helpers for the emulator tests: hex conversion for byte streams and readable failures, a printer
 * wrapper that collects every emitted page and renders it on demand, and image scans that find
 * inked row bands or the darkest grey value.
 */
#include "PrinterTestSupport.h"

#include "PageRenderer.h"

#include <algorithm>

namespace vprinter::test {

QByteArray hx(const char *hexText)
{
    QByteArray text(hexText);
    // Spaces are stripped before decoding, so "1D F9" yields two bytes.
    text.replace(' ', "");
    return QByteArray::fromHex(text);
}

std::string hexOf(const QByteArray &bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

PrinterWithPages::PrinterWithPages(VirtualPrinter::Options options)
    : printer(std::make_unique<VirtualPrinter>(options))
{
    // The sink moves each finished page into pages in emission order, so pages[i] is the i-th
    // page.
    printer->setPageSink([this](Page &&page) { pages.push_back(std::move(page)); });
}

QImage PrinterWithPages::image(size_t index) const
{
    return PageRenderer::render(pages.at(index));
}

std::vector<Band> inkBands(const QImage &image, int firstRow, int lastRow, int mergeGap, int threshold)
{
    std::vector<Band> bands;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    bool inBand = false;
    for (int y = std::max(firstRow, 0); y <= std::min(lastRow, grey.height() - 1); ++y) {
        const uchar *row = grey.constScanLine(y);
        const bool ink = std::any_of(row, row + grey.width(), [threshold](uchar v) { return v < threshold; });
        // A new band opens only on the first inked row after a blank one, and only if at least
        // mergeGap blank rows separate it from the previous band; e.g. with mergeGap 6, a band
        // ending at row 20 and ink at row 24 (gap 3) just extends that band to row 24.
        if (ink && !inBand && (bands.empty() || y - bands.back().bottom - 1 >= mergeGap))
            bands.push_back({y, y});
        if (ink)
            bands.back().bottom = y;
        inBand = ink;
    }
    return bands;
}

int darkestPixel(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Starts at white, so an image with no rows gives 255.
    int darkest = 255;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        darkest = std::min<int>(darkest, *std::min_element(row, row + grey.width()));
    }
    return darkest;
}

} // namespace vprinter::test
