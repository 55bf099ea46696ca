// The library writes only into the room the caller gave: short buffers with guard bytes.
#include "FakePrinter.h"
#include "TempConfig.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Everything past the room handed to the library is filled with this byte, so any write beyond the
// given length shows up as a changed byte.
constexpr char kGuard = '\x5A';

TEST(CallerBuffers, ProductCodeNeverPassesLength)
{
    TempConfig config;
    config.write("");
    FakePrinter printer(FakePrinter::Link::Tcp);
    const std::string name = "RX-7300 TH";
    // The printer's reply to GS I C is a 0x5F lead byte, then the name, then a NUL; only the name
    // is expected to reach the caller.
    const Bytes reply = [&] {
        std::string r = "\x5F" + name;
        r.push_back('\0');
        return Bytes(r.begin(), r.end());
    }();
    printer.answer({0x1D, 0x49, 0x43}, reply);
    ASSERT_EQ(IniciaPorta(printer.endpoint().c_str()), 1);

    // length -> what the buffer holds afterwards ('.' = untouched space, '0' = terminator)
    struct Case { int length; std::string expected; };
    // The name is cut at the given length with no terminator when it does not fit (4 gives
    // "RX-7"). From 11 on a terminator follows, and at 14 the three bytes after it stay as they
    // were.
    for (const Case& c : {Case{1, "R"}, Case{4, "RX-7"}, Case{9, "RX-7300 T"}, Case{10, "RX-7300 TH"},
                          Case{11, std::string("RX-7300 TH") + '\0'}, Case{14, std::string("RX-7300 TH\0...", 14)}}) {
        SCOPED_TRACE(c.length);
        char buffer[32];
        std::memset(buffer, kGuard, sizeof buffer);
        // Dots mark the room itself, so bytes inside it that the library left untouched can be
        // told apart.
        std::memset(buffer, '.', c.length);
        ASSERT_EQ(GetProductCode(buffer, c.length), 1);
        EXPECT_EQ(std::string(buffer, c.length), c.expected);
        for (std::size_t i = c.length; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], kGuard) << "byte " << i;
    }
    char one = kGuard;
    // A zero length must fail and must not touch even the first byte.
    EXPECT_EQ(GetProductCode(&one, 0), 0);
    EXPECT_EQ(one, kGuard);
    FechaPorta();
}

TEST(CallerBuffers, SerialListNeverPassesTheSpaces)
{
    TempConfig config;
    // virtual.3 and virtual.12 show up as COM3 and COM12, in that order.
    config.write("virtual.3 = /dev/null-printer-a\nvirtual.12 = /dev/null-printer-b\n");

    // room -> text placed (the rest of the spaces stay, a terminator follows when it fits)
    struct Case { std::size_t room; int result; std::string expected; };
    // Entries go in whole or not at all: 5 bytes cannot hold "COM3\r\n" and stay untouched, 12
    // bytes hold only COM3 because the second entry needs 7 more, and 13 holds both exactly with
    // no terminator.
    for (const Case& c : {Case{0, 0, ""}, Case{5, 0, "....."}, Case{6, 1, std::string("COM3\r\n")},
                          Case{7, 1, std::string("COM3\r\n\0", 7)}, Case{11, 1, std::string("COM3\r\n\0....", 11)},
                          Case{12, 1, std::string("COM3\r\n\0.....", 12)}, Case{13, 1, "COM3\r\nCOM12\r\n"}, Case{20, 1, std::string("COM3\r\nCOM12\r\n\0......", 20)}}) {
        SCOPED_TRACE(c.room);
        char buffer[40];
        std::memset(buffer, kGuard, sizeof buffer);
        std::memset(buffer, '.', c.room);
        // The room is the length of the string already in the buffer; this terminator sets that
        // length and must still be there afterwards.
        buffer[c.room] = '\0';
        EXPECT_EQ(FoundSerialVirtual(buffer, 0), c.result);
        EXPECT_EQ(std::string(buffer, c.room), c.expected);
        EXPECT_EQ(buffer[c.room], '\0');
        for (std::size_t i = c.room + 1; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], kGuard) << "byte " << i;
    }
    EXPECT_EQ(FoundSerialVirtual(nullptr, 0), 0);
}

TEST(CallerBuffers, SerialListModes)
{
    TempConfig config;
    config.write("com.4 = /dev/null-plain\nvirtual.6 = /dev/null-printer\n");
    std::string all(1000, ' ');
    // Mode 1 lists plain com.N ports as well as virtual ones.
    ASSERT_EQ(FoundSerialVirtual(all.data(), 1), 1);
    const std::string allText = all.c_str();
    EXPECT_NE(allText.find("COM4\r\n"), std::string::npos);
    EXPECT_NE(allText.find("COM6\r\n"), std::string::npos);
    EXPECT_EQ(allText.size() % 2, 0u);
    EXPECT_EQ(allText.substr(allText.size() - 2), "\r\n");

    std::string printers(1000, ' ');
    // Mode 0 lists only the virtual printer ports.
    ASSERT_EQ(FoundSerialVirtual(printers.data(), 0), 1);
    EXPECT_STREQ(printers.c_str(), "COM6\r\n");

    config.write("com.4 = /dev/null-plain\n");
    std::string none(1000, ' ');
    EXPECT_EQ(FoundSerialVirtual(none.data(), 0), 0);
    // When nothing matches, the call returns 0 and leaves the buffer exactly as it was.
    EXPECT_EQ(none, std::string(1000, ' '));
    EXPECT_EQ(FoundSerialVirtual(none.data(), 2), 0);
}

} // namespace
