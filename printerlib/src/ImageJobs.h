#pragma once

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnholt::image {

// Result codes of the image operations of the library.
constexpr int kDone = 1;
constexpr int kCommunication = 0;
constexpr int kExecution = -1;   // the printer refused or lacks what was asked for
constexpr int kInvalid = -2;     // file not found, invalid argument, too large for the printer
constexpr int kReadError = -3;   // the file cannot be read or decoded

// Printed pictures are at most this tall (2 m of paper at 8 dots per mm).
constexpr int kMaxPrintHeight = 16000;
// GS v 0 carries a printed picture in bands of this many dot rows.
constexpr int kBandRows = 128;
// GS *: x (8-dot units) 1..255, y 1..48, x * y at most 1536.
constexpr int kDownloadMaxX = 255;
constexpr int kDownloadMaxY = 48;
constexpr int kDownloadMaxXY = 1536;
// FS q: each image x 1..1023, y 1..288 (8-dot units).
constexpr int kNvMaxX = 1023;
constexpr int kNvMaxY = 288;

// How a picture is placed on the paper.
struct Placement
{
    enum class Kind {
        Natural,  // as it is, reduced to the printable width when wider (never enlarged)
        FitWidth, // scaled (up or down) so the turned picture fills the printable width
        Percent,  // widthPercent / heightPercent of its size, reduced to the printable width when wider
    };
    Kind kind = Kind::Natural;
    int rotation = 0;       // degrees clockwise
    int widthPercent = 100;
    int heightPercent = 100;
};

// Reads a whole image file (path as the file system's bytes) of at most kMaxFileBytes.
// Returns kDone, kInvalid (missing, not a regular file) or kReadError.
int readImageFile(const std::string &path, std::vector<std::uint8_t> &bytes, std::string &why);

// Decodes, scales, turns and dithers a picture for a printer `printableDots` wide.
// Returns kDone, kReadError (not decodable) or kInvalid (too large once placed).
int rasterize(const std::vector<std::uint8_t> &file, const Placement &placement, int printableDots, Dithering method,
              MonoImage &out, std::string &why);

} // namespace varnholt::image
