/*
 * Builds the byte frames of the firmware transfer, along with helpers for target names, refusal
 * texts, CRC-32 and progress. Every frame starts with the same two bytes and one code byte, and
 * numbers follow little-endian. A data block is built on a reused frame in two steps.
 * beginDataBlock lays out the header and returns where the data goes; the caller fills it, then
 * sealDataBlock writes the CRC of that data.
 */
#include "FirmwareProtocol.h"

#include <algorithm>
#include <atomic>
#include <libdeflate.h>

namespace varnholt::firmware {

namespace {

void put16(Frame &f, std::uint32_t v)
{
    f.push_back(std::uint8_t(v & 0xFF));
    f.push_back(std::uint8_t((v >> 8) & 0xFF));
}

// put32(f, 0x12345678) appends 78 56 34 12.
void put32(Frame &f, std::uint32_t v)
{
    put16(f, v & 0xFFFF);
    put16(f, v >> 16);
}

Frame head(std::uint8_t code)
{
    return Frame{0x1D, 0xF8, code};
}

} // namespace

Frame announcePackage(std::uint32_t total)
{
    Frame f = head(0x49);
    put32(f, total);
    return f;
}

Frame announceImage(std::uint32_t size)
{
    Frame f = head(0x55);
    put32(f, size);
    return f;
}

Frame openFile(std::uint32_t size, std::string_view name)
{
    Frame f = head(0x4F);
    put32(f, size);
    // The name length takes a single byte; isValidTargetName limits names to kMaxName (200) bytes,
    // which fits in it.
    f.push_back(std::uint8_t(name.size()));
    f.insert(f.end(), name.begin(), name.end());
    return f;
}

std::uint8_t *beginDataBlock(Frame &frame, std::uint16_t sequence, std::size_t size)
{
    // resize() zeroes only what is new: a frame of the same size is reused as it is.
    frame.resize(7 + size + 4);
    frame[0] = 0x1D;
    frame[1] = 0xF8;
    frame[2] = 0x44;
    frame[3] = std::uint8_t(sequence & 0xFF);
    frame[4] = std::uint8_t(sequence >> 8);
    // The layout is three head bytes, then sequence and size as 16-bit little-endian, then the
    // data, then 4 CRC bytes. The size field keeps only the low 16 bits, enough for kMaxBlockSize.
    frame[5] = std::uint8_t(size & 0xFF);
    frame[6] = std::uint8_t((size >> 8) & 0xFF);
    return frame.data() + 7;
}

void sealDataBlock(Frame &frame)
{
    // The data length follows from the frame itself: 11 is the 7 header bytes plus the 4 CRC
    // bytes.
    const std::size_t size = frame.size() - 11;
    const std::uint32_t crc = crc32Of(frame.data() + 7, size);
    for (int i = 0; i < 4; ++i)
        frame[7 + size + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
}

Frame mountBootFile(std::string_view name)
{
    Frame f = head(0x4D);
    f.push_back(std::uint8_t(name.size()));
    f.insert(f.end(), name.begin(), name.end());
    return f;
}

Frame endOfTransmission()
{
    return head(0x45);
}

Frame cancel()
{
    return head(0x43);
}

std::uint32_t crc32Of(const std::uint8_t *data, std::size_t size)
{
    // Seed 0 gives the plain CRC-32 of the bytes.
    return libdeflate_crc32(0, data, size);
}

bool isValidTargetName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxName || name.front() == '/')
        return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    // Each slash-separated level is checked. "a/b" passes, "a//b" and "a/" fail on an empty level,
    // and "a/../b" fails on "..".
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view level = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (level.empty() || level == "." || level == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

const char *reasonText(std::uint8_t reason)
{
    switch (reason) {
    case 0x01: return "name not allowed";
    case 0x02: return "no room in the printer's flash";
    case 0x03: return "too many files";
    case 0x04: return "out of sequence";
    case 0x05: return "no such file in the printer";
    case 0x06: return "the firmware image failed the printer's check";
    case 0x07: return "the printer declined the file";
    case 0x08: return "the transfer is incomplete or failed earlier; nothing was installed";
    case 0x09: return "bad block length";
    default: return "unknown reason";
    }
}

void storeProgress(int *progress, int value)
{
    // A null pointer means nobody watches the progress, so the store is skipped.
    if (progress)
        std::atomic_ref<int>(*progress).store(value, std::memory_order_release);
}

} // namespace varnholt::firmware
