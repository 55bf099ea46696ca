/*
 * Builds ZIP archives byte by byte so that each header field can be set on its own, even when it
 * disagrees with the others. RawEntry holds one entry's fields. stored, deflated and folder fill
 * in a consistent entry from plain content, and a test then changes single fields. Writer::build
 * writes, for each entry, a local header followed by its data. It then writes the collected
 * central directory and a single end record. zipOf is a shorthand for Writer().build.
 */
#pragma once

// ZIP archives written byte by byte, so a test can make any field lie: names, methods,
// flags, sizes, CRCs, attributes, ZIP64 extra fields.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

struct RawEntry
{
    std::string name;
    // For method 8 these are the compressed bytes, so data.size() is what compressedSize should
    // declare.
    std::string data;              // bytes as stored in the archive
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    // Always the CRC of the plain content, never of the stored bytes, so a deflated entry keeps
    // the checksum the reader checks after inflating.
    std::uint32_t crc = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;        // declared uncompressed size
    // Written as the high byte of "version made by" in the central header, so a reader knows
    // whether externalAttributes holds a Unix mode.
    std::uint8_t system = 3;       // 3 Unix, 0 MS-DOS
    // The Unix mode goes in the upper 16 bits; the default is a regular file with mode 0644.
    std::uint32_t externalAttributes = 0100644u << 16;
    // The local and central headers get 0xFFFFFFFF in both size fields, and the extra field
    // carries size followed by compressedSize.
    bool zip64 = false;            // 32-bit sizes FFFFFFFF, the real ones in a ZIP64 extra field
};

inline std::uint32_t crcOf(const std::string &bytes)
{
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size())));
}

inline std::string rawDeflate(const std::string &plain)
{
    z_stream z{};
    // windowBits -15 gives raw deflate with no zlib header or trailer, which is the form ZIP
    // method 8 stores.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound plus slack makes one Z_FINISH call enough to finish, so the stream is never
    // left half written.
    std::string out(deflateBound(&z, plain.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline RawEntry stored(const std::string &name, const std::string &plain)
{
    RawEntry e;
    e.name = name;
    e.data = plain;
    e.crc = crcOf(plain);
    e.compressedSize = e.size = plain.size();
    return e;
}

inline RawEntry deflated(const std::string &name, const std::string &plain)
{
    RawEntry e = stored(name, plain);
    // The size and CRC of the plain text come from stored; only the data and compressedSize
    // change.
    e.method = 8;
    e.data = rawDeflate(plain);
    e.compressedSize = e.data.size();
    return e;
}

inline RawEntry folder(const std::string &name)
{
    RawEntry e = stored(name, "");
    e.system = 0;
    // 0x10 is the MS-DOS directory attribute; with system 0 it marks a folder whatever the name
    // ends in.
    e.externalAttributes = 0x10;
    return e;
}

class Writer
{
public:
    // ZIP integers are little-endian: u16 writes the low byte first, and u32 and u64 write their
    // low halves first.
    void u16(std::string &s, std::uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); }
    void u32(std::string &s, std::uint32_t v) { u16(s, v & 0xFFFF); u16(s, v >> 16); }
    void u64(std::string &s, std::uint64_t v) { u32(s, std::uint32_t(v)); u32(s, std::uint32_t(v >> 32)); }

    std::string build(const std::vector<RawEntry> &entries)
    {
        std::string out;
        std::string central;
        for (const RawEntry &e : entries) {
            // The local header's start offset, taken before writing, is stored in the central
            // entry so a reader can find the header.
            const std::uint32_t offset = std::uint32_t(out.size());
            std::string extra;
            if (e.zip64) {
                u16(extra, 0x0001);
                // 16 bytes of extra data: two 8-byte sizes, uncompressed first, as the ZIP64 extra
                // field orders them.
                u16(extra, 16);
                u64(extra, e.size);
                u64(extra, e.compressedSize);
            }
            const std::uint32_t size32 = e.zip64 ? 0xFFFFFFFFu : std::uint32_t(e.size);
            const std::uint32_t comp32 = e.zip64 ? 0xFFFFFFFFu : std::uint32_t(e.compressedSize);
            // 45 when ZIP64 is set, 20 otherwise; the same value is written as "version needed" in
            // both headers.
            const std::uint16_t needed = e.zip64 ? 45 : 20;
            u32(out, 0x04034b50);
            u16(out, needed);
            u16(out, e.flags);
            u16(out, e.method);
            u16(out, 0);
            // Modification time 0 and a fixed date, so equal entries always give equal bytes.
            u16(out, 0x21);
            u32(out, e.crc);
            u32(out, comp32);
            u32(out, size32);
            u16(out, std::uint32_t(e.name.size()));
            u16(out, std::uint32_t(extra.size()));
            out += e.name;
            out += extra;
            out += e.data;

            u32(central, 0x02014b50);
            // The system byte is high and the version is low, making "version made by".
            u16(central, (std::uint32_t(e.system) << 8) | needed);
            u16(central, needed);
            u16(central, e.flags);
            u16(central, e.method);
            u16(central, 0);
            u16(central, 0x21);
            u32(central, e.crc);
            u32(central, comp32);
            u32(central, size32);
            u16(central, std::uint32_t(e.name.size()));
            u16(central, std::uint32_t(extra.size()));
            // Comment length, starting disk and internal attributes, all zero.
            u16(central, 0);
            u16(central, 0);
            u16(central, 0);
            u32(central, e.externalAttributes);
            u32(central, offset);
            central += e.name;
            central += extra;
        }
        // Only a classic end record is written: entry counts are 16-bit and the central directory
        // size and offset 32-bit, with disk numbers and comment length zero.
        const std::uint32_t centralOffset = std::uint32_t(out.size());
        out += central;
        u32(out, 0x06054b50);
        u16(out, 0);
        u16(out, 0);
        u16(out, std::uint32_t(entries.size()));
        u16(out, std::uint32_t(entries.size()));
        u32(out, std::uint32_t(central.size()));
        u32(out, centralOffset);
        u16(out, 0);
        return out;
    }
};

inline std::string zipOf(const std::vector<RawEntry> &entries)
{
    return Writer().build(entries);
}

} // namespace ziptest
