#include "PrinterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vprinter;
using namespace vprinter::test;

namespace {

struct SettingCase
{
    const char *command;
    int byte;     // index in the configuration reply
    int expected; // its value afterwards
};

QByteArray configOf(VirtualPrinter &printer)
{
    return printer.receive(hx("1D F9 43 01"));
}

} // namespace

TEST(Settings, WrittenThenReadFromTheConfigurationReply)
{
    const SettingCase cases[] = {
        // print settings
        {"1D F9 2B 30", 11, 0}, {"1D F9 2B 33", 11, 3}, {"1D F9 2B 34", 11, 4},
        {"1D F9 21 00", 17, 0}, {"1D F9 21 06", 17, 6},
        {"1D F9 2D 31", 18, 1},
        {"1D F9 23 64", 21, 100}, {"1D F9 23 00", 21, 0},
        {"1D F9 2C 30", 22, 0},
        {"1B 79 30", 23, 0}, {"1B 63 35 31", 23, 0}, {"1B 63 35 30", 23, 1},
        {"1D F9 44 01 02", 24, 1}, {"1D F9 44 02 05", 25, 5},
        {"1D FA 31", 26, 1}, {"1D FA 32", 26, 2},
        // code tables (default code page list), in the report numbering
        {"1D F9 37 03", 9, 0}, {"1D F9 37 02", 9, 1}, {"1D F9 37 04", 9, 2}, {"1D F9 37 05", 9, 3},
        {"1D F9 37 06", 9, 4}, {"1D F9 37 07", 9, 5}, {"1D F9 37 08", 9, 7}, {"1D F9 37 09", 9, 8},
        {"1D F9 37 0E", 9, 9}, {"1D F9 37 0B", 9, 10}, {"1D F9 37 0A", 9, 11}, {"1D F9 37 0C", 9, 13},
        {"1D F9 37 15", 9, 14}, {"1B 74 08", 9, 7}, {"1B 74 00", 9, 7},
        // kanji
        {"1C 26", 27, 1}, {"1C 43 01", 28, 1}, {"1C 53 03 07", 32, 3}, {"1C 53 03 07", 33, 7},
        {"1C 21 04", 29, 1}, {"1C 21 08", 30, 1}, {"1C 2D 01", 31, 1},
        // print modes
        {"1B 33 40", 0, 64}, {"1B 0F", 1, 1}, {"1B 2D 01", 2, 1}, {"1B 2D 02", 2, 1}, {"1B 45", 3, 1},
        {"1B 34", 4, 1}, {"1B 21 20", 5, 1}, {"1B 21 10", 6, 1}, {"1B 56", 5, 1}, {"1B 56", 6, 1},
        {"1D 21 11", 5, 1}, {"0E", 7, 1}, {"1B 53 00", 10, 0}, {"1B 53 01", 10, 1},
        {"1B 61 02", 12, 2}, {"1D 2F 03", 14, 3}, {"1B 7B 01", 16, 1}, {"1D 42 01", 19, 1},
        {"1D 62 01", 20, 1},
        // ESC/POS-only forms
        {"1D F9 54 01 1B 54 03", 13, 3}, {"1D F9 54 01 1B 56 01", 15, 1}, {"1D F9 54 01 1B 45 01", 3, 1},
        // values out of range leave the setting as it was
        {"1D F9 2B 35", 11, 2}, {"1D F9 21 07", 17, 2}, {"1D F9 23 65", 21, 5}, {"1D F9 37 0D", 9, 0},
        {"1D F9 37 00", 9, 0}, {"1D F9 37 01", 9, 0},
    };
    for (const SettingCase &c : cases) {
        SCOPED_TRACE(c.command);
        VirtualPrinter printer;
        printer.receive(hx(c.command));
        const QByteArray config = configOf(printer);
        ASSERT_EQ(config.size(), 34);
        EXPECT_EQ(uint8_t(config[c.byte]), c.expected);
    }
}

TEST(Settings, SelectCodeTableReadsTheListOfThePrintersKanjiSupport)
{
    // A kanji printer reads 1D F9 37 00..04 as the char code system list index, any other
    // printer as default code page values. The reply, the kept setting and the printed
    // characters all follow the table actually chosen.
    struct Case
    {
        bool kanji;
        const char *select;
        int report;         // byte 9 of the configuration reply afterwards
        const char *text;   // bytes printed afterwards
        char32_t printed;   // the character they give
    };
    const Case cases[] = {
        {true, "00", 7, "E2 82 AC", U'\u20AC'},   // Unicode (UTF-8): euro
        {true, "01", 8, "A4 40", U'\u4E00'},      // Big-5: one
        {true, "02", 9, "B0 A1", U'\u554A'},      // EUC-CN
        {true, "03", 10, "82 A0", U'\u3042'},     // Shift JIS: hiragana a
        {true, "04", 6, "E9", U'\u00E9'},         // international
        {true, "05", 3, "D5", U'\u20AC'},         // beyond the list: default code page 858
        {true, "15", 14, "80", U'\u05D0'},        // 862: alef
        {true, "0D", 0, "82", U'\u00E9'},         // in neither list: refused, 437 kept
        {false, "00", 0, "82", U'\u00E9'},        // "no item selected": refused, 437 kept
        {false, "01", 0, "82", U'\u00E9'},
        {false, "02", 1, "D5", U'\u0131'},        // 850: dotless i
        {false, "03", 0, "82", U'\u00E9'},        // 437
        {false, "04", 2, "8C", U'\u00D4'},        // 860: O circumflex
        {false, "0E", 9, "B0 A1", U'\u554A'},     // EUC-CN
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kanji ? "kanji printer, " : "plain printer, ") + c.select);
        PrinterWithPages p;
        p.printer->setKanjiFonts(c.kanji);
        p.printer->receive(hx("1D F9 37") + hx(c.select));
        const QByteArray config = configOf(*p.printer);
        ASSERT_EQ(config.size(), 34);
        EXPECT_EQ(uint8_t(config[9]), c.report);
        p.printer->receive(hx("1B 40") + hx(c.text) + hx("0A 1D 56 00"));
        ASSERT_EQ(p.pages.size(), 1u);
        ASSERT_EQ(p.pages[0].lines.at(0).glyphs.size(), 1u);
        EXPECT_EQ(p.pages[0].lines[0].glyphs[0].code, c.printed);
    }
}

TEST(Settings, CharCodeSystemSurvivesARestartAndALostKanjiSupport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const VirtualPrinter::Options options{PrinterModel::RX7300, dir.path(), 8000};
    {
        VirtualPrinter printer(options);
        printer.setKanjiFonts(true);
        printer.receive(hx("1D F9 37 04"));
        EXPECT_EQ(uint8_t(configOf(printer)[9]), 6);
    }
    // The table chosen is kept as a table, not as the byte that chose it.
    VirtualPrinter again(options);
    EXPECT_EQ(uint8_t(configOf(again)[9]), 6);
    again.receive(hx("1D F9 37 04")); // now a plain printer: 04 is code page 860
    EXPECT_EQ(uint8_t(configOf(again)[9]), 2);
}

TEST(Settings, PaperWidthsFollowTheModel)
{
    VirtualPrinter rx7300;
    rx7300.receive(hx("1D F9 21 09"));
    EXPECT_EQ(rx7300.settings().paperWidthIndex, 2); // RX-7300 offers 0..6 only
    VirtualPrinter rx7100(VirtualPrinter::Options{PrinterModel::RX7100, {}, 8000});
    rx7100.receive(hx("1D F9 21 09"));
    EXPECT_EQ(rx7100.settings().paperWidthIndex, 9);
    EXPECT_EQ(rx7100.paperWidthDots(), 64 * 8);
}

TEST(Settings, WirelessSettingsAreStored)
{
    VirtualPrinter printer;
    printer.receive(hx("1D F9 57 01 04 06 04 03") + "home" + "pwd" + hx("1D F9 43 00"));
    const PrinterSettings s = printer.settings();
    EXPECT_EQ(s.wirelessMode, 1);
    EXPECT_EQ(s.wirelessSecurity, 4);
    EXPECT_EQ(s.wirelessChannel, 6);
    EXPECT_EQ(s.wirelessSsid, QByteArray("home"));
    EXPECT_EQ(s.wirelessPassphrase, QByteArray("pwd"));
    // The control line shows them, the texts in hexadecimal.
    EXPECT_EQ(printer.control(QStringLiteral("wireless")).reply,
              QStringLiteral("ok mode=1 security=4 channel=6 ssid=686F6D65 passphrase=707764"));
    printer.receive(hx("1D F9 57 00 00 00 00 00"));
    EXPECT_EQ(printer.control(QStringLiteral("Wireless")).reply,
              QStringLiteral("ok mode=0 security=0 channel=0 ssid= passphrase="));
    EXPECT_FALSE(printer.control(QStringLiteral("wireless on")).ok);
}

TEST(Persistence, SettingsAndLogSurviveARestartOfTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const VirtualPrinter::Options options{PrinterModel::RX7300, dir.path(), 8000};
    QByteArray before;
    {
        VirtualPrinter printer(options);
        printer.receive(hx("1D F9 2B 33 1D F9 35 01 1C 53 03 07 1D F9 21 00 1D F9 37 02 1D 56 00"));
        before = configOf(printer);
    }
    VirtualPrinter again(options);
    EXPECT_EQ(hexOf(configOf(again)), hexOf(before));
    EXPECT_EQ(again.receive(hx("1D F9 43 00")), hx("01"));
    EXPECT_EQ(again.paperWidthDots(), 48 * 8);
    EXPECT_EQ(again.eventLog(), QByteArray("0001 Power on\r\n0002 Command set ESC/POS\r\n0003 Total cut\r\n"
                                           "0004 Power on\r\n"));
}

TEST(Persistence, UnreadableStateFileIsKeptAsideAndFactorySettingsUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("printer-state.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    VirtualPrinter printer(VirtualPrinter::Options{PrinterModel::RX7300, dir.path(), 8000});
    QStringList notes;
    printer.setDiagnosticSink([&notes](const QString &text) { notes << text; });
    EXPECT_EQ(printer.settings(), PrinterSettings{});
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bad")));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("unreadable")));
}
