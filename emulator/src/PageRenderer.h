#pragma once

#include "Page.h"

#include <QImage>

namespace vprinter {

// Draws a page as the paper would come out: white paper, ink darkness by the print
// intensity, the page's dot width, a dashed line along the bottom edge for a partial cut.
// Needs a QGuiApplication (fonts); works on any thread.
class PageRenderer
{
public:
    static constexpr int topMargin = 8;
    static constexpr int bottomMargin = 8;
    static constexpr int cutMarkHeight = 16; // room below the paper for the partial-cut mark

    static QImage render(const Page &page);
    // Grey level of the ink for an intensity 0..4 (0 black, 255 white).
    static int inkLevel(int intensity);
};

} // namespace vprinter
