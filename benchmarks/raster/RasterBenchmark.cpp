// Raster benchmark: a 576 x 2000 photo-like picture (made with ImageMagick, as the peers'
// README gives it) as PNG, JPEG and BMP through decode, scale, dither (both methods) and
// GS v 0 encoding, stage by stage, and the whole job as the library runs it for a printer
// 576 dots wide; then the two JavaScript encoders on the same PNG (peers/run.sh) and the ratio.
//
// usage: raster_benchmark [repetitions]  (median of the repetitions; default 25)
//        PEERS_RUN=path/to/run.sh overrides the peers' script; PEERS_RUN=none skips it.
#include "ImageFixtures.h"

#include "ImageDecode.h"
#include "ImageJobs.h"
#include "Raster.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

using namespace varnholt::image;
using Clock = std::chrono::steady_clock;

namespace {

// Repetitions per measurement. main raises any argument below 3 to 3, including a non-numeric one,
// for which atoi gives 0.
int g_reps = 25;

// One untimed call warms caches and allocations, then g_reps calls are timed. The sorted middle
// element is returned: index 12 for the default 25, the upper middle for an even count.
double medianMs(const std::function<void()> &work)
{
    std::vector<double> t;
    work(); // warm
    for (int i = 0; i < g_reps; ++i) {
        const auto start = Clock::now();
        work();
        t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Encodes kBandRows rows at a time. The last band takes only what is left (m.height - row), so a
// height that is not a multiple of kBandRows still covers every row. The extra 1024 bytes reserved
// leave room for the band headers on top of the packed bits.
std::vector<std::uint8_t> encodeBands(const MonoImage &m)
{
    std::vector<std::uint8_t> out;
    out.reserve(m.bits.size() + 1024);
    for (int row = 0; row < m.height; row += kBandRows)
        appendRasterBand(out, m, row, std::min(kBandRows, m.height - row));
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1)
        g_reps = std::max(3, std::atoi(argv[1]));
    const std::string dir = "/tmp/raster-benchmark";
    const std::string png = dir + "/photo.png";
    std::system(("mkdir -p " + dir).c_str());
    // The fixed seed makes convert draw the same picture on every run, so results can be compared
    // between runs.
    if (std::system(("convert -seed 7 -size 576x2000 plasma:fractal -colorspace gray -depth 8 " + png).c_str()) != 0) {
        std::fprintf(stderr, "ImageMagick's convert is needed (scripts/setup installs it)\n");
        return 1;
    }
    const std::vector<std::uint8_t> pngFile = readAll(png);
    GreyImage photo;
    // The PNG is decoded once into photo. The JPEG (quality argument 90) and the 8-bit BMP are
    // built from those pixels, so all three inputs carry the same image.
    if (decode(pngFile.data(), pngFile.size(), photo) != DecodeStatus::Ok)
        return 1;
    auto grey = [&](int x, int y) { return photo.at(x, y); };
    const std::vector<std::uint8_t> jpegFile = fixtures::makeJpegGrey(photo.width, photo.height, grey, 90);
    // An identity grey palette of 256 entries, so each BMP index equals its grey level.
    std::vector<fixtures::Rgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    const std::vector<std::uint8_t> bmpFile = fixtures::makeBmp({8, false, 40, false, {}, palette}, photo.width, photo.height,
        [&](int x, int y) { const std::uint8_t g = photo.at(x, y); return fixtures::Rgb{g, g, g}; });
    // 576 x 2000 gives 1,152,000 pixels. ns/pixel is ms * 1e6 / pixels, so 1.152 ms comes to 1.0
    // ns per pixel.
    const double pixels = double(photo.width) * photo.height;

    std::printf("Raster benchmark: %d x %d picture, median of %d runs\n\n", photo.width, photo.height, g_reps);
    std::printf("%-6s %10s %10s\n", "stage", "ms", "ns/pixel");
    struct Input { const char *name; const std::vector<std::uint8_t> *file; };
    const Input inputs[] = {{"PNG", &pngFile}, {"JPEG", &jpegFile}, {"BMP", &bmpFile}};
    GreyImage decoded;
    for (const Input &in : inputs) {
        const double ms = medianMs([&] { decode(in.file->data(), in.file->size(), decoded); });
        std::printf("decode %-5s %7.2f %10.2f   (%zu bytes)\n", in.name, ms, ms * 1e6 / pixels, in.file->size());
    }
    // Asks for a 288 x 1000 target, half of each side, instead of the full size.
    const double jpegHalf = medianMs([&] { decode(jpegFile.data(), jpegFile.size(), decoded, 288, 1000); });
    std::printf("decode JPEG at 1/2 (for a 288-dot target) %.2f ms\n", jpegHalf);
    // photo is already 576 wide, so this branch times a plain copy of the image rather than a
    // scale.
    const double scaleSame = medianMs([&] { GreyImage s = photo.width == 576 ? photo : scale(photo, 576, 2000); (void)s; });
    // 384 x 1333 and 640 x 2222 keep the picture's proportions: 2000 * 384 / 576 is 1333.3 and
    // 2000 * 640 / 576 is 2222.2.
    const double scaleDown = medianMs([&] { GreyImage s = scale(photo, 384, 1333); (void)s; });
    const double scaleUp = medianMs([&] { GreyImage s = scale(photo, 640, 2222); (void)s; });
    std::printf("scale to 576 (none needed) %.2f ms; down to 384 x 1333 %.2f ms; up to 640 x 2222 %.2f ms\n",
                scaleSame, scaleDown, scaleUp);
    MonoImage mono;
    const double bayer = medianMs([&] { mono = dither(photo, Dithering::Bayer); });
    const double floyd = medianMs([&] { mono = dither(photo, Dithering::FloydSteinberg); });
    std::vector<std::uint8_t> bytes;
    // mono still holds the last dither, Floyd-Steinberg, so the band encoding is timed on that
    // output.
    const double encode = medianMs([&] { bytes = encodeBands(mono); });
    std::printf("dither+pack Bayer           %7.2f ms %6.2f ns/pixel\n", bayer, bayer * 1e6 / pixels);
    std::printf("dither+pack Floyd-Steinberg %7.2f ms %6.2f ns/pixel\n", floyd, floyd * 1e6 / pixels);
    std::printf("GS v 0 bands (%d rows)       %7.2f ms (%zu bytes)\n\n", kBandRows, encode, bytes.size());

    double wholeFloydPng = 0;
    for (const Input &in : inputs) {
        for (const Dithering d : {Dithering::FloydSteinberg, Dithering::Bayer}) {
            const double ms = medianMs([&] {
                std::string why;
                rasterize(*in.file, Placement{}, 576, d, mono, why);
                bytes = encodeBands(mono);
            });
            // The PNG Floyd-Steinberg whole-job time is kept as the figure the peers are compared
            // against.
            if (in.file == &pngFile && d == Dithering::FloydSteinberg)
                wholeFloydPng = ms;
            std::printf("whole job %-4s %-15s %7.2f ms\n", in.name, d == Dithering::Bayer ? "Bayer" : "Floyd-Steinberg", ms);
        }
    }

    const char *peersEnv = std::getenv("PEERS_RUN");
    // The environment variable wins over the built-in PEERS_RUN. The value "none" ends the program
    // before the peers run.
    const std::string peers = peersEnv ? peersEnv : PEERS_RUN;
    if (peers == "none")
        return 0;
    std::printf("\nPeers on the same PNG (%s):\n", peers.c_str());
    std::fflush(stdout);
    // The peers' stderr is merged into the pipe, so their errors show up in the echoed output. The
    // output is collected in full and then echoed.
    FILE *p = ::popen(("bash " + peers + " " + png + " 2>&1").c_str(), "r");
    if (!p)
        return 0;
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    ::pclose(p);
    std::fputs(out.c_str(), stdout);
    // The faster peer's whole job: the smallest "total" figure in milliseconds it printed.
    double fastest = 0;
    // Matches "total", then any non-digits, then a number with an optional decimal part, optional
    // space and "ms", in any case. For example, "Total: 41.7 ms" yields 41.7.
    const std::regex total(R"(total[^0-9]*([0-9]+(\.[0-9]+)?)\s*ms)", std::regex::icase);
    for (auto it = std::sregex_iterator(out.begin(), out.end(), total); it != std::sregex_iterator(); ++it) {
        const double v = std::stod((*it)[1]);
        // fastest == 0 stands for "nothing found yet", so the smallest match wins.
        if (fastest == 0 || v < fastest)
            fastest = v;
    }
    // The ratio is the peer's time over ours, so above 1 means our whole job is faster.
    if (fastest > 0)
        std::printf("\nRatio: faster peer %.1f ms / ours (PNG, Floyd-Steinberg) %.2f ms = %.1fx\n", fastest,
                    wholeFloydPng, fastest / wholeFloydPng);
    return 0;
}
