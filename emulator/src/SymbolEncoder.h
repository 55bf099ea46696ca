#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vprinter {

// A barcode as modules: rows of dark (1) and light (0) modules, all rows equally wide.
struct EncodedSymbol
{
    QString symbology;          // "EAN13", "CODE128", "PDF417", ...
    QByteArray content;         // what the bars carry (CODE128 without its code-set marks)
    QString text;               // human-readable text ("" for PDF417)
    int columns = 0;            // modules per row
    std::vector<std::vector<uint8_t>> rows;
    bool twoDimensional = false;
};

// The PDF417 settings of GS ( k (volatile: reset by ESC @).
struct Pdf417Settings
{
    int columns = 0;       // 0 automatic, 1..30
    int rows = 0;          // 0 automatic, 3..90
    int moduleWidth = 3;   // dots, 2..8
    int rowHeight = 3;     // module widths, 2..8
    int errorLevel = 1;    // 0..8
    bool truncated = false;
    QByteArray data;       // stored symbol data
};

// Checks the data of a GS k barcode the way the printer reads it and encodes it.
// `code` is the length-form code (41..49, and the printer's own 80 MSI, 81 Plessey).
// Returns nullopt with `why` set when the printer refuses the data.
std::optional<EncodedSymbol> encodeLinear(uint8_t code, const QByteArray &data, QString &why);

// Encodes the stored PDF417 data with the settings.
std::optional<EncodedSymbol> encodePdf417(const Pdf417Settings &settings, QString &why);

// The name of a length-form code, or an empty string when the printer has no such barcode.
QString symbologyName(uint8_t code);

} // namespace vprinter
