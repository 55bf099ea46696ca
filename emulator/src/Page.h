#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vprinter {

// One character cell on paper.
struct Glyph
{
    enum Flag : uint16_t {
        Bold = 0x01,
        Italic = 0x02,
        Underline = 0x04,      // one dot thick
        ThickUnderline = 0x08, // two dots thick
        FontB = 0x10,          // condensed font, 9 x 17 dots
        Reverse = 0x20,        // white on black
        Wide = 0x40,           // two-byte (kanji) character, twice the width
        Smooth = 0x80,         // smoothed edges
        UpsideDown = 0x100,
    };

    char32_t code = ' ';       // 0 is blank space
    uint16_t flags = 0;
    uint8_t widthFactor = 1;   // 1..8
    uint8_t heightFactor = 1;  // 1..8
    uint8_t rightSpacing = 0;  // dots after the character, before magnification
    uint8_t leftSpacing = 0;   // dots before the character (kanji), before magnification

    int baseWidth() const;     // dots of the character alone, before magnification
    int baseHeight() const;
    int width() const { return (baseWidth() + rightSpacing + leftSpacing) * widthFactor; }
    int height() const { return baseHeight() * heightFactor; }
};

// A 1-bit picture on paper: rows top to bottom, the leftmost dot in the most significant
// bit, 1 = a printed dot.
struct Bitmap
{
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> bits;

    bool dot(int x, int y) const { return (bits[size_t(y) * size_t(bytesPerRow) + size_t(x >> 3)] >> (7 - (x & 7))) & 1; }
};

// One printed line: its glyphs, a block of dots (a barcode), an image band, or nothing for a
// blank feed.
struct PrintedLine
{
    std::vector<Glyph> glyphs;
    std::vector<uint8_t> dots; // rasterWidth x height dots, row by row, 1 = ink
    int rasterWidth = 0;
    std::shared_ptr<const Bitmap> image; // an image band (then no glyphs); height = its height
    int height = 0;      // tallest glyph, in dots
    int advance = 0;     // paper movement after the line, in dots (at least `height`)
    int align = 0;       // 0 left, 1 centre, 2 right
    int leftMargin = 0;  // dots
};

enum class CutKind { None, Partial, Total };

// A piece of paper: everything printed between two cuts (or a slice of a very long one).
struct Page
{
    std::vector<PrintedLine> lines;
    int widthDots = 576;
    int heightDots = 0;   // sum of the line advances
    int intensity = 2;    // 0..4
    CutKind cut = CutKind::None;
    bool continues = false; // a slice of a longer piece: the next page goes on from here
};

} // namespace vprinter
