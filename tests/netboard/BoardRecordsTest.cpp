/*
 * Checks the two board record types against fixed byte layouts: TBoardInfo is a 49-byte record
 * that starts with a four-byte tag, and TKelvanBoardInfo is a 34-byte record that starts with a
 * ten-byte save tag. The tests build records with CreateDefault, CreateFromReport or
 * CreateForSave, change fields directly or through the setters, and compare Serialize output byte
 * for byte. They also pin down which fields SameAsStandardProfile compares, how the integer
 * setters truncate, and how MAC text is read by position rather than by separator.
 */
#include "TBoardInfo.h"
#include "TKelvanBoardInfo.h"

#include <gtest/gtest.h>

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces used to group fields
// in the expected strings are harmless.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

TEST(BoardRecords, DefaultBrisolRecordSerializesToTheStandardProfile)
{
    const QByteArray bytes = TBoardInfo::CreateDefault().Serialize();
    ASSERT_EQ(bytes.size(), 49);
    // In the default record every byte is zero except the SETT tag and the seven standard-profile
    // bytes, which the next three lines place at offsets 10, 31 to 35 and 43.
    QByteArray expected = QByteArray("SETT") + QByteArray(45, '\0');
    expected[10] = 0x02;                                 // ProfileMode
    expected.replace(31, 5, Hex("FE08000102"));          // ProfileBytes
    expected[43] = 0x01;                                 // ProfileFlag
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(BoardRecords, BrisolReportIsCopiedFieldByFieldWithoutDefaults)
{
    QByteArray report(49, '\0');
    // Each byte holds its index plus one, so each field's expected values give its offsets: Tag 0
    // to 3, Mac 4 to 9, ProfileMode 10, Port 23 and 24, ProfileBytes 31 to 35, ProfileFlag 43,
    // TrailerBytes 46 to 48.
    for (int i = 0; i < report.size(); ++i)
        report[i] = char(i + 1);
    const TBoardInfo r = TBoardInfo::CreateFromReport(report);
    EXPECT_EQ(r.Tag, (std::array<quint8, 4>{1, 2, 3, 4}));
    EXPECT_EQ(r.Mac, (MacAddress{5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(r.ProfileMode, 11);
    EXPECT_EQ(r.Port, (std::array<quint8, 2>{24, 25}));
    EXPECT_EQ(r.ProfileBytes, (std::array<quint8, 5>{32, 33, 34, 35, 36}));
    EXPECT_EQ(r.ExtraWords[2], (std::array<quint8, 2>{42, 43}));
    EXPECT_EQ(r.ProfileFlag, 44);
    EXPECT_EQ(r.TrailerBytes, (std::array<quint8, 3>{47, 48, 49}));
    // Writing it out again gives the same body under the save tag.
    EXPECT_EQ(r.Serialize().mid(4), report.mid(4));

    // A short report leaves the missing fields zero, with no default filled in.
    const TBoardInfo shortRecord = TBoardInfo::CreateFromReport(report.left(12));
    // left(12) keeps offsets 0 to 11, so ProfileMode is whole but only the first Ip byte, value 12
    // at offset 11, is present.
    EXPECT_EQ(shortRecord.ProfileMode, 11);
    EXPECT_EQ(shortRecord.Ip, (std::array<quint8, 4>{12, 0, 0, 0}));
    EXPECT_EQ(shortRecord.ProfileFlag, 0);
    // An empty report gives a record equal to a default-constructed one.
    EXPECT_EQ(TBoardInfo::CreateFromReport(QByteArray()), TBoardInfo());
}

TEST(BoardRecords, StandardProfileLooksOnlyAtTheSevenProfileBytes)
{
    // The tag and all the fields changed below lie outside the profile, so the comparison still
    // holds after they are overwritten.
    TBoardInfo r = TBoardInfo::CreateFromReport(TBoardInfo::CreateDefault().Serialize());
    r.ExtraAddress = {9, 9, 9, 9};
    r.ExtraWord = {1, 1};
    r.ExtraByte = 7;
    r.ExtraWords = {{{1, 2}, {3, 4}, {5, 6}}};
    r.ExtraPair = {8, 8};
    r.TrailerBytes = {1, 1, 1};
    r.Tag = {'I', 'M', 'I', 'N'};
    EXPECT_TRUE(TBoardInfo::SameAsStandardProfile(r));

    // A change to any one of mode, bytes or flag is enough to fail, and an all-zero record fails
    // because the standard profile has nonzero values.
    TBoardInfo mode = r, bytes = r, flag = r;
    mode.ProfileMode = 3;
    bytes.ProfileBytes[4] = 0x03;
    flag.ProfileFlag = 0;
    EXPECT_FALSE(TBoardInfo::SameAsStandardProfile(mode));
    EXPECT_FALSE(TBoardInfo::SameAsStandardProfile(bytes));
    EXPECT_FALSE(TBoardInfo::SameAsStandardProfile(flag));
    EXPECT_FALSE(TBoardInfo::SameAsStandardProfile(TBoardInfo()));
}

TEST(BoardRecords, SettersKeepLowBitsWithoutRangeCheck)
{
    struct PortCase
    {
        int port;
        std::array<quint8, 2> bytes;
    };
    // Port keeps the low 16 bits, high byte first, in both record types: 9100 is 0x238C, 70000 is
    // 0x11170 and keeps 0x1170, and -1 keeps 0xFFFF.
    for (const PortCase &c : {PortCase{9100, {0x23, 0x8C}}, PortCase{70000, {0x11, 0x70}},
                              PortCase{0, {0, 0}}, PortCase{-1, {0xFF, 0xFF}}}) {
        TBoardInfo b = TBoardInfo::CreateDefault();
        TKelvanBoardInfo k = TKelvanBoardInfo::CreateDefault();
        b.SetPort(c.port);
        k.SetPort(c.port);
        EXPECT_EQ(b.Port, c.bytes) << c.port;
        EXPECT_EQ(k.Port, c.bytes) << c.port;
    }
    TBoardInfo b;
    // Each octet keeps its low eight bits: 300 becomes 44, 256 becomes 0 and -1 becomes 255.
    b.SetIpOctets(300, 256, -1, 10);
    EXPECT_EQ(b.Ip, (std::array<quint8, 4>{44, 0, 255, 10}));
    b.SetNetmaskOctets(255, 255, 255, 0);
    b.SetGatewayOctets(1, 2, 3, 4);
    EXPECT_EQ(b.Netmask, (std::array<quint8, 4>{255, 255, 255, 0}));
    EXPECT_EQ(b.Gateway, (std::array<quint8, 4>{1, 2, 3, 4}));
}

TEST(BoardRecords, MacTextIsReadFromFixedPositions)
{
    struct MacCase
    {
        const char *text;
        MacAddress mac;
    };
    // Hex pairs are read at offsets 0, 3, 6, 9, 12 and 15, and case is ignored. Without
    // separators, the pairs at offsets 3 and 6 are B7 and 20, and offset 12 lies past the end.
    const MacCase cases[] = {
        {"02:1B:7E:20:00:01", {0x02, 0x1B, 0x7E, 0x20, 0x00, 0x01}},
        {"02-1B-7E-20-00-01", {0x02, 0x1B, 0x7E, 0x20, 0x00, 0x01}}, // separators not looked at
        {"02x1bx7ex20x00xff", {0x02, 0x1B, 0x7E, 0x20, 0x00, 0xFF}},
        {"02:ZZ:7E:2 :00:01", {0x02, 0x00, 0x7E, 0x00, 0x00, 0x01}}, // bad pairs give 0
        {"02:1B:7E", {0x02, 0x1B, 0x7E, 0, 0, 0}},                   // short text
        {"02:1B:7E:20:00:1", {0x02, 0x1B, 0x7E, 0x20, 0x00, 0x00}},  // half a pair
        {"021B7E200001", {0x02, 0xB7, 0x20, 0x00, 0, 0}},            // no separators: wrong bytes
        {"", {}},
    };
    for (const MacCase &c : cases) {
        TKelvanBoardInfo k;
        k.SetMacFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(k.Mac, c.mac) << c.text;
        TBoardInfo b;
        b.SetMacFromText(QString::fromLatin1(c.text));
        EXPECT_EQ(b.Mac, c.mac) << c.text;
    }
    // MacText writes upper-case pairs joined by colons.
    EXPECT_EQ(MacText({0x02, 0x3C, 0xD4, 0x0A, 0x1B, 0xFF}), QStringLiteral("02:3C:D4:0A:1B:FF"));
}

TEST(BoardRecords, KelvanRecordDefaultsAndSerialization)
{
    TKelvanBoardInfo k = TKelvanBoardInfo::CreateDefault();
    EXPECT_EQ(k.Port, (std::array<quint8, 2>{0x23, 0x8C}));
    EXPECT_EQ(k.FlagWord, (std::array<quint8, 2>{0, 0}));
    const QByteArray bytes = k.Serialize();
    EXPECT_EQ(k.FlagWord, (std::array<quint8, 2>{0x0F, 0x00})); // written out, so set
    ASSERT_EQ(bytes.size(), 34);
    // After the RX7300SAVE tag come six zero bytes, FlagWord 0F 00 at offsets 16 and 17, twelve
    // zero bytes, Port 23 8C at offsets 30 and 31, and two zero bytes.
    EXPECT_EQ(bytes.toHex(' '),
              (QByteArray("RX7300SAVE") + Hex("0000000000000F00000000000000000000000000238C0000"))
                  .toHex(' '));

    // 515 is 0x0203, stored high byte first, and the MAC text is read in the same way as by
    // SetMacFromText.
    const TKelvanBoardInfo forSave = TKelvanBoardInfo::CreateForSave(515, "02:3C:D4:00:00:09");
    EXPECT_EQ(forSave.Port, (std::array<quint8, 2>{0x02, 0x03}));
    EXPECT_EQ(forSave.Mac, (MacAddress{0x02, 0x3C, 0xD4, 0x00, 0x00, 0x09}));
}

} // namespace
