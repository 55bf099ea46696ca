// libFuzzer target for the image decoders' entry points (probe, decode at full and reduced
// size) and the whole raster path of a print.
#include "ImageDecode.h"
#include "ImageJobs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace varnholt::image;
    ImageHeader header;
    probe(data, size, header);
    GreyImage img;
    decode(data, size, img);
    decode(data, size, img, 8, 8);
    if (header.width > 0 && std::uint64_t(header.width) * std::uint64_t(header.height) <= (1u << 22)) {
        const std::vector<std::uint8_t> file(data, data + size);
        MonoImage mono;
        std::string why;
        rasterize(file, Placement{Placement::Kind::Natural, 30, 100, 100}, 384, Dithering::FloydSteinberg, mono, why);
    }
    return 0;
}
