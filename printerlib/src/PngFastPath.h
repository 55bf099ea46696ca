#pragma once

#include "ImageDecode.h"

#include <cstddef>
#include <cstdint>

namespace varnholt::image {

// The quick road for the PNGs most pictures are: 8 bits per sample, grey, grey + alpha, RGB or
// RGBA, not interlaced, no tRNS chunk, and at most kPngFastRawBytes of filtered image data.
// The chunks are walked and their CRCs checked here, the image data is inflated in one call by
// libdeflate (zlib's inflate was most of a PNG's decoding time), and the rows are unfiltered and
// turned to grey exactly as the libpng road does it.
//
// Returns false, with `out` untouched, for anything else: another layout, a chunk it does not
// know that the file says is critical, a bad CRC, damaged or short image data. The caller then
// decodes the file with libpng, which gives the error its own wording.
constexpr std::uint64_t kPngFastRawBytes = 16ull << 20;

bool decodePngFast(const std::uint8_t *data, std::size_t size, GreyImage &out);

} // namespace varnholt::image
