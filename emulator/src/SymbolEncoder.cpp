/*
 * Turns barcode requests into module grids using the zint library. encodeLinear maps a printer
 * type code to a name, checks the data against that symbology's rules, picks zint's symbology and
 * options, and hands them to runZint. runZint encodes the data and copies zint's bitmap into an
 * EncodedSymbol. encodePdf417 takes the same path with the stored PDF417 settings and marks the
 * result as two-dimensional. On any failure, why gets a reason and the result is nullopt.
 */
#include "SymbolEncoder.h"

#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace vprinter {

namespace {

// Lets unique_ptr free the zint symbol on every return path of runZint.
struct ZintDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// An empty array is rejected here, unlike in allIn.
bool digits(const QByteArray &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty array passes. NUL is rejected explicitly because strchr would find the string's own
// terminator.
bool allIn(const QByteArray &s, const char *allowed)
{
    return std::all_of(s.begin(), s.end(), [allowed](char c) { return c != 0 && std::strchr(allowed, c); });
}

// option1 to option3 are copied as they are into zint's option_1 to option_3.
struct Request
{
    int symbology = 0;
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    bool failOnWarning = false; // PDF417: zint would widen the symbol beyond the columns set
    QByteArray input;
};

// content and name are copied into the result unchanged; text and the grid come from zint.
std::optional<EncodedSymbol> runZint(const Request &r, const QString &name, const QByteArray &content, QString &why)
{
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        why = QStringLiteral("out of memory");
        return std::nullopt;
    }
    symbol->symbology = r.symbology;
    // DATA_MODE hands the bytes to zint as they are, with no character-set conversion.
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = r.option1;
    symbol->option_2 = r.option2;
    symbol->option_3 = r.option3;
    symbol->show_hrt = 1;
    symbol->warn_level = r.failOnWarning ? WARN_FAIL_ALL : WARN_DEFAULT;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(r.input.constData()),
                                   int(r.input.size()));
    // Codes below ZINT_ERROR are warnings and still succeed, unless warn_level is WARN_FAIL_ALL.
    if (rc >= ZINT_ERROR) {
        why = QString::fromLatin1(symbol->errtxt);
        return std::nullopt;
    }
    EncodedSymbol s;
    s.symbology = name;
    s.content = content;
    s.text = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    s.columns = symbol->width;
    // At most 200 rows are copied.
    const int rows = std::clamp(symbol->rows, 0, 200);
    for (int y = 0; y < rows; ++y) {
        std::vector<uint8_t> row(size_t(symbol->width));
        // Module x is bit x & 7 of byte x >> 3, least significant bit first: x = 10 reads bit 2 of
        // byte 1. Columns from 1152 (144 * 8) on stay 0.
        for (int x = 0; x < symbol->width && x < 144 * 8; ++x)
            row[size_t(x)] = (symbol->encoded_data[y][x >> 3] >> (x & 7)) & 1;
        s.rows.push_back(std::move(row));
    }
    return s;
}

// EAN/UPC data: `bare` digits, or one more with the check digit; EAN-13 may carry
// "+" and a two- or five-digit add-on.
bool eanDigits(const QByteArray &data, int bare, bool addOn, bool &withCheck, QString &why, const char *name)
{
    // For example, "4006381333931+12" splits into 13 main digits, so withCheck is true, and a
    // two-digit add-on. Only the first '+' splits; a second one makes the add-on fail the digit
    // check.
    QByteArray main = data;
    if (addOn && data.contains('+')) {
        const qsizetype plus = data.indexOf('+');
        const QByteArray extra = data.mid(plus + 1);
        main = data.left(plus);
        if (!digits(extra) || (extra.size() != 2 && extra.size() != 5)) {
            why = QStringLiteral("%1 add-on must have 2 or 5 digits").arg(QLatin1String(name));
            return false;
        }
    }
    if (!digits(main) || (main.size() != bare && main.size() != bare + 1)) {
        why = QStringLiteral("%1 needs %2 or %3 digits").arg(QLatin1String(name)).arg(bare).arg(bare + 1);
        return false;
    }
    withCheck = main.size() == bare + 1;
    return true;
}

// CODE128 in the printer's notation: "{A", "{B", "{C" select the code set, "{{" is '{'.
bool code128Content(const QByteArray &data, QByteArray &content, QString &why)
{
    // set stays 0 until the first code-set mark; any data byte before it is an error.
    char set = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto c = uint8_t(data[i]);
        if (c == '{') {
            if (i + 1 >= data.size()) {
                why = QStringLiteral("CODE128 data end inside a code-set mark");
                return false;
            }
            const char next = data[++i];
            if (next == 'A' || next == 'B' || next == 'C') {
                set = next;
                continue;
            }
            // An escaped '{' is accepted only in code set B.
            if (next == '{' && set == 'B') {
                content += '{';
                continue;
            }
            why = QStringLiteral("CODE128 mark {%1 not supported").arg(QLatin1Char(next));
            return false;
        }
        if (set == 0) {
            why = QStringLiteral("CODE128 data must begin with {A, {B or {C");
            return false;
        }
        if (set == 'A' && c < 0x60) {
            content += char(c);
        } else if (set == 'B' && c >= 0x20 && c < 0x80) {
            content += char(c);
        } else if (set == 'C' && c < 100) {
            content += char('0' + c / 10);
            content += char('0' + c % 10);
        } else {
            why = QStringLiteral("CODE128 byte %1 is not in code set %2").arg(c).arg(QLatin1Char(set));
            return false;
        }
    }
    if (content.isEmpty()) {
        why = QStringLiteral("CODE128 without data");
        // This also catches data that holds only code-set marks, since the marks are not copied
        // into content.
        return false;
    }
    return true;
}

} // namespace

QString symbologyName(uint8_t code)
{
    switch (code) {
    case 0x41: return QStringLiteral("UPCA");
    case 0x42: return QStringLiteral("UPCE");
    case 0x43: return QStringLiteral("EAN13");
    case 0x44: return QStringLiteral("EAN8");
    case 0x45: return QStringLiteral("CODE39");
    case 0x46: return QStringLiteral("ITF");
    case 0x47: return QStringLiteral("CODABAR");
    case 0x48: return QStringLiteral("CODE93");
    case 0x49: return QStringLiteral("CODE128");
    case 0x80: return QStringLiteral("MSI");
    case 0x81: return QStringLiteral("PLESSEY");
    // An unknown code gives an empty name, which encodeLinear reports as an unsupported type.
    default: return {};
    }
}

std::optional<EncodedSymbol> encodeLinear(uint8_t code, const QByteArray &data, QString &why)
{
    const QString name = symbologyName(code);
    if (name.isEmpty()) {
        // The code is shown as two uppercase hex digits, for example "4A".
        why = QStringLiteral("barcode type %1 not supported").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        return std::nullopt;
    }
    if (data.isEmpty()) {
        why = name + QStringLiteral(" without data");
        return std::nullopt;
    }
    Request r;
    r.input = data;
    // content is the data as given, except for CODE128, where it is the decoded text without
    // code-set marks.
    QByteArray content = data;
    bool withCheck = false;
    switch (code) {
    case 0x41:
        if (!eanDigits(data, 11, false, withCheck, why, "UPC-A"))
            return std::nullopt;
        r.symbology = withCheck ? BARCODE_UPCA_CHK : BARCODE_UPCA;
        break;
    case 0x42:
        if (!digits(data) || data.size() < 6 || data.size() > 8) {
            why = QStringLiteral("UPC-E needs 6, 7 or 8 digits");
            return std::nullopt;
        }
        // With 7 or 8 digits the first is taken as the number system and must be 0 or 1; 8 digits
        // select the check-digit variant.
        if (data.size() >= 7 && data[0] != '0' && data[0] != '1') {
            why = QStringLiteral("UPC-E number system must be 0 or 1");
            return std::nullopt;
        }
        r.symbology = data.size() == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
        break;
    case 0x43:
        if (!eanDigits(data, 12, true, withCheck, why, "EAN-13"))
            return std::nullopt;
        r.symbology = withCheck ? BARCODE_EANX_CHK : BARCODE_EANX;
        break;
    case 0x44:
        if (!eanDigits(data, 7, false, withCheck, why, "EAN-8"))
            return std::nullopt;
        r.symbology = withCheck ? BARCODE_EANX_CHK : BARCODE_EANX;
        break;
    case 0x45:
        if (!allIn(data, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%")) {
            why = QStringLiteral("CODE39 character not allowed");
            return std::nullopt;
        }
        r.symbology = BARCODE_CODE39;
        break;
    case 0x46:
        if (!digits(data) || data.size() % 2 != 0) {
            why = QStringLiteral("ITF needs an even number of digits");
            return std::nullopt;
        }
        r.symbology = BARCODE_C25INTER;
        break;
    case 0x47: {
        const char *ends = "ABCDabcd";
        if (data.size() < 3 || !std::strchr(ends, data.front()) || !std::strchr(ends, data.back())
            || !allIn(data.mid(1, data.size() - 2), "0123456789-$:/.+")) {
            why = QStringLiteral("CODABAR needs start and stop characters A-D around digits and - $ : / . +");
            return std::nullopt;
        }
        // Lowercase start and stop characters a-d are passed on in uppercase.
        r.input = data.toUpper();
        r.symbology = BARCODE_CODABAR;
        break;
    }
    case 0x48:
        // Any byte below 0x80 is accepted.
        if (!std::all_of(data.begin(), data.end(), [](char c) { return uint8_t(c) < 0x80; })) {
            why = QStringLiteral("CODE93 takes ASCII only");
            return std::nullopt;
        }
        r.symbology = BARCODE_CODE93;
        break;
    case 0x49:
        content.clear();
        if (!code128Content(data, content, why))
            return std::nullopt;
        r.input = content;
        r.symbology = BARCODE_CODE128;
        break;
    case 0x80:
        if (!digits(data)) {
            why = QStringLiteral("MSI takes digits only");
            return std::nullopt;
        }
        r.symbology = BARCODE_MSI_PLESSEY;
        r.option2 = 1; // one modulo-10 check digit
        break;
    case 0x81:
        if (!allIn(data, "0123456789ABCDEF")) {
            why = QStringLiteral("PLESSEY takes 0-9 and A-F only");
            return std::nullopt;
        }
        r.symbology = BARCODE_PLESSEY;
        break;
    }
    auto symbol = runZint(r, name, content, why);
    // Validation messages already name the type; only zint's own messages get the name prefixed
    // here.
    if (!symbol)
        why = name + QStringLiteral(": ") + why;
    return symbol;
}

std::optional<EncodedSymbol> encodePdf417(const Pdf417Settings &settings, QString &why)
{
    if (settings.data.isEmpty()) {
        why = QStringLiteral("PDF417: no data stored");
        return std::nullopt;
    }
    Request r;
    // truncated selects zint's compact PDF417.
    r.symbology = settings.truncated ? BARCODE_PDF417COMP : BARCODE_PDF417;
    r.option1 = settings.errorLevel;
    r.option2 = settings.columns;
    r.option3 = settings.rows;
    r.input = settings.data;
    // Makes zint fail instead of widening the symbol beyond the requested columns.
    r.failOnWarning = true;
    auto symbol = runZint(r, QStringLiteral("PDF417"), settings.data, why);
    if (!symbol) {
        why = QStringLiteral("PDF417: ") + why;
        return std::nullopt;
    }
    symbol->twoDimensional = true;
    // PDF417 symbols carry no human-readable line.
    symbol->text.clear();
    return symbol;
}

} // namespace vprinter
