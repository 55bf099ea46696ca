// Barcodes of the virtual printer: GS k (both forms), GS ( k PDF417, and drawing the
// symbols with their human-readable text into the page.
#include "VirtualPrinter.h"

#include <algorithm>

namespace vprinter {

namespace {

// PDF417 data held for one GS ( k store command (more is refused and skipped).
constexpr size_t maxSymbolData = 4096;
constexpr int textGap = 4; // dots between the bars and their text

// Makes a command parser return 0, consuming nothing, until at least k bytes of the command are
// present.
#define NEED(k) \
    do { \
        if (n < size_t(k)) \
            return 0; \
    } while (0)

} // namespace

// Marks the barcode as not printed and reports why as a diagnostic; every refused barcode below
// goes through here.
void VirtualPrinter::refuseBarcode(const QString &why)
{
    m_barcodePrinted = false;
    diagnostic(QStringLiteral("barcode not printed: ") + why);
}

// GS k m d1..dk NUL (m 0..6) or GS k m n d1..dn (m 41.. and the printer's own 80, 81).
size_t VirtualPrinter::commandBarcode(const uint8_t *p, size_t n)
{
    // p[0] and p[1] are GS k themselves, so the type m is the third byte.
    NEED(3);
    const uint8_t m = p[2];
    if (m <= 6) {
        // The first form looks for the closing NUL in at most 256 data bytes. With p[7] 0, for
        // example, the data are p[3..6] and 8 bytes are consumed.
        const size_t limit = std::min<size_t>(n, 3 + 256);
        for (size_t i = 3; i < limit; ++i) {
            if (p[i] == 0) {
                // Types 0..6 become 0x41..0x47, the codes the second form takes, so both forms
                // reach the encoder the same way.
                printLinear(uint8_t(0x41 + m), QByteArray(reinterpret_cast<const char *>(p + 3), qsizetype(i - 3)));
                return i + 1;
            }
        }
        // The command is given up only after 256 data bytes have arrived without a NUL. With
        // fewer, the NUL may still come, so 0 asks for more bytes.
        if (n >= 3 + 256) {
            refuseBarcode(QStringLiteral("data without their closing 00"));
            return unknown(p, n, 3 + 256);
        }
        return 0;
    }
    // The second form carries its data length in p[3], and the whole command, header plus p[3]
    // bytes, must be present.
    NEED(4);
    NEED(4 + size_t(p[3]));
    const QByteArray data(reinterpret_cast<const char *>(p + 4), p[3]);
    // Types 7..0x40 are consumed whole and refused, so their data bytes are not read as further
    // commands.
    if (m < 0x41) {
        refuseBarcode(QStringLiteral("barcode type %1 not supported").arg(m, 2, 16, QLatin1Char('0')).toUpper());
        return 4 + size_t(p[3]);
    }
    printLinear(m, data);
    return 4 + size_t(p[3]);
}

// GS ( k pL pH cn fn [parameters]: cn 30 is PDF417; other symbols are skipped with a note.
size_t VirtualPrinter::commandSymbol(const uint8_t *p, size_t n)
{
    // pL and pH count everything after them (cn, fn and parameters) little-endian: pL 08 with pH
    // 00 means 8 bytes.
    NEED(5);
    const size_t length = size_t(p[3]) | size_t(p[4]) << 8;
    // Checked before waiting for the whole command, so a store over maxSymbolData data bytes plus
    // cn fn m goes to skipData. The stored data are dropped as well, so a later print does not use
    // older data.
    if (length > maxSymbolData + 3) {
        m_pdf417.data.clear();
        refuseBarcode(QStringLiteral("PDF417 data of %1 bytes, more than the printer holds").arg(length - 3));
        return skipData(5, length, n);
    }
    NEED(5 + length);
    const size_t total = 5 + length;
    // Without cn and fn there is nothing to dispatch on; the bytes are simply consumed.
    if (length < 2) {
        diagnostic(QStringLiteral("2D symbol command of %1 bytes, skipped").arg(length));
        return total;
    }
    const uint8_t cn = p[5];
    const uint8_t fn = p[6];
    if (cn != 0x30) {
        diagnostic(QStringLiteral("2D symbol %1 not supported, skipped").arg(cn, 2, 16, QLatin1Char('0')).toUpper());
        return total;
    }
    // a is the first parameter byte, or -1 when there is none, and that value then shows in the
    // diagnostics.
    const int a = length >= 3 ? p[7] : -1;
    // A setting applies only when the command has exactly one parameter and it is in range;
    // otherwise the current value stays.
    auto setting = [&](const char *what, int &target, bool valid) {
        if (length == 3 && valid)
            target = a;
        else
            diagnostic(QStringLiteral("PDF417 %1 %2 out of range, ignored").arg(QLatin1String(what)).arg(a));
    };
    switch (fn) {
    case 0x41:
        setting("columns", m_pdf417.columns, a >= 0 && a <= 30);
        break;
    case 0x42:
        setting("rows", m_pdf417.rows, a == 0 || (a >= 3 && a <= 90));
        break;
    case 0x43:
        setting("module width", m_pdf417.moduleWidth, a >= 2 && a <= 8);
        break;
    case 0x44:
        setting("row height", m_pdf417.rowHeight, a >= 2 && a <= 8);
        break;
    case 0x45:
        // Only the form with m 0x30 and a digit '0'..'8' is taken, stored as level 0..8.
        if (length == 4 && a == 0x30 && p[8] >= 0x30 && p[8] <= 0x38)
            m_pdf417.errorLevel = p[8] - 0x30;
        else
            diagnostic(QStringLiteral("PDF417 error correction not supported, ignored"));
        break;
    case 0x46:
        if (length == 3 && (a == 0 || a == 1))
            m_pdf417.truncated = a == 1;
        else
            diagnostic(QStringLiteral("PDF417 option %1 out of range, ignored").arg(a));
        break;
    case 0x50:
        // The stored data are everything after cn fn m, length - 3 bytes: length 8 stores 5 bytes,
        // and length 3 stores an empty buffer.
        if (length >= 3 && a == 0x30)
            m_pdf417.data = QByteArray(reinterpret_cast<const char *>(p + 8), qsizetype(length - 3));
        else
            diagnostic(QStringLiteral("PDF417 store with m %1 not supported, ignored").arg(a));
        break;
    case 0x51: {
        if (length != 3 || a != 0x30) {
            refuseBarcode(QStringLiteral("PDF417 print with m %1 not supported").arg(a));
            break;
        }
        QString why;
        const auto symbol = encodePdf417(m_pdf417, why);
        if (!symbol) {
            refuseBarcode(why);
            break;
        }
        // Rows are rowHeight module widths tall, so module width 3 and row height 3 give 9-dot
        // rows. The reported column count removes the fixed modules (69, or 35 when truncated) and
        // divides by 17: 120 modules untruncated give 3 columns.
        printSymbol(*symbol, m_pdf417.moduleWidth, m_pdf417.rowHeight * m_pdf417.moduleWidth,
                    QStringLiteral("columns %1 rows %2 level %3")
                        .arg((symbol->columns - (m_pdf417.truncated ? 35 : 69)) / 17)
                        .arg(symbol->rows.size())
                        .arg(m_pdf417.errorLevel));
        break;
    }
    default:
        diagnostic(QStringLiteral("PDF417 function %1 not supported, skipped").arg(fn, 2, 16, QLatin1Char('0')).toUpper());
        break;
    }
    return total;
}

#undef NEED

void VirtualPrinter::printLinear(uint8_t code, const QByteArray &data)
{
    QString why;
    auto symbol = encodeLinear(code, data, why);
    if (!symbol) {
        refuseBarcode(why);
        return;
    }
    if (symbol->symbology == QLatin1String("EAN13"))
        symbol->text.replace(QLatin1Char('+'), QLatin1Char(' ')); // the add-on stands apart
    // Linear codes take their module width and bar height from the current modes and pass no
    // details to the barcode record.
    printSymbol(*symbol, m_modes.barcodeModule, m_modes.barcodeHeight, {});
}

// Draws the symbol: `moduleWidth` dots per module, `rowHeight` dots per row, placed by
// the alignment and left margin, with the text above and/or below as GS H says.
void VirtualPrinter::printSymbol(const EncodedSymbol &symbol, int moduleWidth, int rowHeight, const QString &details)
{
    // When printing is not possible, the barcode counts as not printed and no record is emitted.
    if (!canPrint()) {
        m_barcodePrinted = false;
        return;
    }
    const LineLayout layout = lineLayout();
    const int paper = m_pages.paperWidth();
    // Bars that do not fit between the left margin and the paper edge are refused whole, never
    // clipped.
    const int available = std::max(paper - layout.leftMargin, 0);
    const int width = symbol.columns * moduleWidth;
    if (width > available) {
        refuseBarcode(QStringLiteral("%1 is %2 dots wide, the printable width %3").arg(symbol.symbology).arg(width).arg(available));
        return;
    }
    const int height = int(symbol.rows.size()) * rowHeight;
    // 2D symbols get no readable text. For linear codes, bit 1 of the GS H value puts the text
    // above and bit 2 below, so 3 gives both.
    const int textPosition = symbol.twoDimensional ? 0 : m_modes.barcodeText;
    m_barcodePrinted = true;
    // The record is emitted before the page sink check, so barcodes are reported even when no
    // pages are rendered.
    if (m_barcodes)
        m_barcodes(BarcodeRecord{symbol.symbology, symbol.content, height, moduleWidth, textPosition,
                                 m_modes.barcodeFont, details});
    if (!m_pages.hasSink())
        return;

    // Alignment 1 centres and 2 right-aligns within the available width. With paper 576, margin 0
    // and width 200, centring gives barX 188.
    int barX = layout.leftMargin;
    if (layout.align == 1)
        barX += (available - width) / 2;
    else if (layout.align == 2)
        barX += available - width;

    // Builds one text line centred on the bars, with gapAfter dots below it. The left edge is
    // clamped to the paper: barX 0, width 100 and 120 dots of text give -10, clamped to 0.
    auto textLine = [&](int gapAfter) {
        PrintedLine line;
        Glyph g;
        if (m_modes.barcodeFont == 1)
            g.flags |= Glyph::FontB;
        for (const char32_t c : symbol.text.toUcs4()) {
            g.code = c;
            line.glyphs.push_back(g);
        }
        const int textWidth = int(line.glyphs.size()) * g.width();
        line.height = g.height();
        line.advance = line.height + gapAfter;
        line.leftMargin = std::clamp(barX + (width - textWidth) / 2, 0, std::max(paper - textWidth, 0));
        m_pages.addLine(std::move(line), layout);
    };

    if (textPosition & 1)
        textLine(textGap);
    PrintedLine bars;
    bars.rasterWidth = width;
    bars.height = height;
    bars.leftMargin = barX;
    // One byte per dot, all 0 at first; bar modules are set to 1.
    bars.dots.assign(size_t(width) * size_t(height), 0);
    for (size_t r = 0; r < symbol.rows.size(); ++r) {
        const std::vector<uint8_t> &modules = symbol.rows[r];
        // Row r starts r × rowHeight dot lines down. Its first dot line is drawn module by module
        // and then copied to the rest of the row.
        uint8_t *first = bars.dots.data() + r * size_t(rowHeight) * size_t(width);
        for (int x = 0; x < symbol.columns; ++x) {
            if (modules[size_t(x)])
                std::fill_n(first + x * moduleWidth, moduleWidth, uint8_t(1));
        }
        for (int y = 1; y < rowHeight; ++y)
            std::copy_n(first, width, first + size_t(y) * size_t(width));
    }
    // With text below, the bars advance textGap beyond their height, so the text stands apart from
    // them.
    if (textPosition & 2)
        bars.advance = height + textGap;
    m_pages.addLine(std::move(bars), layout);
    if (textPosition & 2)
        textLine(0);
}

} // namespace vprinter
