/*
 * Byte-exact tests of the virtual printer's answers to queries and status requests, its control
 * lines, power cycling, restart and command set switching. Most tests build a fresh printer, feed
 * hex bytes through receive and compare the returned reply, using hexOf so that failures print
 * readable hex. Settings are checked by reading single bytes of the 34-byte configuration reply
 * that 1D F9 43 01 returns.
 */
#include "PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vprinter;
using namespace vprinter::test;

namespace {

// One table row: a trace name, a step run on a fresh printer before the query, the query bytes as
// hex text and the exact reply expected.
struct QueryCase
{
    const char *name;
    std::function<void(VirtualPrinter &)> prepare;
    const char *query;
    QByteArray expected;
};

} // namespace

TEST(QueryReplies, ByteExactPerState)
{
    const auto none = [](VirtualPrinter &) {};
    // An empty expected reply means the bytes must produce no answer at all, as for the
    // powered-off printer, the nonexistent real-time status 5 and the 02 argument.
    const QueryCase cases[] = {
        {"command set, factory native", none, "1D F9 43 00", hx("00")},
        {"command set after select ESC/POS", [](VirtualPrinter &p) { p.receive(hx("1D F9 35 01")); }, "1D F9 43 00", hx("01")},
        {"command set reports the stored set, not the temporary one",
         [](VirtualPrinter &p) { p.receive(hx("1D F9 54 01")); }, "1D F9 43 00", hx("00")},
        {"kanji support absent", none, "1D F9 41 00", QByteArray("N")},
        {"kanji support present", [](VirtualPrinter &p) { p.setKanjiFonts(true); }, "1D F9 41 00", QByteArray("E")},
        {"product code", none, "1D 49 43", QByteArray("\x5FRX-7300 TH", 11) + '\0'},
        {"temporary set native", none, "1D F9 54 00", hx("06")},
        {"temporary set ESC/POS", none, "1D F9 54 01", hx("06")},
        {"restore without a temporary set", none, "1D F9 54 FF", hx("06")},
        {"temporary set 02 is not a set: no answer", none, "1D F9 54 02", QByteArray()},
        {"extended status, all well", none, "1D F9 53 00", hx("12 80 00 03")},
        {"real-time status 1..4", none, "10 04 01 10 04 02 10 04 03 10 04 04", hx("12 12 12 12")},
        {"real-time status 5 does not exist", none, "10 04 05", QByteArray()},
        {"powered off: no answer at all", [](VirtualPrinter &p) { p.setPowered(false); },
         "1D F9 43 00 1D F9 53 00 10 04 01", QByteArray()},
        {"settings and printing commands answer nothing", none, "1D F9 2B 33 1B 40 41 0A 1D 56 01", QByteArray()},
    };
    // Each case gets its own printer, so state set up by one case cannot reach the next.
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualPrinter printer;
        c.prepare(printer);
        EXPECT_EQ(hexOf(printer.receive(hx(c.query))), hexOf(c.expected));
    }
}

TEST(QueryReplies, ProductCodeFollowsTheModel)
{
    VirtualPrinter rx7100(VirtualPrinter::Options{PrinterModel::RX7100, {}, 8000});
    // The explicit length 11 plus the appended '\0' make the trailing zero byte part of the
    // 12-byte expected reply; the plain C-string constructor would stop at the terminator and drop
    // it.
    EXPECT_EQ(rx7100.receive(hx("1D 49 43")), QByteArray("\x5FRX-7100 TH", 11) + '\0');
}

TEST(QueryReplies, FactoryConfigurationReply)
{
    VirtualPrinter printer;
    // The first byte, 1E, is the line spacing of 30.
    const QByteArray reply = printer.receive(hx("1D F9 43 01"));
    // line spacing 30, font A, code page 437 (report 0), script normal, intensity Normal,
    // paper width index 2, cut timing 5, near-end sensor and panel keys on.
    EXPECT_EQ(hexOf(reply), hexOf(hx("1E 00 00 00 00 00 00 00 00 00 02 02 00 00 00 00 00 02 00 00"
                                     "00 05 01 01 00 00 00 00 00 00 00 00 00 00")));
}

// Cover open and closed each add one numbered line after the power-on entry.
TEST(QueryReplies, EventLogIsLengthThenText)
{
    VirtualPrinter printer;
    printer.setCoverOpen(true);
    printer.setCoverOpen(false);
    const QByteArray reply = printer.receive(hx("1D F9 4C 00"));
    const QByteArray text = "0001 Power on\r\n0002 Cover open\r\n0003 Cover closed\r\n";
    // Asserted first so that a wrong length stops before the prefix and text are compared.
    ASSERT_EQ(reply.size(), 2 + text.size());
    // The length is two bytes, low byte first; the three lines are 15 + 17 + 19 = 51 bytes, so the
    // reply must begin 33 00.
    EXPECT_EQ(uint8_t(reply[0]) | uint8_t(reply[1]) << 8, text.size());
    EXPECT_EQ(reply.mid(2), text);
}

// Power-on plus 120 cuts make 121 lines of 18 bytes (2178 bytes); 38 whole lines fit in 700 (684
// bytes), which is why the size must lie between 650 and 700.
TEST(EventLog, KeepsTheNewestSevenHundredBytesInWholeLines)
{
    VirtualPrinter printer;
    for (int i = 0; i < 120; ++i)
        printer.receive(hx("1D 56 01"));
    const QByteArray log = printer.eventLog();
    EXPECT_LE(log.size(), 700);
    EXPECT_GT(log.size(), 650);
    EXPECT_TRUE(log.endsWith("0121 Partial cut\r\n")) << log.right(40).toStdString();
    // The log ends with a newline, so splitting leaves an empty last element; every earlier
    // element must be a complete line of the fixed length, so no line is cut in the middle.
    const QList<QByteArray> lines = log.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r'));
        EXPECT_EQ(lines[i].size(), QByteArray("0000 Partial cut\r").size()) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines.last().isEmpty());
}

// Each fault is injected on a fresh printer, so each row shows one fault against the factory
// state; the extended status is four bytes and each real-time status one byte.
TEST(Status, BitsPerInjectedFault)
{
    struct Case
    {
        const char *control;
        const char *extended;
        const char *realTime; // DLE EOT 1, 2, 3, 4
    };
    const Case cases[] = {
        {"paper ok", "12 80 00 03", "12 12 12 12"},
        {"cover open", "1A 00 00 03", "1A 16 12 12"},
        {"paper near-end", "12 82 00 03", "12 12 12 1E"},
        {"paper out", "1A A2 00 03", "1A 32 12 7E"},
        {"offline on", "1A 80 00 03", "1A 12 12 12"},
        {"cutter error", "12 80 08 03", "1A 52 1A 12"},
        {"temperature high", "12 80 00 04", "1A 52 52 12"},
        {"drawer high", "12 80 00 03", "16 12 12 12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        VirtualPrinter printer;
        // The control line must be accepted, or the status comparisons below would only repeat the
        // factory reply.
        ASSERT_EQ(printer.control(QString::fromLatin1(c.control)).reply, QStringLiteral("ok"));
        EXPECT_EQ(hexOf(printer.receive(hx("1D F9 53 00"))), hexOf(hx(c.extended)));
        EXPECT_EQ(hexOf(printer.receive(hx("10 04 01 10 04 02 10 04 03 10 04 04"))), hexOf(hx(c.realTime)));
    }
}

TEST(Status, NearEndSensorOffHidesNearEnd)
{
    VirtualPrinter printer;
    // 2C 30 turns the near-end sensor off and 2C 31 turns it on; near-end only shows in the
    // extended status and real-time status 4 while it is on.
    printer.receive(hx("1D F9 2C 30"));
    printer.setPaper(PaperLevel::NearEnd);
    EXPECT_EQ(hexOf(printer.receive(hx("1D F9 53 00 10 04 04"))), hexOf(hx("12 80 00 03 12")));
    printer.receive(hx("1D F9 2C 31"));
    EXPECT_EQ(hexOf(printer.receive(hx("1D F9 53 00 10 04 04"))), hexOf(hx("12 82 00 03 1E")));
}

TEST(Power, OffIgnoresEverythingOnRestartsTheVolatileState)
{
    VirtualPrinter printer;
    printer.receive(hx("1D F9 54 01 1B 21 30 1B 34"));
    printer.setPowered(false);
    // Half a command before power-off does not swallow the first command after power-on.
    printer.receive(hx("1D F9"));
    printer.setPowered(true);
    // Power-off cleared the temporary set chosen by 1D F9 54 01.
    EXPECT_FALSE(printer.temporaryCommandSetActive());
    const QByteArray config = printer.receive(hx("1D F9 43 01"));
    ASSERT_EQ(config.size(), 34);
    EXPECT_EQ(config[4], 0); // italic reset
    EXPECT_EQ(config[5], 0); // double width reset
    // Entries 0001 and 0002 are the first power-on and the power-off, so this power-on is numbered
    // 0003.
    EXPECT_TRUE(printer.eventLog().endsWith("Power off\r\n0003 Power on\r\n"));
}

TEST(Restart, ResetsPrintModesKeepsSettings)
{
    VirtualPrinter printer;
    // Sets intensity 4 (a kept setting) and a temporary set, bold, underline and alignment (print
    // modes), so the restart below can be seen to treat them differently.
    printer.receive(hx("1D F9 2B 34 1D F9 54 01 1B 45 01 1B 2D 01 1B 61 01"));
    ASSERT_TRUE(printer.temporaryCommandSetActive());
    printer.receive(hx("1D F8 46"));
    EXPECT_FALSE(printer.temporaryCommandSetActive());
    const QByteArray config = printer.receive(hx("1D F9 43 01"));
    EXPECT_EQ(config[2], 0);  // underline
    EXPECT_EQ(config[3], 0);  // bold
    EXPECT_EQ(config[12], 0); // align
    EXPECT_EQ(config[11], 4); // intensity stays
    EXPECT_TRUE(printer.eventLog().endsWith("Restart\r\n"));
}

TEST(CommandSets, TemporarySetChangesHowCommandsParse)
{
    // Native: 1B 56 is quadruple size (2 bytes). ESC/POS: 1B 56 n is 90 degree rotation.
    VirtualPrinter printer;
    printer.receive(hx("1B 56"));
    QByteArray config = printer.receive(hx("1D F9 43 01"));
    EXPECT_EQ(config[5], 1);
    EXPECT_EQ(config[6], 1);
    EXPECT_EQ(config[15], 0);

    // 1B 40 comes first so the quadruple size from the native 1B 56 is cleared before the
    // temporary set is chosen; without it byte 5 would still read 1.
    printer.receive(hx("1B 40 1D F9 54 01 1B 56 01"));
    config = printer.receive(hx("1D F9 43 01"));
    EXPECT_EQ(config[5], 0);
    EXPECT_EQ(config[15], 1);
    EXPECT_EQ(printer.activeCommandSet(), 1);

    // FF drops the temporary set, answers 06 and returns to the stored set 0.
    EXPECT_EQ(printer.receive(hx("1D F9 54 FF")), hx("06"));
    EXPECT_EQ(printer.activeCommandSet(), 0);
}

TEST(CommandSets, NativeEndsDoubleSizeWithFourByteCommands)
{
    VirtualPrinter printer;
    // 1B 21 30 turns on double width and double height, which bytes 5 and 6 then report.
    printer.receive(hx("1B 21 30"));
    QByteArray config = printer.receive(hx("1D F9 43 01"));
    EXPECT_EQ(config[5], 1);
    EXPECT_EQ(config[6], 1);
    // In the native set this is one four-byte command, so its third byte must not be read as a
    // separate mode byte, which byte 1 staying 0 confirms.
    printer.receive(hx("1B 21 05 00"));
    config = printer.receive(hx("1D F9 43 01"));
    EXPECT_EQ(config[5], 0);
    EXPECT_EQ(config[6], 1);
    EXPECT_EQ(config[1], 0); // not taken as font B
    printer.receive(hx("1B 21 04 00"));
    config = printer.receive(hx("1D F9 43 01"));
    EXPECT_EQ(config[6], 0);
}

TEST(Controls, LinesAnswerOkOrError)
{
    struct Case
    {
        const char *line;
        bool ok;
        ControlResult::Action action;
    };
    const Case cases[] = {
        {"cover open", true, ControlResult::Action::None},
        {"  Cover   CLOSED ", true, ControlResult::Action::None},
        {"paper near-end", true, ControlResult::Action::None},
        {"paper empty", false, ControlResult::Action::None},
        {"offline on", true, ControlResult::Action::None},
        {"cutter error", true, ControlResult::Action::None},
        {"temperature normal", true, ControlResult::Action::None},
        {"drawer low", true, ControlResult::Action::None},
        {"kanji on", true, ControlResult::Action::None},
        {"power off", true, ControlResult::Action::None},
        {"power on", true, ControlResult::Action::None},
        {"delay 250", true, ControlResult::Action::None},
        {"delay -1", false, ControlResult::Action::None},
        {"delay", false, ControlResult::Action::None},
        {"drop", true, ControlResult::Action::Drop},
        {"quit", true, ControlResult::Action::Quit},
        {"quit now", false, ControlResult::Action::None},
        {"flush", true, ControlResult::Action::None},
        {"status", true, ControlResult::Action::None},
        {"cover", false, ControlResult::Action::None},
        {"frobnicate", false, ControlResult::Action::None},
        {"", false, ControlResult::Action::None},
    };
    // One printer serves every line, so settings accumulate and the final status shows the faults
    // that remain after all lines.
    VirtualPrinter printer;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const ControlResult r = printer.control(QString::fromLatin1(c.line));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.action, c.action);
        // Every reply starts with "ok" on success or "error " on failure.
        EXPECT_TRUE(r.reply.startsWith(c.ok ? QStringLiteral("ok") : QStringLiteral("error ")))
            << r.reply.toStdString();
    }
    // The failing delay lines left the accepted 250 in place.
    EXPECT_EQ(printer.replyDelayMs(), 250);
    // Faults left by the lines above: cover closed, near end, off-line, cutter error.
    EXPECT_EQ(printer.control(QStringLiteral("status")).reply, QStringLiteral("ok 1A 82 08 03"));
}
