/*
 * Checks how a 34-byte print-configuration reply becomes report lines, and how log buffers become
 * lines of text. A fixture writes a language file into a temporary directory and loads it into the
 * shared LanguageTable before each test, so labels can be checked untranslated or translated.
 * Replies are built as 34 spaces with chosen bytes overwritten.
 */
#include "commands/ConfigReport.h"
#include "LanguageTable.h"
#include "TestSupport.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConfigReportTest : public ::testing::Test
{
protected:
    // An empty language file makes every label print as written, and each test starts from that
    // table.
    void SetUp() override
    {
        QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=false"));
        useLanguage({});
    }
    // Resetting the shared table keeps one test's language from reaching later tests.
    void TearDown() override { LanguageTable::instance().reset(); }

    // Loads a language file with the given lines; no lines: every text shows as written.
    void useLanguage(const QByteArray &lines)
    {
        const QString path = m_dir.filePath("lang.vh");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines);
        f.close();
        LanguageTable::instance().load(path);
    }

    // Each pair is a position and a value written over the space filler; positions must stay below
    // 34.
    static QByteArray replyWith(std::initializer_list<std::pair<int, int>> bytes)
    {
        QByteArray r(34, ' ');
        for (auto [pos, value] : bytes)
            r[pos] = char(value);
        return r;
    }

    QTemporaryDir m_dir;
};

} // namespace

// What a failed query leaves (34 spaces): 32 for the numbers, No everywhere, empty table texts.
TEST_F(ConfigReportTest, FailedQueryReportsEveryLine)
{
    const QStringList expected = {
        "Line spacing : 32",
        "Font: 32",
        "Underlined: No",
        "Bold: No",
        "Italic: No",
        "Double width: No",
        "Double height: No",
        "one Line Double Width: No",
        "one Line Double Height: No",
        "Code page: ",
        "Type script: ",
        "Intensity: ",
        "Align: ",
        "Direction page mode: ",
        "Print downloaded bit image: ",
        "90 Rotation On: No",
        "180 Rotation On: No",
        "Reverse user defined char On: No",
        "Smoothing On: No",
        "Kanji char: No",
        "Kanji double width: No",
        "Kanji double height: No",
        "Kanji underline: No",
        "Kanji right side char spacing: 32",
        "Kanji left side char spacing: 32",
    };
    // A space is 0x20, which is 32, so every numeric field reads 32 and no flag byte equals 1,
    // hence No.
    EXPECT_EQ(ConfigReport::reportLines(QByteArray(34, ' ')), expected);
    // Items are separated by single CRs: the LF of each LF CR joint is removed.
    const QString text = ConfigReport::report(QByteArray(34, ' '));
    EXPECT_FALSE(text.contains('\n'));
    // 25 lines joined by single CRs give 24 separators.
    EXPECT_EQ(text.count('\r'), 24);
    EXPECT_FALSE(text.endsWith('\r'));
    // A short reply is read as padded with spaces, never past its end.
    EXPECT_EQ(ConfigReport::reportLines(QByteArray()), expected);
}

TEST_F(ConfigReportTest, DecodedValues)
{
    const struct { std::pair<int, int> byte; int line; const char *expected; } rows[] = {
        {{0, 3}, 0, "Line spacing : 3"},
        {{1, 0}, 1, "Font: 0"},
        {{2, 1}, 2, "Underlined: Yes"},
        {{2, 2}, 2, "Underlined: No"},          // only 1 is Yes
        {{9, 0}, 9, "Code page: CODEPAGE_437"},
        {{9, 14}, 9, "Code page: CODEPAGE_862"},
        {{9, 15}, 9, "Code page: "},            // outside the table: the line ends with its separator
        {{9, 255}, 9, "Code page: "},
        {{10, 0}, 10, "Type script: Sobre"},
        {{11, 3}, 11, "Intensity: High"},
        {{12, 2}, 12, "Align: Rigth"},
        {{13, 3}, 13, "Direction page mode: Top to bottom"},
        {{14, 2}, 14, "Print downloaded bit image: Double heigth"},
        {{20, 1}, 18, "Smoothing On: Yes"},
        {{27, 1}, 19, "Kanji char: Yes"},
        {{33, 255}, 24, "Kanji left side char spacing: 255"},
    };
    for (const auto &row : rows) {
        const QStringList lines = ConfigReport::reportLines(replyWith({row.byte}));
        ASSERT_EQ(lines.size(), 25);
        EXPECT_EQ(lines[row.line], QString(row.expected)) << "byte " << row.byte.first << " = " << row.byte.second;
    }
    // Bytes that are not shown change nothing.
    EXPECT_EQ(ConfigReport::report(replyWith({{17, 1}, {18, 1}, {21, 1}, {26, 1}, {28, 1}})),
              ConfigReport::report(QByteArray(34, ' ')));
}

TEST_F(ConfigReportTest, TranslatedLabelsAndValuesWithoutAmpersands)
{
    // Ampersands are removed from keys and translations alike, so &Yes becomes Sim and N&ão
    // becomes Não; Bold has no entry and stays as written.
    useLanguage("&Yes=&Sim\n&No=N&ão\nLine spacing=Espaçamento\nUnderlined=Sublinhado\nRigth=Direita\nAlign=Alinhamento\n");
    const QStringList lines = ConfigReport::reportLines(replyWith({{0, 7}, {2, 1}, {3, 0}, {12, 2}}));
    EXPECT_EQ(lines[0], "Espaçamento : 7");
    EXPECT_EQ(lines[2], "Sublinhado: Sim");
    EXPECT_EQ(lines[3], "Bold: Não");
    EXPECT_EQ(lines[12], "Alinhamento: Direita");
}

TEST(LogText, LinesSplitAtCarriageReturns)
{
    // CR splits lines and LF is dropped, so a\n\nb joins to ab; a trailing CR adds no empty line,
    // while an empty line between two CRs stays.
    const struct { QByteArray buffer; QStringList lines; } rows[] = {
        {"first\r\nsecond\r\n", {"first", "second"}},
        {"a\rb", {"a", "b"}},
        {"a\r\rb\r", {"a", "", "b"}},
        {"a\n\nb", {"ab"}},
        {QByteArray("x\r\n\0    ", 8), {"x"}},   // the text ends at its 00
        {QByteArray(700, ' '), {QString(700, ' ')}}, // a failed read shows the spaces
    };
    for (const auto &row : rows)
        EXPECT_EQ(ConfigReport::textLines(row.buffer), row.lines) << row.buffer.toHex(' ').toStdString();
}

TEST(LogText, ReadLogShowsTheBufferEvenAfterAFailure)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    lib.scriptReply("LerLogInformacao", "boot\r\npaper out\r\n");
    const ConfigReport::LogRead ok = ConfigReport::readLog(lib, host);
    ASSERT_GE(ok.lines.size(), 2);
    EXPECT_EQ(ok.lines.mid(0, 2), (QStringList{"boot", "paper out"}));
    EXPECT_TRUE(ok.refreshStatus());
    EXPECT_EQ(host.waits, QList<int>{100});

    // After the scripted failure the result is the 700-space buffer as one line, and no status
    // refresh is asked for.
    lib.script("LerLogInformacao", {0});
    const ConfigReport::LogRead failed = ConfigReport::readLog(lib, host);
    EXPECT_EQ(failed.lines, QStringList{QString(700, ' ')});
    EXPECT_FALSE(failed.refreshStatus());
}
