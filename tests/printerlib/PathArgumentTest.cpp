// Path arguments: which byte strings count as UTF-8 (and so are never reread as Latin-1).
#include "PathArgument.h"

#include <gtest/gtest.h>

using namespace varnholt;

namespace {

TEST(PathArgument, Utf8IsToldFromLatin1)
{
    struct Case { const char* bytes; bool utf8; };
    for (const Case& c : {Case{"plain.txt", true}, Case{"caf\xC3\xA9.txt", true}, Case{"\xC5\x82\xC3\xB3\x64\xC5\xBA", true},
                          Case{"\xE4\xB8\xAD\xE6\x96\x87", true}, Case{"\xF0\x9F\xA7\xBE", true},
                          Case{"caf\xE9.txt", false},            // Latin-1 e acute
                          Case{"sm\xF6rg\xE5s", false},
                          Case{"\xC0\xAF", false},               // overlong '/'
                          Case{"\xE0\x80\xAF", false},           // overlong, three bytes
                          Case{"\xED\xA0\x80", false},           // surrogate
                          Case{"\xF4\x90\x80\x80", false},       // above U+10FFFF
                          Case{"\xE2\x82", false},               // cut short
                          Case{"\xF0\x9F\xA7", false},
                          Case{"\x80x", false}}) {               // stray continuation byte
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(isValidUtf8(c.bytes), c.utf8);
    }
    EXPECT_EQ(latin1ToUtf8("caf\xE9 \xFF"), "caf\xC3\xA9 \xC3\xBF");
}

} // namespace
