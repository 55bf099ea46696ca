#pragma once

#include <array>
#include <cstdint>

namespace vprinter {

// The printer's character tables, numbered by the parameter of Select code table
// (1D F9 37 b), which 1B 74 n uses too.
class CodeTables
{
public:
    enum class Kind { Unknown, SingleByte, Utf8, DoubleByte, Jis };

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
