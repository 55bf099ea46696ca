#pragma once

#include <string>
#include <string_view>

namespace varnholt {

// Path arguments of the C interface are the file system's own bytes (UTF-8 on Linux) and
// are opened as given. Older callers passed Latin-1 text instead: when the bytes name no
// existing file and are not valid UTF-8, they are read as Latin-1 and converted to UTF-8.
// A valid UTF-8 name is never reread, so it can never open another file than it names.
std::string localPath(const char* bytes);

bool isValidUtf8(std::string_view text);
std::string latin1ToUtf8(std::string_view text);

} // namespace varnholt
