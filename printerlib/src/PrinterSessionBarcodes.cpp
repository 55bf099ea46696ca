// The barcode operations of the session: validation and bytes come from Barcodes.cpp;
// here they are sent and the printer's verdict is read back.
#include "PrinterSession.h"

namespace varnholt {

namespace {

constexpr std::uint8_t kPrinted = 0x06;
constexpr std::uint8_t kNotPrinted = 0x15;

} // namespace

int PrinterSession::invalid(std::string message)
{
    m_lastError = std::move(message);
    return -2;
}

int PrinterSession::configuraCodigoBarras(int height, int width, int textPosition, int font, int alignment)
{
    const barcodes::Built built = barcodes::setup(height, width, textPosition, font, alignment);
    if (!built.ok())
        return invalid(built.error);
    if (!send(built.bytes.data(), built.bytes.size()))
        return 0;
    m_barcodeAlignment = alignment;
    return 1;
}

int PrinterSession::imprimeCodigoBarras(barcodes::Symbology symbology, const char* data)
{
    if (!data)
        return invalid("No barcode data given");
    const barcodes::Built built = barcodes::linear(symbology, data);
    if (!built.ok())
        return invalid(built.error);
    return printBarcode(built.bytes);
}

int PrinterSession::imprimeCodigoBarrasPdf417(int columns, int rowHeight, int moduleWidth, int errorLevel,
                                              const char* data)
{
    if (!data)
        return invalid("No barcode data given");
    const barcodes::Built built = barcodes::pdf417(columns, rowHeight, moduleWidth, errorLevel, data);
    if (!built.ok())
        return invalid(built.error);
    return printBarcode(built.bytes);
}

// Alignment, the symbol, alignment back to left, then the barcode result query, in one
// write. A port that cannot answer (write-only device, unidirectional parallel port) gets
// the same bytes without the query, and a barcode sent counts as printed.
int PrinterSession::printBarcode(const std::vector<std::uint8_t>& symbol)
{
    if (!ready())
        return 0;
    std::vector<std::uint8_t> bytes = {0x1B, 0x61, static_cast<std::uint8_t>(m_barcodeAlignment)};
    bytes.insert(bytes.end(), symbol.begin(), symbol.end());
    bytes.insert(bytes.end(), {0x1B, 0x61, 0x00});
    if (!canRead()) {
        m_lastError.clear();
        return send(bytes.data(), bytes.size()) ? 1 : 0;
    }
    bytes.insert(bytes.end(), {0x1D, 0xF9, 0x42, 0x00});
    std::uint8_t reply = 0;
    const auto call = request(bytes.data(), bytes.size());
    if (!call || !readExact(&reply, 1, *call))
        return 0;
    replyComplete();
    if (reply == kPrinted) {
        m_lastError.clear();
        return 1;
    }
    if (reply == kNotPrinted) {
        m_lastError = "The printer did not print the barcode (off-line, or the symbol does not fit the paper)";
        return -1;
    }
    return fail("Unexpected answer to the barcode result query");
}

} // namespace varnholt
