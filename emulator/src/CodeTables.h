#pragma once

#include <array>
#include <cstdint>

namespace vprinter {

// The printer's character tables, numbered by the parameter of Select character table
// (1B 74 n). Select code table (1D F9 37 b) reads its parameter through one of two lists,
// chosen by whether the printer has the kanji character sets (selectCodeTable).
class CodeTables
{
public:
    enum class Kind { Unknown, SingleByte, Utf8, DoubleByte, Jis };

    // The single-byte international table: only the kanji printer's list reaches it, never
    // 1B 74 n, so its number lies outside a byte.
    static constexpr int International = 0x100;

    // The table 1D F9 37 b selects. Default code page values: 03 437, 02 850, 05 858,
    // 04 860, 15 862, 07 864, 06 866, 08 UTF-8, 09 Big-5, 0A JIS, 0B Shift JIS, 0C GB2312,
    // 0E EUC-CN. A printer with the kanji character sets reads 00..04 as the char code
    // system list instead (00 UTF-8, 01 Big-5, 02 EUC-CN, 03 Shift JIS, 04 international)
    // and the values above it as default code pages. -1 for a value neither list holds.
    static int selectCodeTable(int b, bool kanjiPrinter);

    static Kind kind(int table);
    // The table's number in the configuration reply (byte 9); -1 for an unknown table.
    static int reportValue(int table);
    static const char *name(int table);

    // Single-byte tables: the character for each byte (0x00..0x1F map to themselves).
    static const std::array<char32_t, 256> &singleByte(int table);
    // Double-byte tables: whether `byte` begins a two-byte character.
    static bool isLeadByte(int table, uint8_t byte);
    // The character of a two-byte sequence; U+FFFD when it has none.
    static char32_t decodePair(int table, uint8_t lead, uint8_t trail);
};

} // namespace vprinter
