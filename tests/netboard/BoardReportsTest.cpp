#include "BoardReports.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// An "IMIN" report of a board with the given MAC and the standard profile.
QByteArray BrisolReport(const char *macHex)
{
    QByteArray d = QByteArray("IMIN") + Hex(macHex)
        + Hex("02 C0A80032 FFFFFF00 C0A80001 238C 00000000 0000 FE08000102 00 000000000000 01 0000 000000");
    return d;
}

TEST(BrisolDatagrams, MacPrefixFilterComesBeforeTheTag)
{
    struct PrefixCase
    {
        const char *mac;
        bool accepted;
    };
    const PrefixCase cases[] = {
        {"021B7E200001", true},  {"021B7EFF0001", true},  {"021B7E1F0001", false},
        {"021B7E000001", false}, {"023CD4000001", true},  {"023CD4FFFFFF", true},
        {"023CD5000001", false}, {"031B7E200001", false}, {"000000000000", false},
    };
    for (const PrefixCase &c : cases) {
        const auto report = ParseBrisolDatagram(BrisolReport(c.mac));
        EXPECT_EQ(report.has_value(), c.accepted) << c.mac;
        const auto confirmation = ParseBrisolDatagram(QByteArray("SETC") + Hex(c.mac));
        EXPECT_EQ(confirmation.has_value(), c.accepted) << c.mac;
    }
    // Accepted MAC but an unknown tag.
    EXPECT_FALSE(ParseBrisolDatagram(QByteArray("SETT") + BrisolReport("021B7E200001").mid(4)));
    EXPECT_FALSE(ParseBrisolDatagram(QByteArray("imin") + BrisolReport("021B7E200001").mid(4)));
}

TEST(BrisolDatagrams, ReportFieldsAndRecord)
{
    const auto d = ParseBrisolDatagram(BrisolReport("021B7E200001"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->kind, BrisolDatagram::Kind::Report);
    EXPECT_EQ(d->report.macText, QStringLiteral("02:1B:7E:20:00:01"));
    EXPECT_EQ(d->report.port, 9100);
    EXPECT_EQ(d->report.netmaskText, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(d->report.gatewayText, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(d->record.Tag, (std::array<quint8, 4>{'I', 'M', 'I', 'N'}));
    EXPECT_TRUE(TBoardInfo::SameAsStandardProfile(d->record));

    const auto confirmation = ParseBrisolDatagram(QByteArray("SETC") + Hex("023CD40A1BFF"));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->kind, BrisolDatagram::Kind::Confirmation);
    EXPECT_EQ(confirmation->report.macText, QStringLiteral("02:3C:D4:0A:1B:FF"));
}

TEST(BrisolDatagrams, ShortAndLongReports)
{
    const QByteArray full = BrisolReport("021B7E200001");
    // Cut inside the port: the missing low byte reads as zero, the profile is all zero.
    const auto cut = ParseBrisolDatagram(full.left(24));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->report.port, 0x2300);
    EXPECT_EQ(cut->report.gatewayText, QStringLiteral("192.168.0.1"));
    EXPECT_FALSE(TBoardInfo::SameAsStandardProfile(cut->record));
    // Cut inside the MAC: the missing bytes read as zero, before the prefix filter.
    const auto cutMac = ParseBrisolDatagram(full.left(9));
    ASSERT_TRUE(cutMac);
    EXPECT_EQ(cutMac->report.macText, QStringLiteral("02:1B:7E:20:00:00"));
    EXPECT_FALSE(ParseBrisolDatagram(full.left(7)));
    EXPECT_FALSE(ParseBrisolDatagram(QByteArray()));
    // Bytes after the 49-byte layout change nothing.
    const auto longer = ParseBrisolDatagram(full + QByteArray(8000, '\xAA'));
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->record, ParseBrisolDatagram(full)->record);
}

// A Kelvan found report: the tag, MAC, two unread bytes and the unread IP, netmask, gateway,
// port least significant byte first, DHCP.
QByteArray KelvanReport(const char *portHex, const char *dhcpHex)
{
    return QByteArray("RX7300FOUND")
        + Hex("023CD4000042 0000 0A000002 FFFF0000 0A0000FE") + Hex(portHex) + Hex(dhcpHex);
}

TEST(KelvanReports, FieldsAndByteOrder)
{
    const auto r = ParseKelvanReport(KelvanReport("8C23", "00"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->macText, QStringLiteral("02:3C:D4:00:00:42"));
    EXPECT_EQ(r->port, 9100);
    EXPECT_EQ(r->netmaskText, QStringLiteral("255.255.0.0"));
    EXPECT_EQ(r->gatewayText, QStringLiteral("10.0.0.254"));
    EXPECT_FALSE(r->dhcp);
    for (const char *on : {"01", "02", "FF"})
        EXPECT_TRUE(ParseKelvanReport(KelvanReport("8C23", on))->dhcp) << on;
}

TEST(KelvanReports, AcceptanceLooksAtNineTagBytesOnly)
{
    QByteArray other = KelvanReport("8C23", "00");
    other.replace(9, 2, "XY");
    EXPECT_TRUE(ParseKelvanReport(other));
    // A wireless report starts with the same nine bytes and is read with the wired layout.
    EXPECT_TRUE(ParseKelvanReport(QByteArray("RX7300FOUNDv2")));
    EXPECT_FALSE(ParseKelvanReport(QByteArray("RX7300FO")));
    EXPECT_FALSE(ParseKelvanReport(QByteArray("rx7300FOUND")));
    EXPECT_FALSE(ParseKelvanReport(QByteArray("RX7300FIND")));
    // No MAC filter.
    QByteArray anyMac = KelvanReport("8C23", "01");
    anyMac.replace(11, 6, Hex("FFFFFFFFFFFF"));
    EXPECT_TRUE(ParseKelvanReport(anyMac));
    // Short report: port high byte and DHCP read as zero; bytes past 34 are not read.
    const auto cut = ParseKelvanReport(KelvanReport("8C23", "01").left(32));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->port, 0x8C);
    EXPECT_FALSE(cut->dhcp);
    EXPECT_EQ(ParseKelvanReport(KelvanReport("8C23", "00") + "\x01\x01")->dhcp, false);
}

QByteArray WirelessReportBytes(quint8 version = 0x01)
{
    QByteArray d(205, '\0');
    d.replace(0, 13, "RX7300FOUNDv2");
    d[13] = char(version);
    d.replace(14, 6, Hex("021B7E300009"));
    d.replace(20, 4, Hex("0200A8C0"));             // not read
    d.replace(24, 4, Hex("00FFFFFF"));             // netmask, last octet first
    d.replace(28, 4, Hex("0100A8C0"));             // gateway, last octet first
    d.replace(32, 2, Hex("238C"));                 // port, MSB first
    d[34] = 0x01;
    d[104] = 6;
    d[105] = 1;
    d[106] = 4;
    d.replace(107, 7, "Oficina");
    d.replace(140, 8, "s3cret!\xE7");
    return d;
}

TEST(WirelessReports, FieldsAndByteOrder)
{
    const auto r = ParseWirelessReport(WirelessReportBytes());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->macText, QStringLiteral("02:1B:7E:30:00:09"));
    EXPECT_EQ(r->netmaskText, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(r->gatewayText, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(r->port, 9100);
    EXPECT_TRUE(r->dhcp);
    EXPECT_EQ(r->channel, 6);
    EXPECT_EQ(r->accessMode, 1);
    EXPECT_EQ(r->security, 4);
    EXPECT_EQ(r->ssid, QStringLiteral("Oficina"));
    EXPECT_EQ(r->passPhrase, QString::fromLatin1("s3cret!\xE7"));
}

TEST(WirelessReports, AcceptanceAndLimits)
{
    EXPECT_FALSE(ParseWirelessReport(WirelessReportBytes(0x02)));
    EXPECT_FALSE(ParseWirelessReport(WirelessReportBytes(0x00)));
    EXPECT_FALSE(ParseWirelessReport(QByteArray("RX7300FOUNDv2")));    // version byte missing
    EXPECT_FALSE(ParseWirelessReport(QByteArray("RX7300FOUND") + QByteArray(40, '\0')));

    QByteArray dhcpTwo = WirelessReportBytes();
    dhcpTwo[34] = 0x02;
    EXPECT_FALSE(ParseWirelessReport(dhcpTwo)->dhcp);

    // Text fields that fill their whole width end at the field's end.
    QByteArray full = WirelessReportBytes();
    full.replace(107, 33, QByteArray(33, 'N'));
    full.replace(140, 65, QByteArray(65, 'P'));
    const auto r = ParseWirelessReport(full + QByteArray(9000, 'X'));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ssid, QString(33, u'N'));
    EXPECT_EQ(r->passPhrase, QString(65, u'P'));

    // Cut inside the pass phrase, and just after the version byte.
    const auto cut = ParseWirelessReport(WirelessReportBytes().left(143));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->passPhrase, QStringLiteral("s3c"));
    const auto bare = ParseWirelessReport(WirelessReportBytes().left(14));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->macText, QStringLiteral("00:00:00:00:00:00"));
    EXPECT_EQ(bare->netmaskText, QStringLiteral("0.0.0.0"));
    EXPECT_TRUE(bare->ssid.isEmpty());
}

} // namespace
