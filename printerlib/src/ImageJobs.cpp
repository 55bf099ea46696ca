/*
 * Turns an image file into a dithered one-bit picture for the printer. readImageFile loads the
 * whole file and rasterize works on those bytes. rasterize reads only the header first, works out
 * the printed size from the Placement and the printable width, and checks that size against the
 * print and pixel limits before anything is decoded. Only then does it decode, scale, turn and
 * dither.
 */
#include "ImageJobs.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnholt::image {

int readImageFile(const std::string &path, std::vector<std::uint8_t> &bytes, std::string &why)
{
    bytes.clear();
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fstat then rejects anything
    // that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = "Cannot open " + path + ": " + std::strerror(errno);
        // A name that leads nowhere (missing file, a non-directory in the path, too long) counts
        // as an invalid argument; any other open failure is a read error.
        return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? kInvalid : kReadError;
    }
    struct stat st{};
    int result = kDone;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = path + " is not a regular file";
        result = kInvalid;
    } else if (std::uint64_t(st.st_size) > kMaxFileBytes) {
        why = path + " is longer than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        result = kReadError;
    } else {
        // The file was sized by fstat just before, so the buffer holds it whole and the loop below
        // reads until it is full.
        bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            // A read interrupted by a signal is retried rather than failing the call.
            if (n < 0 && errno == EINTR)
                continue;
            // Zero bytes before the buffer is full means the file shrank after fstat.
            if (n <= 0) {
                why = "Cannot read " + path + (n < 0 ? std::string(": ") + std::strerror(errno) : ": it became shorter");
                result = kReadError;
                break;
            }
            got += std::size_t(n);
        }
    }
    ::close(fd);
    // On any failure the caller gets no partial bytes.
    if (result != kDone)
        bytes.clear();
    return result;
}

namespace {

// Rounds a scaled size and keeps at least one dot, so 0.4 becomes 1, not 0.
int atLeastOne(double v) { return std::max(1, int(std::lround(v))); }

} // namespace

int rasterize(const std::vector<std::uint8_t> &file, const Placement &placement, int printableDots, Dithering method,
              MonoImage &out, std::string &why)
{
    ImageHeader header;
    if (probe(file.data(), file.size(), header, &why) != DecodeStatus::Ok)
        return kReadError;
    const int w = header.width;
    const int h = header.height;
    // Brings any angle into 0..359, so -90 becomes 270 and 450 becomes 90.
    const int rotation = ((placement.rotation % 360) + 360) % 360;

    // Target size before turning, so that the turned picture fits the paper.
    double tw = w, th = h;
    if (placement.kind == Placement::Kind::Percent) {
        if (placement.widthPercent < 1 || placement.heightPercent < 1 || placement.widthPercent > 999
            || placement.heightPercent > 999) {
            why = "Percentages must be 1..999";
            return kInvalid;
        }
        // For example 150 % of a 400-dot width gives 600.
        tw = w * placement.widthPercent / 100.0;
        th = h * placement.heightPercent / 100.0;
    }
    int rw = 0, rh = 0;
    // Measures the box of the turned picture; the paper limit applies to that box's width.
    rotatedSize(atLeastOne(tw), atLeastOne(th), rotation, rw, rh);
    double factor = 1;
    // FitWidth scales both ways; the other kinds only shrink. A turned box 1000 dots wide on 576
    // printable dots gives factor 0.576, so a 1000 × 500 picture becomes 576 × 288.
    if (placement.kind == Placement::Kind::FitWidth)
        factor = double(printableDots) / rw;
    else if (rw > printableDots)
        factor = double(printableDots) / rw;
    tw *= factor;
    th *= factor;
    const int targetW = atLeastOne(tw);
    const int targetH = atLeastOne(th);
    // The box is measured again from the rounded sizes, because rounding can make it one dot wider
    // than the paper.
    rotatedSize(targetW, targetH, rotation, rw, rh);
    if (rw > printableDots) { // rounding of a turned box: one dot at most
        why = "The picture does not fit the paper";
        return kInvalid;
    }
    // These checks run before decoding, so a picture too long or too large is refused without
    // allocating its pixels.
    if (rh > kMaxPrintHeight || std::uint64_t(targetW) * std::uint64_t(targetH) > kMaxPixels
        || std::uint64_t(rw) * std::uint64_t(rh) > kMaxPixels) {
        why = "The picture would be " + std::to_string(rh) + " dots long (at most " + std::to_string(kMaxPrintHeight) + ")";
        return kInvalid;
    }

    GreyImage grey;
    // The target size lets the decoder pick a reduced JPEG scale that is still at least this
    // large; whatever size comes back is scaled to the exact target below.
    if (decode(file.data(), file.size(), grey, targetW, targetH, &why) != DecodeStatus::Ok)
        return kReadError;
    if (grey.width != targetW || grey.height != targetH)
        grey = scale(grey, targetW, targetH);
    // Turning comes after scaling because the target size was chosen before turning.
    if (rotation != 0)
        grey = rotate(grey, rotation);
    out = dither(grey, method);
    return kDone;
}

} // namespace varnholt::image
