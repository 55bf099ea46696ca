/*
 * Checks that BuildSaveRequest turns typed port, MAC and address texts into the exact datagram for
 * each board family: a 48-byte "SETT" request for Brisol and a 34-byte "RX7300SAVE" request for
 * Kelvan. The final boolean sets one flag byte in either layout. The port can be given as a number
 * or as text. Octets and the port keep only their low bits rather than being refused. A part that
 * is not a whole number makes the build return nothing and puts a conversion message in the
 * optional error argument. A MAC that does not parse leaves six zero bytes.
 */
#include "SaveRequest.h"

#include <gtest/gtest.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaced groups used below
// read as one byte string.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

TEST(SaveRequest, BrisolRequestIsByteExactAnd48BytesLong)
{
    const auto request = BuildSaveRequest(BoardFamily::Brisol, 9100, "02:1B:7E:20:00:01",
                                          "192.168.0.50", "255.255.255.0", "192.168.0.1", true);
    ASSERT_TRUE(request);
    // Offsets follow from the field widths: tag 0-3, MAC 4-9, ProfileMode 10, IP 11-14, netmask
    // 15-18, gateway 19-22, port 23-24, then the option fields up to byte 47. The final `true`
    // argument shows up only as the 01 at offset 43.
    const QByteArray expected =
        Hex("53455454"       // SETT
            "021B7E200001"   // MAC
            "02"             // ProfileMode
            "C0A80032"       // IP
            "FFFFFF00"       // netmask
            "C0A80001"       // gateway
            "238C"           // port, MSB first
            "00000000"       // ExtraAddress
            "0000"           // ExtraWord
            "FE08000102"     // ProfileBytes
            "00"             // ExtraByte
            "000000000000"   // ExtraWords
            "01"             // ProfileFlag
            "0000"           // ExtraPair
            "0000");         // TrailerBytes, the last one not sent
    // Comparing the spaced hex forms makes a failure print both byte lists side by side instead of
    // raw binary.
    EXPECT_EQ(request->toHex(' '), expected.toHex(' '));
    EXPECT_EQ(request->size(), 48);
}

TEST(SaveRequest, KelvanRequestIsByteExactAnd34BytesLong)
{
    const auto off = BuildSaveRequest(BoardFamily::Kelvan, 9100, "02:1B:7E:20:00:01",
                                      "192.168.0.50", "255.255.255.0", "192.168.0.1", false);
    ASSERT_TRUE(off);
    // Kelvan layout: 10-byte tag, MAC 16-21 (wait: 10-15), 0F00 at 16-17, IP 18-21, mask 22-25,
    // gateway 26-29, port 30-31, flag 32, last byte 33.
    const QByteArray expected = QByteArray("RX7300SAVE")
        + Hex("021B7E200001 0F00 C0A80032 FFFFFF00 C0A80001 238C 00 00");
    EXPECT_EQ(off->toHex(' '), expected.toHex(' '));
    EXPECT_EQ(off->size(), 34);

    // The same request with the port given as text, which must give identical bytes apart from the
    // flag.
    const auto on = BuildSaveRequest(BoardFamily::Kelvan, QStringLiteral("9100"), "02:1B:7E:20:00:01",
                                     "192.168.0.50", "255.255.255.0", "192.168.0.1", true);
    ASSERT_TRUE(on);
    QByteArray expectedOn = expected;
    // Offset 32 is the only byte the boolean changes: 00 when false, 01 when true.
    expectedOn[32] = 0x01;
    EXPECT_EQ(on->toHex(' '), expectedOn.toHex(' '));
}

TEST(SaveRequest, OctetsAndPortKeepTheirLowBits)
{
    // None of these values is refused: each octet and the port are cut down to their low bits.
    const auto request = BuildSaveRequest(BoardFamily::Kelvan, 70000, "02:3C:D4:00:00:01",
                                          "300.1.2.3", "255.255.255.0", "0.0.0.-1", false);
    ASSERT_TRUE(request);
    // "300" keeps 300 & 0xFF = 44 = 0x2C, so the IP bytes read 2C 01 02 03.
    EXPECT_EQ(request->mid(18, 4).toHex(), QByteArray("2c010203"));
    // The gateway's last part "-1" becomes 0xFF, its low eight bits.
    EXPECT_EQ(request->mid(26, 4).toHex(), QByteArray("000000ff"));
    // 70000 does not fit in 16 bits: 70000 - 65536 = 4464 = 0x1170, sent high byte first.
    EXPECT_EQ(request->mid(30, 2).toHex(), QByteArray("1170"));
}

// The reported piece is the text that failed to convert. After the third dot the whole rest counts
// as the fourth part, so "1.2.3.4.5" reports '4.5'. A missing part or an empty field reports ''.
TEST(SaveRequest, NonNumericPartFailsTheBuildWithAConversionError)
{
    struct BadCase
    {
        const char *port, *ip, *mask, *gw;
        const char *error;
    };
    const BadCase cases[] = {
        {"9100", "192.168.0.x", "255.255.255.0", "192.168.0.1", "'x' is not a valid integer value"},
        {"9100", "192.168.0", "255.255.255.0", "192.168.0.1", "'' is not a valid integer value"},
        {"9100", "1.2.3.4.5", "255.255.255.0", "192.168.0.1", "'4.5' is not a valid integer value"},
        {"9100", "1.2.3.4", "", "192.168.0.1", "'' is not a valid integer value"},
        {"9100", "1.2.3.4", "255.255.255.0", "192.168..1", "'' is not a valid integer value"},
        {"91a0", "1.2.3.4", "255.255.255.0", "1.1.1.1", "'91a0' is not a valid integer value"},
        {"", "1.2.3.4", "255.255.255.0", "1.1.1.1", "'' is not a valid integer value"},
        {"99999999999", "1.2.3.4", "255.255.255.0", "1.1.1.1",
         "'99999999999' is not a valid integer value"},
    };
    for (const BadCase &c : cases) {
        // Both families must fail on the same input with the same message.
        for (BoardFamily family : {BoardFamily::Brisol, BoardFamily::Kelvan}) {
            QString error;
            const auto request = BuildSaveRequest(family, QString::fromLatin1(c.port),
                                                  "02:1B:7E:20:00:01", QString::fromLatin1(c.ip),
                                                  QString::fromLatin1(c.mask),
                                                  QString::fromLatin1(c.gw), false, &error);
            EXPECT_FALSE(request) << c.ip;
            EXPECT_EQ(error.toStdString(), c.error);
        }
    }
}

// The MAC is the one field whose text is never refused: text that does not parse yields zeros at
// bytes 4-9.
TEST(SaveRequest, MalformedMacStillBuildsARequest)
{
    const auto request = BuildSaveRequest(BoardFamily::Brisol, 9100, "not a mac", "10.0.0.2",
                                          "255.0.0.0", "10.0.0.1", false);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->mid(4, 6), QByteArray(6, '\0'));
}

} // namespace
