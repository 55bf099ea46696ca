#pragma once

#include "FixedLayout.h"

// The pages of the printing area are laid out with the shared fixed-geometry helpers.
namespace printing {
using fixedlayout::PageHeight;
using fixedlayout::PageWidth;
using fixedlayout::place;
using fixedlayout::styleTitle;
} // namespace printing
