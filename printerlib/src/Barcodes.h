#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt::barcodes {

using Bytes = std::vector<std::uint8_t>;

// The one-dimensional symbologies the library prints. ISBN is printed as EAN-13.
enum class Symbology { Ean8, Ean13, Upca, Upce, Code39, Code93, Code128, Itf, Codabar, Msi, Plessey, Isbn };

// GS k symbology codes (length form). MSI and Plessey are the printer's own codes.
constexpr std::uint8_t kUpca = 0x41;
constexpr std::uint8_t kUpce = 0x42;
constexpr std::uint8_t kEan13 = 0x43;
constexpr std::uint8_t kEan8 = 0x44;
constexpr std::uint8_t kCode39 = 0x45;
constexpr std::uint8_t kItf = 0x46;
constexpr std::uint8_t kCodabar = 0x47;
constexpr std::uint8_t kCode93 = 0x48;
constexpr std::uint8_t kCode128 = 0x49;
constexpr std::uint8_t kMsi = 0x80;
constexpr std::uint8_t kPlessey = 0x81;

// Largest data of one GS k command (its length byte).
constexpr std::size_t kMaxLinearData = 255;

// What a builder returns: the command bytes, or why the input was refused.
struct Built
{
    Bytes bytes;
    std::string error; // empty when bytes are valid
    bool ok() const { return error.empty(); }
};

// ConfiguraCodigoBarras: bar height in dots (1..255), module width 0 thin / 1 medium /
// 2 thick (2, 3, 4 dots), human-readable text 0 none / 1 above / 2 below / 3 both, its
// font 0 normal (font A) / 1 condensed (font B), alignment 0 left / 1 centre / 2 right.
// The bytes set the first four in the printer; the alignment is sent with each barcode.
Built setup(int height, int width, int textPosition, int font, int alignment);

// The GS k command (length form) for `data`, validated for the symbology.
Built linear(Symbology symbology, std::string_view data);

// PDF417: data columns (0 automatic, 1..30), row height as a multiple of the module width
// (2..8), module width in dots (2..8), error-correction level (0..8). The bytes set the
// four, store the data and print the symbol.
Built pdf417(int columns, int rowHeight, int moduleWidth, int errorLevel, std::string_view data);

// Check digit helpers (digits only, no check digit in the input).
int ean13CheckDigit(std::string_view twelveDigits);  // also EAN-8 on seven, UPC-A on eleven
std::string upceToUpca(std::string_view sevenDigits); // number system + six digits -> eleven

// ISBN text ("1-56592-292-X 90000", "978-1-56592-292-1", ...) to EAN-13 data
// ("9781565922921+90000"); nullopt with `error` set when it is not an ISBN.
std::optional<std::string> isbnToEan13(std::string_view text, std::string& error);

} // namespace varnholt::barcodes
