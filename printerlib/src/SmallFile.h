#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varnholt {

// Reads at most `maxBytes` of a regular file. Anything else (missing, a FIFO or device that
// could block, unreadable) reads as empty: the library's own files never stall a call.
std::string readSmallRegularFile(const std::string& path, std::size_t maxBytes);

// `s` without leading and trailing white space.
std::string_view trimBlanks(std::string_view s);

} // namespace varnholt
