#pragma once

#include <QImage>
#include <QString>

#include <ZXing/BarcodeFormat.h>

#include <optional>
#include <string>

// Reading printed barcodes back with a real decoder (zxing-cpp), for the tests that print on
// the virtual printer.
namespace barcodereader {

// The page picture in grey with a white border around it, as paper has beside its printable
// width (the symbols' quiet zones); a null picture when the file cannot be read.
QImage pageWithMargin(const QString &path);

// Decodes the one barcode of a page in a child process (a decoder that aborts on a picture
// fails the test instead of ending it). Returns the text, or for PDF417 the bytes, the symbol
// carries; nothing when none was read.
std::optional<std::string> decode(const QImage &page, ZXing::BarcodeFormat format);

} // namespace barcodereader
