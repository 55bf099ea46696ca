/*
 * Checks whether a path argument is well-formed UTF-8, converts Latin-1 text to UTF-8, and uses
 * the two to choose the bytes a path is opened with. A name that exists, is empty or is valid
 * UTF-8 stays as given; only other names are converted.
 */
#include "PathArgument.h"

#include <sys/stat.h>

namespace varnholt {

bool isValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        unsigned lowest = 0;   // smallest code point allowed for this length (no overlong forms)
        unsigned value = 0;
        // C0 and C1 would encode only overlong two-byte forms, and F5..FF or a stray continuation
        // byte cannot start a sequence, so all of them end in the else below.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            lowest = 0x80;
            value = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            lowest = 0x800;
            value = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            lowest = 0x10000;
            value = c & 0x07;
        } else {
            return false;
        }
        // The lead byte needs `more` bytes after it; with one byte left in the text and more = 1,
        // end - p is 1 and the text is rejected.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (p[i] & 0x3F);
        }
        // This rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values beyond
        // U+10FFFF, and the surrogate range (ED A0 80 is U+D800).
        if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view text)
{
    std::string out;
    // Every Latin-1 byte takes at most two UTF-8 bytes.
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // Bytes 0x80..0xFF become two bytes, so 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string localPath(const char* bytes)
{
    const std::string given(bytes ? bytes : "");
    struct stat st{};
    // An existing file is opened as named even when its name is not valid UTF-8, so only names
    // that match nothing and fail UTF-8 are converted.
    if (given.empty() || ::stat(given.c_str(), &st) == 0 || isValidUtf8(given))
        return given;
    return latin1ToUtf8(given);
}

} // namespace varnholt
