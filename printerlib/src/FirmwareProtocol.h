#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace varnholt::firmware {

// Frames of the firmware transfer (docs/printer-protocol.md, "Firmware transfer").
// Every frame is answered with 4 bytes: status, sequence (little-endian), reason, in the
// order the frames came.
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kResend = 0x07;
inline constexpr std::uint8_t kRefused = 0x15;
inline constexpr std::size_t kBlockSize = 32768;   // data bytes per block the library sends
inline constexpr std::size_t kMaxBlockSize = 32768; // the most a printer takes in one block
inline constexpr std::size_t kMaxName = 200;
inline constexpr int kMaxResends = 3;               // per block
inline constexpr std::size_t kWindow = 16;          // blocks sent before their answers are read
inline constexpr std::size_t kImageHeader = 24;

using Frame = std::vector<std::uint8_t>;

Frame announcePackage(std::uint32_t total);
Frame announceImage(std::uint32_t size);
Frame openFile(std::uint32_t size, std::string_view name);
// A data block built in place (the frame's storage is reused): lays out a block of `size`
// bytes and returns where its data goes; sealDataBlock adds the CRC once the data is there.
std::uint8_t *beginDataBlock(Frame &frame, std::uint16_t sequence, std::size_t size);
void sealDataBlock(Frame &frame);
Frame mountBootFile(std::string_view name);
Frame endOfTransmission();
Frame cancel();

std::uint32_t crc32Of(const std::uint8_t *data, std::size_t size);

// Target names the printer stores: 1..200 bytes of printable ASCII without \ : * ? " < > |,
// not starting with "/", no empty, "." or ".." level.
bool isValidTargetName(std::string_view name);

// The text of a refusal reason byte.
const char *reasonText(std::uint8_t reason);

// Writes a progress value so that another thread may read it at any time: one aligned
// 32-bit atomic store with release order (readers load it atomically).
void storeProgress(int *progress, int value);

} // namespace varnholt::firmware
