/*
 * Describes the emulated printer's character tables: which table a select parameter picks, how
 * each table is decoded and what number it reports. Every query looks its table up in tables by
 * number and takes the first matching entry. Unknown numbers give Unknown, -1, "unknown" or the
 * Latin-1 map. Single-byte maps are decoded once through Qt converters on first use and then
 * shared; double-byte pairs are decoded on each call.
 */
#include "CodeTables.h"

#include <QStringDecoder>

namespace vprinter {

namespace {

// One row per table number, giving its decoding kind, the number reported for it (see the list
// above) and the converter used.
struct TableInfo
{
    int table;
    CodeTables::Kind kind;
    int report;
    const char *name;     // the converter's name
};

// Report numbers: 0 437, 1 850, 2 860, 3 858, 4 866, 5 864, 6 international, 7 Unicode,
// 8 Big5, 9 EUC-CN, 10 Shift JIS, 11 JIS, 12 Unicode 24x24, 13 GB2312, 14 862.
constexpr TableInfo tables[] = {
    {0x00, CodeTables::Kind::Utf8, 7, "UTF-8"},
    {0x01, CodeTables::Kind::DoubleByte, 8, "Big5"},
    {0x02, CodeTables::Kind::SingleByte, 1, "IBM850"},
    {0x03, CodeTables::Kind::SingleByte, 0, "IBM437"},
    {0x04, CodeTables::Kind::SingleByte, 2, "IBM860"},
    {0x05, CodeTables::Kind::SingleByte, 3, "IBM00858"},
    {0x06, CodeTables::Kind::SingleByte, 4, "IBM866"},
    {0x07, CodeTables::Kind::SingleByte, 5, "IBM864"},
    {0x08, CodeTables::Kind::Utf8, 7, "UTF-8"},
    {0x09, CodeTables::Kind::DoubleByte, 8, "Big5"},
    {0x0A, CodeTables::Kind::Jis, 11, "EUC-JP"},
    {0x0B, CodeTables::Kind::DoubleByte, 10, "Shift_JIS"},
    {0x0C, CodeTables::Kind::DoubleByte, 13, "GB2312"},
    {0x0E, CodeTables::Kind::DoubleByte, 9, "GB2312"},
    {0x15, CodeTables::Kind::SingleByte, 14, "IBM862"},
    {CodeTables::International, CodeTables::Kind::SingleByte, 6, "ISO-8859-1"},
};

// Select code table's two value lists, as pairs of parameter and table.
struct ListEntry
{
    int value;
    int table;
};

// Outside the char code systems, each parameter here selects the table with the same number.
constexpr ListEntry defaultCodePages[] = {
    {0x03, 0x03}, {0x02, 0x02}, {0x05, 0x05}, {0x04, 0x04}, {0x15, 0x15}, {0x07, 0x07}, {0x06, 0x06},
    {0x08, 0x08}, {0x09, 0x09}, {0x0A, 0x0A}, {0x0B, 0x0B}, {0x0C, 0x0C}, {0x0E, 0x0E},
};

constexpr ListEntry charCodeSystems[] = {
    {0x00, 0x08},                      // Unicode (UTF-8)
    {0x01, 0x09},                      // Traditional Chinese (Big-5)
    {0x02, 0x0E},                      // Simplified Chinese (EUC-CN)
    {0x03, 0x0B},                      // Japanese (Shift JIS)
    {0x04, CodeTables::International}, // International
};

const TableInfo *find(int table)
{
    for (const TableInfo &t : tables)
        if (t.table == table)
            return &t;
    return nullptr;
}

// Bytes 00..7F map to themselves. Each higher byte is decoded alone, and the decoder's state is
// reset after each one so no byte affects the next. An unknown converter name leaves every high
// byte at its Latin-1 value.
std::array<char32_t, 256> buildSingleByte(const char *name)
{
    std::array<char32_t, 256> map{};
    for (int b = 0; b < 0x80; ++b)
        map[b] = char32_t(b);
    QStringDecoder decoder(name);
    for (int b = 0x80; b < 0x100; ++b) {
        char32_t c = 0xFFFD;
        if (decoder.isValid()) {
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            if (s.size() == 1)
                c = s.at(0).unicode();
            else if (s.size() == 2 && s.at(0).isHighSurrogate())
                c = QChar::surrogateToUcs4(s.at(0), s.at(1));
            decoder.resetState();
        }
        // Latin-1 where the converter has nothing, so a byte never vanishes.
        map[b] = (c == 0xFFFD || c == 0x1A) ? char32_t(b) : c;
    }
    return map;
}

struct SingleByteTables
{
    std::array<char32_t, 256> latin1{};
    // Indexed like tables, so singleByte returns maps[i] for tables[i]. Tables that are not
    // single-byte get the Latin-1 map.
    std::array<std::array<char32_t, 256>, std::size(tables)> maps{};
    SingleByteTables()
    {
        for (int b = 0; b < 256; ++b)
            latin1[b] = char32_t(b);
        for (size_t i = 0; i < std::size(tables); ++i)
            maps[i] = tables[i].kind == CodeTables::Kind::SingleByte ? buildSingleByte(tables[i].name)
                                                                     : latin1;
    }
};

const SingleByteTables &singleByteTables()
{
    // Built on the first call; the language guarantees this initialization runs only once, even
    // with concurrent callers.
    static const SingleByteTables instance;
    return instance;
}

} // namespace

// Example: parameter 0x02 gives 0x0E on a kanji printer and 0x02 otherwise. 0x15 gives 0x15 on
// either, and a parameter in neither list gives -1.
int CodeTables::selectCodeTable(int b, bool kanjiPrinter)
{
    auto look = [b](const auto &list) {
        for (const ListEntry &e : list)
            if (e.value == b)
                return e.table;
        return -1;
    };
    // Where the lists overlap (00..04) a kanji printer takes the char code system; the code
    // pages beyond it stay reachable from the default code page list.
    const int table = kanjiPrinter ? look(charCodeSystems) : -1;
    return table >= 0 ? table : look(defaultCodePages);
}

CodeTables::Kind CodeTables::kind(int table)
{
    const TableInfo *t = find(table);
    return t ? t->kind : Kind::Unknown;
}

int CodeTables::reportValue(int table)
{
    const TableInfo *t = find(table);
    return t ? t->report : -1;
}

const char *CodeTables::name(int table)
{
    const TableInfo *t = find(table);
    return t ? t->name : "unknown";
}

const std::array<char32_t, 256> &CodeTables::singleByte(int table)
{
    const SingleByteTables &all = singleByteTables();
    for (size_t i = 0; i < std::size(tables); ++i)
        if (tables[i].table == table)
            return all.maps[i];
    return all.latin1;
}

bool CodeTables::isLeadByte(int table, uint8_t byte)
{
    switch (kind(table)) {
    case Kind::DoubleByte:
        // Shift JIS lead bytes skip 0xA0..0xDF, which that encoding uses for single-byte
        // characters.
        if (table == 0x0B) // Shift JIS
            return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        return byte >= 0x81 && byte <= 0xFE;
    case Kind::Jis:
        // JIS pairs are seven-bit, so any printable ASCII byte may lead.
        return byte >= 0x21 && byte <= 0x7E;
    default:
        return false;
    }
}

char32_t CodeTables::decodePair(int table, uint8_t lead, uint8_t trail)
{
    const TableInfo *t = find(table);
    if (!t)
        return 0xFFFD;
    char pair[2] = {char(lead), char(trail)};
    if (t->kind == Kind::Jis) { // seven-bit JIS pairs are EUC-JP with the high bits cleared
        pair[0] = char(lead | 0x80);
        pair[1] = char(trail | 0x80);
    }
    // A new decoder is made on each call, so a failed pair leaves no state behind. The result is
    // 0xFFFD unless exactly one code point comes out. Example: the JIS pair 0x30 0x21 is decoded
    // as EUC-JP 0xB0 0xA1.
    QStringDecoder decoder(t->name);
    if (!decoder.isValid())
        return 0xFFFD;
    const QString s = decoder.decode(QByteArrayView(pair, 2));
    if (s.size() == 1)
        return s.at(0).unicode();
    if (s.size() == 2 && s.at(0).isHighSurrogate())
        return QChar::surrogateToUcs4(s.at(0), s.at(1));
    return 0xFFFD;
}

} // namespace vprinter
