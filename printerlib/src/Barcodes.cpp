/*
 * Builds the printer command bytes for barcodes. setup turns the height, width, text and font
 * settings into commands, linear checks the data for one symbology and wraps them in a GS k
 * command, and pdf417 checks its parameters, asks zint whether the data fit, then emits the
 * settings, store and print commands. Each builder returns a Built that holds either the bytes or
 * an error text; refuse leaves the bytes empty. The check-digit, UPC-E expansion and ISBN
 * conversion helpers are shared by several symbologies. No state is kept between calls.
 */
#include "Barcodes.h"

#include <zint.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace varnholt::barcodes {

namespace {

// First byte of every command built here.
constexpr std::uint8_t GS = 0x1D;

// True only for a non-empty run of ASCII digits, so an empty add-on or an empty main part is
// refused by the same test.
bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An empty string passes, because all_of over an empty range is true; linear refuses empty data
// before any caller gets here.
bool allIn(std::string_view s, std::string_view allowed)
{
    return std::all_of(s.begin(), s.end(), [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

// The bytes stay empty and the error is non-empty, so ok() is false for every refusal.
Built refuse(std::string why)
{
    Built b;
    b.error = std::move(why);
    return b;
}

// Length form of GS k: GS, 'k', the symbology code, one length byte, then the data. The single
// length byte is why anything over 255 bytes is refused first. For example, code 0x44 with
// "1234567" gives 1D 6B 44 07 followed by the seven characters.
Built gsK(std::uint8_t code, std::string_view data)
{
    if (data.size() > kMaxLinearData)
        return refuse("The barcode data take " + std::to_string(data.size()) + " bytes; at most "
                      + std::to_string(kMaxLinearData) + " fit in one barcode");
    Built b;
    b.bytes = {GS, 0x6B, code, static_cast<std::uint8_t>(data.size())};
    b.bytes.insert(b.bytes.end(), data.begin(), data.end());
    return b;
}

// Digits, the last of them a check digit computed by `check` over the ones before.
bool checkDigitHolds(std::string_view digits, int (*check)(std::string_view))
{
    // Callers pass only non-empty, validated digits; the check runs over all but the last digit
    // and is compared with the last one, so "40123455" holds because the check over 4012345 is 5.
    return check(digits.substr(0, digits.size() - 1)) == digits.back() - '0';
}

// bare is the length without the check digit (7 for EAN-8, 11 for UPC-A, 12 for EAN-13). Data of
// bare length go out unchanged and the printer adds the check digit; data of bare+1 length must
// end in the right one.
Built eanFamily(std::uint8_t code, const char* name, std::string_view data, std::size_t bare)
{
    if (!allDigits(data) || (data.size() != bare && data.size() != bare + 1))
        return refuse(std::string(name) + " takes " + std::to_string(bare) + " digits, or "
                      + std::to_string(bare + 1) + " with the check digit");
    // One routine serves every length because its weights are counted from the right.
    if (data.size() == bare + 1 && !checkDigitHolds(data, ean13CheckDigit))
        return refuse(std::string(name) + " check digit is wrong");
    return gsK(code, data);
}

Built ean13WithAddOn(std::string_view data)
{
    // 12 or 13 digits, optionally a space or '+' and a two- or five-digit add-on.
    const std::size_t sep = data.find_first_of(" +");
    // Without a separator, sep is npos and substr takes the whole string as the main part.
    const std::string_view main = data.substr(0, sep);
    Built b = eanFamily(kEan13, "EAN-13", main, 12);
    // An invalid main part is refused before the add-on is looked at. Without an add-on, the main
    // part's bytes from eanFamily are returned as they are.
    if (!b.ok() || sep == std::string_view::npos)
        return b;
    const std::string_view addOn = data.substr(sep + 1);
    if (!allDigits(addOn) || (addOn.size() != 2 && addOn.size() != 5))
        return refuse("An EAN-13 add-on has two or five digits");
    // The separator becomes '+' on the wire whichever one was typed, so "5901234123457 12" is sent
    // as "5901234123457+12".
    std::string wire(main);
    wire += '+';
    wire += addOn;
    return gsK(kEan13, wire);
}

Built upce(std::string_view data)
{
    // Six digits alone, seven with the number system in front, or eight with the check digit at
    // the end.
    if (!allDigits(data) || data.size() < 6 || data.size() > 8)
        return refuse("UPC-E takes six digits, seven with the number system, or eight with the check digit");
    if (data.size() >= 7 && data[0] != '0' && data[0] != '1')
        return refuse("The UPC-E number system is 0 or 1");
    // The check digit is computed on the UPC-A expansion, not on the UPC-E digits: "0123456"
    // expands to "01234500006", whose check is 5, so "01234565" passes.
    if (data.size() == 8 && ean13CheckDigit(upceToUpca(data.substr(0, 7))) != data[7] - '0')
        return refuse("UPC-E check digit is wrong");
    return gsK(kUpce, data);
}

Built code128(std::string_view data)
{
    // Code set B for text, code set A for control characters; '{' itself is "{{".
    std::string wire;
    // Current code set, 0 before the first character. A selector "{A" or "{B" is written each time
    // the set has to change.
    char set = 0;
    for (const char ch : data) {
        const auto c = static_cast<unsigned char>(ch);
        if (c > 0x7F)
            return refuse("CODE128 takes ASCII characters only");
        // Set A covers 0x00..0x5F and set B 0x20..0x7F. A character stays in the current set when
        // it fits, so "ab\tc" becomes "{Bab{A\t{Bc": the tab forces A, and 'c' (0x63) forces B
        // again.
        const bool needsA = c < 0x20;
        const bool fitsA = c < 0x60;
        if (set == 0 || (set == 'A' && !fitsA) || (set == 'B' && needsA)) {
            set = needsA ? 'A' : 'B';
            wire += '{';
            wire += set;
        }
        // A literal '{' is doubled so that it is not read as a code-set selector.
        if (c == '{')
            wire += "{{";
        else
            wire += ch;
    }
    // gsK counts the added selectors and doubled braces too, so text somewhat shorter than 255
    // characters can still be refused as too long.
    return gsK(kCode128, wire);
}

Built codabar(std::string_view data)
{
    static constexpr std::string_view body = "0123456789-$:/.+";
    static constexpr std::string_view ends = "ABCDabcd";
    // data is non-empty here because linear refuses empty data first. A lone start character such
    // as "A" counts as a start but not as a stop (the size > 1 test), so it is refused as
    // unbalanced.
    const bool starts = ends.find(data.front()) != std::string_view::npos;
    const bool stops = data.size() > 1 && ends.find(data.back()) != std::string_view::npos;
    if (starts != stops)
        return refuse("CODABAR data begin and end with a start/stop character A-D, or neither does");
    // With both ends present, the inner part drops them: "A12B" is checked as "12".
    const std::string_view inner = starts ? data.substr(1, data.size() - 2) : data;
    if (inner.empty() || !allIn(inner, body))
        return refuse("CODABAR takes the digits and - $ : / . + between its start and stop characters");
    if (starts)
        return gsK(kCodabar, data);
    // Data without start/stop characters are framed with 'A' at both ends: "1234" goes out as
    // "A1234A".
    std::string wire = "A";
    wire += inner;
    wire += 'A';
    return gsK(kCodabar, wire);
}

// Lets unique_ptr release the zint symbol with ZBarcode_Delete on every return path of pdf417.
struct ZintDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

} // namespace

// Works for any length, which is how EAN-8, UPC-A and EAN-13 share it. Example: for "4012345" the
// weighted sum is 5·3+4+3·3+2+1·3+0+4·3 = 45, giving 5.
int ean13CheckDigit(std::string_view digits)
{
    // Weights 3 and 1 alternating from the rightmost digit.
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        // Toggles between 3 and 1: 4 - 3 = 1, 4 - 1 = 3.
        weight = 4 - weight;
    }
    // The outer % 10 turns a sum that is already a multiple of 10 into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

// s needs at least seven characters. The last of the six digits decides where the digits land in
// the eleven-digit result.
std::string upceToUpca(std::string_view s)
{
    // s: number system, then d1..d6.
    const std::string ns(1, s[0]);
    const std::string d(s.substr(1, 6));
    switch (d[5]) {
    case '0':
    case '1':
    case '2':
        // Last digit 0..2: "0123450" becomes "0" + "12" + "0" + "0000" + "345" = "01200000345".
        return ns + d.substr(0, 2) + d[5] + "0000" + d.substr(2, 3);
    case '3':
        return ns + d.substr(0, 3) + "00000" + d.substr(3, 2);
    case '4':
        return ns + d.substr(0, 4) + "00000" + d[4];
    default:
        return ns + d.substr(0, 5) + "0000" + d[5];
    }
}

std::optional<std::string> isbnToEan13(std::string_view text, std::string& error)
{
    // Anything after the first space or '+' is an add-on, handled once the ISBN itself has been
    // converted.
    const std::size_t sep = text.find_first_of(" +");
    const std::string_view isbn = text.substr(0, sep);
    std::string chars;
    // Hyphens are dropped, but only single ones between other characters. A leading, trailing or
    // doubled hyphen is refused. Other characters are kept and tested by the length and digit
    // checks below.
    for (std::size_t i = 0; i < isbn.size(); ++i) {
        const char c = isbn[i];
        if (c == '-') {
            if (i == 0 || i + 1 == isbn.size() || isbn[i - 1] == '-') {
                error = "Misplaced hyphen in the ISBN";
                return std::nullopt;
            }
            continue;
        }
        chars += c;
    }
    std::string ean;
    if (chars.size() == 10) {
        // ISBN-10: nine digits and a check character (a digit or X). The EAN-13 form
        // carries the nine digits after 978 with a check digit of its own.
        if (!allDigits(std::string_view(chars).substr(0, 9))
            || !(std::isdigit(static_cast<unsigned char>(chars[9])) || chars[9] == 'X' || chars[9] == 'x')) {
            error = "An ISBN-10 has nine digits and a check digit or X";
            return std::nullopt;
        }
        // The ISBN-10 check character is only checked for form and then dropped; the EAN-13 check
        // digit is recomputed over "978" and the nine digits, so "1-56592-292-X" becomes
        // "9781565922921".
        ean = "978" + chars.substr(0, 9);
        ean += static_cast<char>('0' + ean13CheckDigit(ean));
    } else if (chars.size() == 13 && allDigits(chars) && (chars.rfind("978", 0) == 0 || chars.rfind("979", 0) == 0)) {
        if (!checkDigitHolds(chars, ean13CheckDigit)) {
            error = "The ISBN-13 check digit is wrong";
            return std::nullopt;
        }
        ean = chars;
    } else {
        error = "An ISBN has ten characters (ISBN-10) or thirteen digits beginning with 978 or 979";
        return std::nullopt;
    }
    if (sep != std::string_view::npos) {
        const std::string_view addOn = text.substr(sep + 1);
        if (!allDigits(addOn) || (addOn.size() != 2 && addOn.size() != 5)) {
            error = "The ISBN add-on (after the space) has two or five digits";
            return std::nullopt;
        }
        ean += '+';
        ean += addOn;
    }
    return ean;
}

// Parameters are checked in order and the first one out of range is refused. The alignment is
// range-checked here but not put into these bytes.
Built setup(int height, int width, int textPosition, int font, int alignment)
{
    if (height < 1 || height > 255)
        return refuse("The bar height is 1..255 dots");
    if (width < 0 || width > 2)
        return refuse("The bar width is 0 (thin), 1 (medium) or 2 (thick)");
    if (textPosition < 0 || textPosition > 3)
        return refuse("The text position is 0 (none), 1 (above), 2 (below) or 3 (both)");
    if (font < 0 || font > 1)
        return refuse("The text font is 0 (normal) or 1 (condensed)");
    if (alignment < 0 || alignment > 2)
        return refuse("The alignment is 0 (left), 1 (centre) or 2 (right)");
    Built b;
    // GS h height, GS w module width, GS H text position, GS f font. The width code 0/1/2 is sent
    // as 2/3/4.
    b.bytes = {GS, 0x68, static_cast<std::uint8_t>(height),
               GS, 0x77, static_cast<std::uint8_t>(2 + width),
               GS, 0x48, static_cast<std::uint8_t>(textPosition),
               GS, 0x66, static_cast<std::uint8_t>(font)};
    return b;
}

Built linear(Symbology symbology, std::string_view data)
{
    // Empty data are refused once here, so builders such as codabar can read data.front() and
    // data.back() safely.
    if (data.empty())
        return refuse("No barcode data given");
    // Each enumerator returns inside the switch; the final refusal catches a value outside the
    // enumeration.
    switch (symbology) {
    case Symbology::Ean8:
        return eanFamily(kEan8, "EAN-8", data, 7);
    case Symbology::Ean13:
        return ean13WithAddOn(data);
    case Symbology::Upca:
        return eanFamily(kUpca, "UPC-A", data, 11);
    case Symbology::Upce:
        return upce(data);
    case Symbology::Isbn: {
        std::string error;
        const auto ean = isbnToEan13(data, error);
        // An ISBN goes out as EAN-13 data, with any add-on already joined by '+'.
        return ean ? gsK(kEan13, *ean) : refuse(error);
    }
    case Symbology::Code39:
        if (!allIn(data, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%"))
            return refuse("CODE39 takes the digits, capital letters, space and - . $ / + %");
        return gsK(kCode39, data);
    case Symbology::Code93:
        // Any 7-bit byte passes, control characters included.
        if (!std::all_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x7F; }))
            return refuse("CODE93 takes ASCII characters only");
        return gsK(kCode93, data);
    case Symbology::Code128:
        return code128(data);
    case Symbology::Itf:
        // ITF encodes digits in pairs, so "1234" is accepted and "123" is refused.
        if (!allDigits(data) || data.size() % 2 != 0)
            return refuse("ITF takes an even number of digits");
        return gsK(kItf, data);
    case Symbology::Codabar:
        return codabar(data);
    case Symbology::Msi:
        if (!allDigits(data))
            return refuse("MSI takes digits only");
        return gsK(kMsi, data);
    case Symbology::Plessey:
        if (!allIn(data, "0123456789ABCDEF"))
            return refuse("PLESSEY takes the digits and the capital letters A-F");
        return gsK(kPlessey, data);
    }
    return refuse("Unknown symbology");
}

// The ranges are checked first, then zint encodes the data with the same error level and column
// count. Bytes are built only when that encoding succeeds.
Built pdf417(int columns, int rowHeight, int moduleWidth, int errorLevel, std::string_view data)
{
    if (columns < 0 || columns > 30)
        return refuse("PDF417 columns are 0 (automatic) or 1..30");
    if (rowHeight < 2 || rowHeight > 8)
        return refuse("The PDF417 row height is 2..8 module widths");
    if (moduleWidth < 2 || moduleWidth > 8)
        return refuse("The PDF417 module width is 2..8 dots");
    if (errorLevel < 0 || errorLevel > 8)
        return refuse("The PDF417 error-correction level is 0..8");
    if (data.empty())
        return refuse("No barcode data given");

    // Capacity: the printer encodes with the same rules, so an encoding that fails here
    // would fail there.
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return refuse("Out of memory");
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = errorLevel;
    symbol->option_2 = columns;
    symbol->warn_level = WARN_FAIL_ALL; // more columns than asked for is a failure too
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                   static_cast<int>(data.size()));
    // zint reports failures with codes from ZINT_ERROR upward; its errtxt is added to the refusal.
    if (rc >= ZINT_ERROR)
        return refuse(std::string("The data do not fit in a PDF417 symbol with these settings (")
                      + symbol->errtxt + ")");

    // The store command's parameter count covers its three bytes 0x30 0x50 0x30 plus the data,
    // written low byte first: 300 data bytes give 303 = 0x012F, sent as 2F 01.
    const std::size_t stored = data.size() + 3;
    Built b;
    // Emits GS ( k with a two-byte little-endian parameter count followed by the tail. The high
    // byte is 0 because each tail passed here has at most four bytes.
    auto function = [&b](std::initializer_list<std::uint8_t> tail) {
        b.bytes.insert(b.bytes.end(), {GS, 0x28, 0x6B, static_cast<std::uint8_t>(tail.size()), 0x00});
        b.bytes.insert(b.bytes.end(), tail);
    };
    function({0x30, 0x41, static_cast<std::uint8_t>(columns)});
    function({0x30, 0x42, 0x00}); // rows: automatic
    function({0x30, 0x43, static_cast<std::uint8_t>(moduleWidth)});
    function({0x30, 0x44, static_cast<std::uint8_t>(rowHeight)});
    // The error level is sent as an ASCII digit: level 5 becomes 0x35.
    function({0x30, 0x45, 0x30, static_cast<std::uint8_t>(0x30 + errorLevel)});
    b.bytes.insert(b.bytes.end(), {GS, 0x28, 0x6B, static_cast<std::uint8_t>(stored & 0xFF),
                                   static_cast<std::uint8_t>(stored >> 8), 0x30, 0x50, 0x30});
    b.bytes.insert(b.bytes.end(), data.begin(), data.end());
    // Print comes last, after the settings and the stored data.
    function({0x30, 0x51, 0x30});
    return b;
}

} // namespace varnholt::barcodes
