#pragma once

#include "Page.h"

#include <functional>

namespace vprinter {

// How the line being filled is placed: taken from the print modes at each call.
struct LineLayout
{
    int lineSpacing = 30; // dots from one line to the next
    int align = 0;
    int leftMargin = 0;
};

// Lays glyphs out into lines and lines into pages. Pages go to the sink: at each cut, at
// flush(), and whenever a page grows beyond the maximum height (it is then sliced, so memory
// stays bounded). Without a sink nothing is kept.
class PageBuilder
{
public:
    using Sink = std::function<void(Page &&)>;

    void setSink(Sink sink) { m_sink = std::move(sink); }
    bool hasSink() const { return bool(m_sink); }
    void setPaperWidth(int dots);
    int paperWidth() const { return m_paperWidth; }
    void setIntensity(int intensity) { m_intensity = intensity; }
    void setMaxPageDots(int dots) { m_maxPageDots = dots < 64 ? 64 : dots; }

    // Adds one glyph; a glyph that does not fit on the line prints the line first.
    void addGlyph(const Glyph &glyph, const LineLayout &layout);
    // Moves to `dots` from the left edge of the printable area, when still ahead.
    void moveTo(int dots);
    // Prints the line if it holds anything, then adds `line` (a block of dots or a line
    // placed by the caller) as it is; it advances the paper by its height at least.
    void addLine(PrintedLine line, const LineLayout &layout);
    // Horizontal tab: blanks of `blank`'s width up to the next stop (every eight blanks).
    void tab(const Glyph &blank, const LineLayout &layout);
    // LF: prints the line (an empty line feeds one line spacing).
    void newLine(const LineLayout &layout);
    // Prints the line if it holds anything, then feeds `dots` more.
    void feed(int dots, const LineLayout &layout);
    // Prints the line if it holds anything, then the image band below it (advance: its height).
    void addImage(std::shared_ptr<const Bitmap> image, const LineLayout &layout);
    // Discards the glyphs of the unprinted line.
    void clearLine();
    bool lineIsEmpty() const { return m_line.glyphs.empty(); }
    // Prints the line if it holds anything and hands the page to the sink with the cut.
    void cut(CutKind kind, const LineLayout &layout);
    // Prints the line and hands over what has not been cut yet (nothing when empty).
    void flush(const LineLayout &layout);
    bool pageIsEmpty() const { return m_page.lines.empty() && m_line.glyphs.empty(); }

private:
    void commitLine(const LineLayout &layout, int advance);
    void emitPage(CutKind kind, bool continues);

    Sink m_sink;
    int m_paperWidth = 576;
    int m_intensity = 2;
    int m_maxPageDots = 8000;
    int m_lineUsed = 0;
    PrintedLine m_line;
    Page m_page;
};

} // namespace vprinter
