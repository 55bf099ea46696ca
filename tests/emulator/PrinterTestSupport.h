#pragma once

#include "VirtualPrinter.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <ostream>

#include <memory>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vprinter::test {

// Bytes from a hex text such as "1D F9 43 00" (spaces ignored).
QByteArray hx(const char *hexText);
// Hex text of bytes, for readable failures.
std::string hexOf(const QByteArray &bytes);

// A printer whose pages are kept (and rendered on demand).
struct PrinterWithPages
{
    explicit PrinterWithPages(VirtualPrinter::Options options = {});
    std::unique_ptr<VirtualPrinter> printer;
    std::vector<Page> pages;
    QImage image(size_t index) const;
};

// Rows with ink (any pixel darker than `threshold`) grouped into bands of adjacent rows;
// bands fewer than `mergeGap` blank rows apart count as one (text and its underline).
struct Band
{
    int top;
    int bottom; // inclusive
};
std::vector<Band> inkBands(const QImage &image, int firstRow, int lastRow, int mergeGap = 0, int threshold = 160);
int darkestPixel(const QImage &image);

} // namespace vprinter::test
