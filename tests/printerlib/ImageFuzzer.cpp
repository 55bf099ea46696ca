// libFuzzer target for the image decoders' entry points (probe, decode at full and reduced
// size) and the whole raster path of a print.
#include "ImageDecode.h"
#include "ImageJobs.h"

#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A mutated PNG almost always fails its chunk CRCs and stops there. A copy with every CRC
// made to match lets the mutations reach the inflating and unfiltering behind them.
std::vector<std::uint8_t> withMatchingCrcs(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::uint8_t> b(data, data + size);
    std::size_t pos = 8;
    while (size - pos >= 12) {
        const std::size_t len = std::size_t(b[pos]) << 24 | std::size_t(b[pos + 1]) << 16 | std::size_t(b[pos + 2]) << 8 | b[pos + 3];
        if (len > size - pos - 12)
            break;
        const std::uint32_t crc = libdeflate_crc32(0, b.data() + pos + 4, len + 4);
        for (int i = 0; i < 4; ++i)
            b[pos + 8 + len + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        pos += len + 12;
    }
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace varnholt::image;
    ImageHeader header;
    probe(data, size, header);
    GreyImage img;
    decode(data, size, img);
    decode(data, size, img, 8, 8);
    if (formatOf(data, size) == Format::Png) {
        const std::vector<std::uint8_t> fixed = withMatchingCrcs(data, size);
        decode(fixed.data(), fixed.size(), img);
    }
    if (header.width > 0 && std::uint64_t(header.width) * std::uint64_t(header.height) <= (1u << 22)) {
        const std::vector<std::uint8_t> file(data, data + size);
        MonoImage mono;
        std::string why;
        rasterize(file, Placement{Placement::Kind::Natural, 30, 100, 100}, 384, Dithering::FloydSteinberg, mono, why);
    }
    return 0;
}
