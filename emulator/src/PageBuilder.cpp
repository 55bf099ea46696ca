/*
 * Turns glyphs, dot blocks and image bands into pages. Glyphs gather in the open line m_line, with
 * m_lineUsed holding its width in dots, and commitLine closes that line into m_page with an
 * advance that adds to heightDots. emitPage hands the page to the sink and starts an empty one,
 * either at a cut or flush, or as a continuing slice once heightDots reaches m_maxPageDots.
 * Without a sink, the adding calls return early and commitLine and emitPage throw content away.
 */
#include "PageBuilder.h"

#include <algorithm>

namespace vprinter {

int Glyph::baseWidth() const
{
    // A font A cell is 12 dots and a font B cell is 9; a wide (kanji) glyph doubles that, so wide
    // font A is 24.
    const int w = (flags & FontB) ? 9 : 12;
    return (flags & Wide) ? 2 * w : w;
}

int Glyph::baseHeight() const
{
    return (flags & FontB) ? 17 : 24;
}

void PageBuilder::setPaperWidth(int dots)
{
    // Every later fit check uses this value, so a width of 0 becomes 64.
    m_paperWidth = std::clamp(dots, 64, 4096);
}

void PageBuilder::addGlyph(const Glyph &glyph, const LineLayout &layout)
{
    if (!m_sink)
        return;
    // When the margin is beyond the paper, this is 0 and every glyph is dropped.
    const int available = std::max(m_paperWidth - layout.leftMargin, 0);
    const int w = glyph.width();
    // The line wraps only when it already holds a glyph, so an empty line is never committed here.
    // With 576 dots and no margin, the 48th font A glyph fits exactly and the 49th prints the line
    // first.
    if (m_lineUsed + w > available && !m_line.glyphs.empty())
        commitLine(layout, -1);
    if (w > available)
        return; // wider than the paper even alone: the printer drops it
    m_line.glyphs.push_back(glyph);
    m_line.height = std::max(m_line.height, glyph.height());
    m_lineUsed += w;
}

void PageBuilder::moveTo(int dots)
{
    if (!m_sink)
        return;
    // Pads with default 12-dot blanks without passing the target or the paper, so the target is
    // rounded down: moveTo(30) from 0 adds two blanks and reaches 24.
    while (m_lineUsed + 12 <= dots && m_lineUsed + 12 <= m_paperWidth) {
        Glyph blank;
        blank.code = 0;
        m_line.glyphs.push_back(blank);
        m_line.height = std::max(m_line.height, blank.height());
        m_lineUsed += blank.width();
    }
}

void PageBuilder::addLine(PrintedLine line, const LineLayout &layout)
{
    if (!m_sink)
        return;
    if (!m_line.glyphs.empty())
        commitLine(layout, -1);
    // A line never advances less than its height, so it cannot overlap the next one.
    line.advance = std::max(line.advance, line.height);
    m_page.heightDots += line.advance;
    m_page.lines.push_back(std::move(line));
    if (m_page.heightDots >= m_maxPageDots)
        emitPage(CutKind::None, true);
}

void PageBuilder::tab(const Glyph &blank, const LineLayout &layout)
{
    if (!m_sink)
        return;
    const int w = blank.width();
    // The stop is the next multiple of eight blank widths strictly ahead. With 12-dot blanks and
    // 30 dots used, the stop is 96; with 96 used, it is 192.
    const int stop = (m_lineUsed / (8 * w) + 1) * 8 * w;
    if (stop > m_paperWidth - layout.leftMargin)
        return; // no stop left on this line
    // No blank wraps, because stop fits within the available width; a gap narrower than one blank
    // before the stop stays unfilled.
    while (m_lineUsed + w <= stop)
        addGlyph(blank, layout);
}

void PageBuilder::newLine(const LineLayout &layout)
{
    // An empty line is committed as well, with height 0 and an advance of the line spacing.
    commitLine(layout, -1);
}

void PageBuilder::feed(int dots, const LineLayout &layout)
{
    // Pending glyphs advance exactly their height, so the extra feed starts right below them.
    if (!m_line.glyphs.empty())
        commitLine(layout, 0);
    if (dots > 0) {
        // The feed is an empty line with no spacing, so commitLine gives it an advance of 0 +
        // dots.
        const LineLayout blank{0, 0, 0};
        commitLine(blank, dots);
    }
}

void PageBuilder::addImage(std::shared_ptr<const Bitmap> image, const LineLayout &layout)
{
    if (!m_sink || !image || image->height <= 0)
        return;
    if (!m_line.glyphs.empty())
        commitLine(layout, 0);
    PrintedLine line;
    line.image = std::move(image);
    // The band advances its own height and ignores line spacing, so consecutive bands touch.
    line.height = line.image->height;
    line.advance = line.height;
    line.align = layout.align;
    line.leftMargin = layout.leftMargin;
    m_page.heightDots += line.advance;
    m_page.lines.push_back(std::move(line));
    if (m_page.heightDots >= m_maxPageDots)
        emitPage(CutKind::None, true);
}

void PageBuilder::clearLine()
{
    m_line = PrintedLine{};
    m_lineUsed = 0;
}

void PageBuilder::cut(CutKind kind, const LineLayout &layout)
{
    if (!m_line.glyphs.empty())
        commitLine(layout, -1);
    // This runs even with no lines, so a cut on an empty page still hands over a page that carries
    // the cut.
    emitPage(kind, false);
}

void PageBuilder::flush(const LineLayout &layout)
{
    if (!m_line.glyphs.empty())
        commitLine(layout, -1);
    // Unlike cut, a flush with nothing pending emits nothing.
    if (!m_page.lines.empty())
        emitPage(CutKind::None, false);
}

// advance < 0: the usual line advance (line spacing, or the line's height when taller);
// advance >= 0: exactly the line's height plus `advance` dots.
void PageBuilder::commitLine(const LineLayout &layout, int advance)
{
    if (!m_sink) {
        clearLine();
        return;
    }
    // The open line is emptied before the push, so the emitPage that may follow starts with a
    // clean m_line.
    PrintedLine line = std::move(m_line);
    clearLine();
    line.align = layout.align;
    line.leftMargin = layout.leftMargin;
    // With height 24 and spacing 30 the advance is 30; with height 48 it is 48; with an explicit
    // advance of 10 it is 34.
    line.advance = advance < 0 ? std::max(line.height, layout.lineSpacing) : line.height + advance;
    m_page.heightDots += line.advance;
    m_page.lines.push_back(std::move(line));
    if (m_page.heightDots >= m_maxPageDots)
        emitPage(CutKind::None, true);
}

void PageBuilder::emitPage(CutKind kind, bool continues)
{
    // The page is taken and reset before the sink check, so without a sink its content is
    // discarded.
    Page page = std::move(m_page);
    m_page = Page{};
    if (!m_sink)
        return;
    // Width and intensity are read at hand-over, so the page carries the settings current now, not
    // those in force when its lines were added.
    page.widthDots = m_paperWidth;
    page.intensity = m_intensity;
    page.cut = kind;
    page.continues = continues;
    m_sink(std::move(page));
}

} // namespace vprinter
