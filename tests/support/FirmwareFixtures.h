#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Firmware files made by the tests and the benchmark.
namespace fixtures {

// Bytes that repeat neither within a block nor from one seed to the next.
inline std::string firmwarePattern(std::size_t size, unsigned seed)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = char((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return s;
}

// A firmware image: "VHFW", format 01, model byte, 00 00, payload length, CRC-32 of the
// payload, 8 bytes of version text, the payload.
inline std::string firmwareImage(const std::string &version, const std::string &payload, std::uint8_t model = 0x73)
{
    std::string h = "VHFW";
    h += char(1);
    h += char(model);
    h += std::string(2, '\0');
    auto le32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h += char((v >> (8 * i)) & 0xFF);
    };
    le32(std::uint32_t(payload.size()));
    le32(std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(payload.data()), uInt(payload.size()))));
    std::string v = version;
    v.resize(8, '\0');
    return h + v + payload;
}

} // namespace fixtures
