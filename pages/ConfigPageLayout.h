#pragma once

#include "FixedLayout.h"

// The pages of the configuration area are laid out with the shared fixed-geometry helpers.
namespace configpages {
using fixedlayout::PageHeight;
using fixedlayout::PageWidth;
using fixedlayout::place;
using fixedlayout::styleTitle;
} // namespace configpages
