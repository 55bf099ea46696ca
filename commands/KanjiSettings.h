#pragma once

#include <QString>

#include <optional>

class Host;
class PrinterLibrary;

// The sequences of the kanji page: kanji print mode and code system, the spacing around
// kanji characters, the character-set printouts and the character code system. None is
// wrapped in the temporary command set; only the code system reports a failed send.
namespace KanjiSettings {

inline constexpr char kSpacingRange[] = "The value must be between 0 and 255";

// Kanji mode on (1C 26) or off (1C 2E).
void printMode(PrinterLibrary &lib, bool on);
// Kanji code system: 0 JIS or GB2312, 1 SHIFT JIS or EUC-CN.
void codeSystem(PrinterLibrary &lib, int system);
// Spacing as typed, right first, then left. A text that is not a whole number stops with the
// framework's conversion error; a value outside 0..255 is refused with a box (it would go
// out as its low byte). Nothing is sent in either case.
void charSpacing(PrinterLibrary &lib, Host &host, const QString &right, const QString &left);
// The range edit read as hexadecimal digits ("10" -> 0x10, "ff" -> 0xFF); nothing for an
// empty text, a character that is not a hexadecimal digit, or a value above FF.
std::optional<int> unicodeRange(const QString &text);
// 1B 5B c: the 256 characters of one Unicode range.
void printUnicodeCharSet(PrinterLibrary &lib, int range);
// 1B 5A: the ranges the printer's fonts cover.
void printUnicodeSupportedCharSet(PrinterLibrary &lib);
// Char code system by list index: Select code table, and once the printer took it, 100 ms
// later Initialize printer; "Communication Error" when either failed. No item (-1): nothing.
void charCodeSystem(PrinterLibrary &lib, Host &host, int index);

} // namespace KanjiSettings
