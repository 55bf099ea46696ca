/*
 * Draws a Page into a grayscale QImage at one pixel per dot. A first pass walks the lines downward
 * with a running y that starts at topMargin. It paints dot blocks as horizontal ink runs, paints
 * glyphs as scaled font text, and records image bands with their y. After the painter ends, the
 * bands are written dot by dot into scan lines, and a partial cut adds a dashed mark in the strip
 * below the bottom margin.
 */
#include "PageRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vprinter {

namespace {

QFont fontFor(const Glyph &g)
{
    // setStyleHint lets Qt choose another monospace font when this family is not installed.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // Pixel sizes whose advance matches the cell: 12 dots (font A), 9 dots (font B).
    font.setPixelSize((g.flags & Glyph::FontB) ? 15 : 20);
    if (g.flags & Glyph::Wide)
        font.setPixelSize((g.flags & Glyph::FontB) ? 16 : 22);
    font.setBold(g.flags & Glyph::Bold);
    font.setItalic(g.flags & Glyph::Italic);
    // Antialiasing is used only for smoothed glyphs; otherwise the edges stay hard.
    font.setStyleStrategy((g.flags & Glyph::Smooth) ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

} // namespace

int PageRenderer::inkLevel(int intensity)
{
    // Higher intensity gives darker ink. The index is clamped, so 7 reads as 4 (0x00, black) and
    // -1 reads as 0 (0x80, mid grey).
    static constexpr int levels[] = {0x80, 0x60, 0x30, 0x18, 0x00};
    return levels[std::clamp(intensity, 0, 4)];
}

QImage PageRenderer::render(const Page &page)
{
    const bool partial = page.cut == CutKind::Partial;
    // The width is at least 8, so a page of width 0 still gets an image.
    const int width = std::max(page.widthDots, 8);
    // For heightDots 100 with a partial cut, the height is 8 + 100 + 8 + 16 = 132.
    const int height = topMargin + std::max(page.heightDots, 0) + bottomMargin + (partial ? cutMarkHeight : 0);
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(Qt::white);

    const int ink = inkLevel(page.intensity);
    const QColor inkColour(ink, ink, ink);
    QPainter painter(&image);

    // Bands keep their y because they are written into scan lines only after the painter has
    // ended.
    struct Band
    {
        int y;
        const PrintedLine *line;
    };
    std::vector<Band> bands;
    int y = topMargin;
    for (const PrintedLine &line : page.lines) {
        if (line.rasterWidth > 0) {
            // A block of dots: runs of ink, row by row, from the line's left margin.
            const int w = line.rasterWidth;
            // Rows are limited by both the height and the rows the dots vector holds, so a short
            // vector is never read past its end.
            const int rows = std::min<int>(line.height, int(line.dots.size() / size_t(w)));
            for (int r = 0; r < rows; ++r) {
                const uint8_t *row = line.dots.data() + size_t(r) * size_t(w);
                for (int x = 0; x < w;) {
                    if (!row[x]) {
                        ++x;
                        continue;
                    }
                    // Adjacent ink dots merge into one rectangle: the row 0,1,1,1,0 gives a single
                    // 3-dot rectangle at x = 1.
                    int end = x;
                    while (end < w && row[end])
                        ++end;
                    painter.fillRect(line.leftMargin + x, y + r, end - x, 1, inkColour);
                    x = end;
                }
            }
        }
        if (line.image)
            bands.push_back({y, &line});
        if (!line.glyphs.empty()) {
            int lineWidth = 0;
            for (const Glyph &g : line.glyphs)
                lineWidth += g.width();
            const int available = std::max(width - line.leftMargin, 0);
            int x = line.leftMargin;
            // Centring with 576 dots available and a 120-dot line adds 228. A line wider than the
            // space gets offset 0 and is drawn from the margin.
            if (line.align == 1)
                x += std::max((available - lineWidth) / 2, 0);
            else if (line.align == 2)
                x += std::max(available - lineWidth, 0);

            for (const Glyph &g : line.glyphs) {
                const int w = g.width();
                const int h = g.height();
                // Glyphs share a bottom edge: a 24-dot glyph in a 48-dot line starts 24 dots down.
                const int cellTop = y + line.height - h;
                QColor fg = inkColour;
                if (g.flags & Glyph::Reverse) {
                    // Reverse fills the whole cell, spacing included, and then draws the text in
                    // white.
                    painter.fillRect(x, cellTop, w, h, inkColour);
                    fg = Qt::white;
                }
                // Code 0 (moveTo blanks) and spaces draw no text, but still get reverse and
                // underline.
                if (g.code != 0 && g.code != ' ') {
                    const QFont font = fontFor(g);
                    const QFontMetricsF metrics(font);
                    const qreal baseW = g.baseWidth();
                    const qreal baseH = g.baseHeight();
                    // The baseline centres the font's ascent plus descent within the unscaled cell
                    // height.
                    const qreal baseline = (baseH - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
                    const char32_t code = g.code;
                    const QString text = QString::fromUcs4(&code, 1);
                    const qreal advance = metrics.horizontalAdvance(text);
                    painter.save();
                    // The origin moves past the scaled left spacing, so the character is drawn
                    // inside its base width.
                    painter.translate(x + (g.leftSpacing * g.widthFactor), cellTop);
                    if (g.flags & Glyph::UpsideDown) {
                        // For upside down, the origin moves to the far corner of the scaled box
                        // and turns a half turn; the scale then applies in the turned frame, so
                        // the glyph fills the same box, flipped.
                        painter.translate(baseW * g.widthFactor, h);
                        painter.rotate(180);
                    }
                    painter.scale(g.widthFactor, g.heightFactor);
                    painter.setFont(font);
                    painter.setPen(fg);
                    // The text is centred horizontally in the unscaled cell, before the scale
                    // enlarges it.
                    painter.drawText(QPointF((baseW - advance) / 2, baseline), text);
                    painter.restore();
                }
                if (g.flags & (Glyph::Underline | Glyph::ThickUnderline)) {
                    const int thick = (g.flags & Glyph::ThickUnderline) ? 2 : 1;
                    // The underline sits on the line's bottom and spans the full cell width,
                    // spacing included.
                    painter.fillRect(x, y + line.height - thick, w, thick, inkColour);
                }
                x += w;
            }
        }
        // y moves by the advance, not the height, so the rest of the line spacing stays blank.
        y += line.advance;
    }

    // The painter ends here so that all its drawing is finished before bytes are written directly
    // into scan lines.
    painter.end();
    // Image bands: dots straight into the picture; what lies beyond the paper's edge is not drawn.
    for (const Band &band : bands) {
        const Bitmap &b = *band.line->image;
        const int available = std::max(width - band.line->leftMargin, 0);
        int x0 = band.line->leftMargin;
        if (band.line->align == 1)
            x0 += std::max((available - b.width) / 2, 0);
        else if (band.line->align == 2)
            x0 += std::max(available - b.width, 0);
        // Dots past the right edge are clipped. When x0 is at or beyond the width, visible is not
        // positive and nothing is drawn.
        const int visible = std::min(b.width, width - x0);
        for (int row = 0; row < b.height && band.y + row < height; ++row) {
            uchar *out = image.scanLine(band.y + row) + x0;
            for (int x = 0; x < visible; ++x) {
                if (b.dot(x, row))
                    out[x] = uchar(ink);
            }
        }
    }

    if (partial) {
        QPainter painter(&image);
        // The partial cut: a dashed line across the paper below the last line.
        const int markY = topMargin + page.heightDots + bottomMargin + cutMarkHeight / 2 - 1;
        // The marks are always black, whatever the intensity: 12-dot dashes every 20 dots, the
        // last one clipped to the width.
        for (int x = 0; x < width; x += 20)
            painter.fillRect(x, markY, std::min(12, width - x), 2, Qt::black);
    }
    return image;
}

} // namespace vprinter
