// The checks of typed board settings, and the Brisol save that keeps a board's option bytes.

#include "BoardSettingsCheck.h"
#include "SaveRequest.h"

#include <gtest/gtest.h>

namespace {

// Each row gives the four texts and the field that should be reported, or nullopt when all four
// are accepted. In each failing row exactly one field is bad.
TEST(BoardSettingsCheck, FieldsAreCheckedInOrder)
{
    struct Case
    {
        const char *ip, *mask, *gw, *port;
        std::optional<BoardField> bad;
    };
    const Case cases[] = {
        {"192.168.0.50", "255.255.255.0", "192.168.0.1", "9100", std::nullopt},
        {"10.0.0.1", "255.255.252.0", "0.0.0.0", "65535", std::nullopt},
        {"10.0.0.1", "255.255.255.255", "10.0.0.1", "1", std::nullopt},
        {"300.0.0.1", "255.255.255.0", "10.0.0.1", "9100", BoardField::Ip},
        {"10.0.0", "255.255.255.0", "10.0.0.1", "9100", BoardField::Ip},
        {"10.0.0.1.5", "255.255.255.0", "10.0.0.1", "9100", BoardField::Ip},
        {"10.0.0.-1", "255.255.255.0", "10.0.0.1", "9100", BoardField::Ip},
        {"0.0.0.0", "255.255.255.0", "10.0.0.1", "9100", BoardField::Ip},
        {"255.255.255.255", "255.255.255.0", "10.0.0.1", "9100", BoardField::Ip},
        {"10.0.0.1", "255.0.255.0", "10.0.0.1", "9100", BoardField::Netmask},
        {"10.0.0.1", "255.255.255.1", "10.0.0.1", "9100", BoardField::Netmask},
        {"10.0.0.1", "255.255.256.0", "10.0.0.1", "9100", BoardField::Netmask},
        {"10.0.0.1", "255.255.255.0", "10.0.0.1 ", "9100", BoardField::Gateway},
        {"10.0.0.1", "255.255.255.0", "10.0.0.1", "0", BoardField::Port},
        {"10.0.0.1", "255.255.255.0", "10.0.0.1", "65536", BoardField::Port},
        {"10.0.0.1", "255.255.255.0", "10.0.0.1", "70000", BoardField::Port},
        {"10.0.0.1", "255.255.255.0", "10.0.0.1", "+91", BoardField::Port},
        {"10.0.0.1", "255.255.255.0", "10.0.0.1", "", BoardField::Port},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FirstInvalidField(c.ip, c.mask, c.gw, c.port), c.bad) << c.ip << " " << c.mask << " " << c.gw << " " << c.port;
}

// The report is a default save request with the "IMIN" tag, made 49 bytes long. Every option field
// outside the addresses is set to a distinct value 0x40 + offset.
TEST(BoardSettingsCheck, BrisolSaveKeepsTheReportedOptionBytes)
{
    // A default save request, turned into a report with other option bytes.
    QByteArray report = *BuildSaveRequest(BoardFamily::Brisol, 9100, "02:1B:7E:20:00:01", "10.0.0.9",
                                          "255.255.255.0", "10.0.0.1", false);
    report.append(char(0x77)); // the 49th byte, never transmitted
    report.replace(0, 4, "IMIN");
    // These offsets are where ProfileMode, ExtraAddress, ExtraWord, ProfileBytes, ExtraByte,
    // ExtraWords, ProfileFlag, ExtraPair and TrailerBytes begin. The new addresses and port must
    // leave them untouched.
    for (int offset : {10, 25, 29, 31, 35, 36, 37, 43, 44, 46})
        report[offset] = char(0x40 + offset);

    const auto sett = BuildBrisolSaveFromReport(report, 9200, "02:1B:7E:20:00:01", "10.0.0.20",
                                                "255.255.0.0", "10.0.0.254");
    ASSERT_TRUE(sett);
    // The 49th byte of the report is not copied, so the request stays 48 bytes.
    ASSERT_EQ(sett->size(), 48);
    QByteArray expected = report.left(48);
    expected.replace(0, 4, "SETT");
    expected.replace(11, 14, QByteArray::fromHex("0A000014 FFFF0000 0A0000FE 23F0"));
    EXPECT_EQ(sett->toHex(' '), expected.toHex(' '));

    // A short report carries no option bytes to keep.
    EXPECT_FALSE(BuildBrisolSaveFromReport(report.left(48), 9200, "02:1B:7E:20:00:01", "10.0.0.20",
                                           "255.255.0.0", "10.0.0.254"));
}

} // namespace
