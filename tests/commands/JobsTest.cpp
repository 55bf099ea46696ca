/*
 * Checks the text page, the print settings and the cut adjustment against the recording library
 * and host. Each table row scripts the return codes of the library calls, runs one procedure and
 * compares the recorded calls, the host's waits and cursor changes, and the reported failure. The
 * failure sink records how many calls and waits came before each box, which lets a test prove a
 * box was shown before what follows it. CutAdjust keeps a mode between presses, so its tests run
 * one object through a sequence of presses.
 */
#include "commands/CutAdjust.h"
#include "commands/PrintSettings.h"
#include "TestSupport.h"
#include "commands/TextPrinting.h"

#include <gtest/gtest.h>

using TextPrinting::TextJob;

namespace {

// These strings are what trace() records for the bracketing calls: every text-page job starts with
// kSet, and kRestore appears only when every step after it succeeded.
const QString kSet = "TempCommandSet(0)";
const QString kRestore = "TempCommandRestore()";

// A box as the page would see it: its key, and how many library calls and waits had
// happened before it, so the tests can tell the box came before what follows it.
struct Shown
{
    QString key;
    int callsBefore;
    int waitsBefore;
    // The defaulted comparison checks all three fields, so an expected Shown pins the key and both
    // counts.
    bool operator==(const Shown &) const = default;
};

// The lambda captures all three by reference and samples the sizes when the failure arrives; the
// sink must not outlive the list, the library or the host.
FailureSink recordInto(QList<Shown> &shown, const RecordingPrinterLibrary &lib, const RecordingHost &host)
{
    return [&](const Failure &f) { shown.append({f.key, int(lib.calls.size()), int(host.waits.size())}); };
}

// Each pointer to member in options sets that flag: {&TextJob::bold} sets j.bold. Flags not named
// keep their defaults.
TextJob job(TextJob::Pitch pitch, QStringList lines, std::initializer_list<bool TextJob::*> options = {})
{
    TextJob j;
    j.pitch = pitch;
    j.lines = std::move(lines);
    for (bool TextJob::*o : options)
        j.*o = true;
    return j;
}

} // namespace

// setResults scripts TempCommandSet and txResults ComandoTX, in call order. A refusal stops the
// sequence with no restore: in "a line refused" the sixth ComandoTX, the second line, returns 0,
// so the third line and the closing commands never go out.
TEST(TextPage, PrintTextSequences)
{
    const struct {
        const char *name; TextJob job; QList<int> setResults; QList<int> txResults;
        QStringList calls; bool fails;
    } rows[] = {
        {"bold and underline, two lines", job(TextJob::Normal, {"A", "BC"}, {&TextJob::bold, &TextJob::underline}), {}, {},
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 45"), tx("1B 2D 01"), tx("41 0A"), tx("42 43 0A"),
          tx("1B 46"), tx("1B 2D 00"), kRestore}, false},
        {"double width and height", job(TextJob::Normal, {"A"}, {&TextJob::doubleWidth, &TextJob::doubleHeight}), {}, {},
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 21 30"), tx("41 0A"), tx("1B 21 05 00"), tx("1B 21 04 00"), kRestore}, false},
        {"elite sends no pitch; closing order bold, quadruple, italic, underline",
         job(TextJob::Elite, {"A"}, {&TextJob::italic, &TextJob::quadruple, &TextJob::bold, &TextJob::underline}), {}, {},
         {kSet, tx("1B 74 08"), tx("1B 45"), tx("1B 34"), tx("1B 2D 01"), tx("1B 56"), tx("41 0A"),
          tx("1B 46"), tx("1B 57 00"), tx("1B 35"), tx("1B 2D 00"), kRestore}, false},
        {"condensed, character table refused", job(TextJob::Condensed, {"A"}, {&TextJob::bold}), {}, {0},
         {kSet, tx("1B 74 08")}, true},
        {"temporary set refused", job(TextJob::Normal, {"A"}), {0}, {}, {kSet}, true},
        {"a line refused: nothing after it", job(TextJob::Normal, {"A", "B", "C"}, {&TextJob::bold, &TextJob::doubleWidth}),
         {}, {1, 1, 1, 1, 1, 0},
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 21 20"), tx("1B 45"), tx("41 0A"), tx("42 0A")}, true},
        // The normal pitch is sent once the mode is on; when it is refused, no text goes out,
        // the switched-on options are still closed, the mode is not left and the page says so.
        {"pitch refused", job(TextJob::Normal, {"A"}, {&TextJob::bold, &TextJob::doubleHeight}), {}, {1, 0},
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 46")}, true},
        {"closing double width refused", job(TextJob::Condensed, {"A"}, {&TextJob::doubleWidth, &TextJob::doubleHeight}),
         {}, {1, 1, 1, 1, 0},
         {kSet, tx("1B 74 08"), tx("1B 0F"), tx("1B 21 30"), tx("41 0A"), tx("1B 21 05 00")}, true},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        RecordingHost host;
        lib.script("TempCommandSet", row.setResults);
        lib.script("ComandoTX", row.txResults);
        const TextPrinting::Outcome out = TextPrinting::printText(lib, host, row.job);
        EXPECT_EQ(trace(lib), row.calls) << row.name;
        EXPECT_EQ(out.failure.failed(), row.fails) << row.name;
        // Every refusal, whichever step it hit, gives the same text failure with the general
        // possible causes.
        const Failure expected = row.fails ? Failure{TextPrinting::kTextFailure, Messages::kPossibleCauses} : Failure{};
        EXPECT_EQ(out.failure, expected) << row.name;
        EXPECT_FALSE(out.refreshStatus) << row.name;
        // In every row the host waits once, 10, and the cursor is set true and then false, even
        // when TempCommandSet is refused.
        EXPECT_EQ(host.waits, QList<int>{10}) << row.name;
        EXPECT_EQ(host.cursor, (QList<bool>{true, false})) << row.name;
    }
}

TEST(TextPage, FeedCutsAndFile)
{
    const Failure feedFailure{TextPrinting::kFeedFailure, Messages::kPossibleCauses};
    const Failure cutFailure{TextPrinting::kCutFailure, Messages::kCutPossibleCauses};
    enum Op { Feed, Partial, PartialParallel, Total };
    const struct {
        const char *name; Op op; int setResult; int jobResult;
        QStringList calls; QList<int> waits; Failure failure; bool refresh;
    } rows[] = {
        {"feed", Feed, 1, 1, {kSet, tx("1B 41 FF"), kRestore}, {100}, {}, true},
        {"feed refused", Feed, 1, 0, {kSet, tx("1B 41 FF")}, {100}, feedFailure, false},
        {"feed without temporary set", Feed, 0, 1, {kSet}, {100}, feedFailure, false},
        {"partial cut", Partial, 1, 1, {kSet, "AcionaGuilhotina(0)", kRestore}, {}, {}, true},
        {"partial cut on parallel", PartialParallel, 1, 1, {kSet, "AcionaGuilhotina(0)", kRestore}, {400}, {}, true},
        {"partial cut on parallel fails", PartialParallel, 1, 0, {kSet, "AcionaGuilhotina(0)"}, {400}, cutFailure, false},
        {"total cut", Total, 1, 1, {kSet, "AcionaGuilhotina(1)", kRestore}, {}, {}, true},
        {"total cut without temporary set", Total, 0, 1, {kSet}, {}, cutFailure, false},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        RecordingHost host;
        // The same job result is scripted for ComandoTX and AcionaGuilhotina, so whichever one the
        // operation uses returns it.
        lib.script("TempCommandSet", {row.setResult});
        lib.script("ComandoTX", {row.jobResult});
        lib.script("AcionaGuilhotina", {row.jobResult});
        // Partial cuts send AcionaGuilhotina(0) and total cuts AcionaGuilhotina(1); feeding waits
        // 100 even when refused, a partial cut waits 400 only on parallel, and success sends the
        // restore and asks for a status refresh, while a failure does neither.
        const TextPrinting::Outcome out = row.op == Feed      ? TextPrinting::feed(lib, host)
                                          : row.op == Total   ? TextPrinting::totalCut(lib, host)
                                                              : TextPrinting::partialCut(lib, host, row.op == PartialParallel);
        EXPECT_EQ(trace(lib), row.calls) << row.name;
        EXPECT_EQ(host.waits, row.waits) << row.name;
        EXPECT_EQ(out.failure, row.failure) << row.name;
        EXPECT_EQ(out.refreshStatus, row.refresh) << row.name;
    }

    RecordingPrinterLibrary lib;
    RecordingHost host;
    // The first PrintFile call fails and the second succeeds.
    lib.script("PrintFile", {0, 1});
    EXPECT_EQ(TextPrinting::printFile(lib, host, "/tmp/a\xe7.txt").failure.key, TextPrinting::kTextFailure);
    // Only one cursor change, false, after the failing file print.
    EXPECT_EQ(host.cursor, QList<bool>{false});
    EXPECT_FALSE(TextPrinting::printFile(lib, host, "/tmp/b.txt").failure.failed());
    EXPECT_EQ(lib.names(), (QStringList{"PrintFile", "PrintFile"})); // no temporary mode, no formatting
    // The recorded path bytes are the same bytes as the literal.
    EXPECT_EQ(lib.calls[0].bytes, QByteArray("/tmp/a\xe7.txt"));
}

TEST(TextPage, PrintButtonRule)
{
    // The rule the four cases show: with false the text must be non-empty, with true the file name
    // must be non-empty after trimming, so " a.txt " enables printing and "   " does not.
    EXPECT_TRUE(TextPrinting::printEnabled(false, "", "x"));
    EXPECT_FALSE(TextPrinting::printEnabled(false, "a.txt", ""));
    EXPECT_TRUE(TextPrinting::printEnabled(true, " a.txt ", ""));
    EXPECT_FALSE(TextPrinting::printEnabled(true, "   ", "text"));
}

// Selection holds the intensity, width and priority indexes. The width index goes out as the last
// byte unchanged, 9 giving 09, while intensity and priority end in 0x30 plus the index, 3 giving
// 33; a width of -1 or any index out of range sends nothing for that setting.
TEST(PrintGroup, ApplySendsThreeIndependentCommands)
{
    using PrintSettings::Selection;
    const struct {
        const char *name; Selection sel; QList<int> results;
        QList<QByteArray> sent; QStringList boxes; QList<int> waits;
    } rows[] = {
        {"High, 80/72, quality", {3, 2, 1}, {}, {hex("1D F9 2B 33"), hex("1D F9 21 02"), hex("1D F9 2D 31")}, {}, {}},
        {"no width selected", {2, -1, 0}, {}, {hex("1D F9 2B 32"), hex("1D F9 2D 30")}, {}, {}},
        {"indexes out of range send nothing", {5, 10, 2}, {}, {}, {}, {}},
        {"intensity refused, the rest still goes", {0, 9, 0}, {0, 1, 1},
         {hex("1D F9 2B 30"), hex("1D F9 21 09"), hex("1D F9 2D 30")}, {PrintSettings::kIntensityFailure}, {100}},
        {"all refused", {4, 6, 1}, {0, 0, 0},
         {hex("1D F9 2B 34"), hex("1D F9 21 06"), hex("1D F9 2D 31")},
         {PrintSettings::kIntensityFailure, PrintSettings::kWidthFailure, PrintSettings::kPriorityFailure}, {100, 100, 100}},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        RecordingHost host;
        lib.script("ComandoTX", row.results);
        QList<Shown> shown;
        QStringList boxes;
        // Each refused command reports its own failure and waits 100, and the other commands are
        // still sent; apply returns the number of failures.
        const int failures = PrintSettings::apply(lib, host, row.sel, [&](const Failure &f) {
            EXPECT_EQ(f.causesKey, Messages::kPossibleCauses);
            shown.append({f.key, int(lib.calls.size()), int(host.waits.size())});
            boxes << f.key;
        });
        EXPECT_EQ(lib.sent(), row.sent) << row.name;
        EXPECT_EQ(boxes, row.boxes) << row.name;
        EXPECT_EQ(failures, row.boxes.size()) << row.name;
        EXPECT_EQ(host.waits, row.waits) << row.name;
        // Unlike the text page, the settings are sent without a temporary command set.
        EXPECT_EQ(lib.count("TempCommandSet"), 0) << row.name;
        // Each box right after its own send, before its wait.
        for (int i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].waitsBefore, i) << row.name;
    }
}

TEST(CutAdjust, ApplyThenTestStateMachine)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    QList<Shown> shown;
    const FailureSink sink = recordInto(shown, lib, host);
    CutAdjust cut;
    // A new object starts in Apply mode.
    EXPECT_EQ(cut.mode(), CutAdjust::Apply);
    EXPECT_EQ(cut.captionKey(), "Apply");

    // Out of range or not a number: nothing sent, mode stays Apply.
    for (const char *text : {"101", "-1"}) {
        // 101 and -1 are outside the range: nothing is sent, the range message goes to the sink
        // and the edit is cleared.
        const CutAdjust::Press p = cut.press(text, lib, host, sink);
        EXPECT_TRUE(p.clearEdit) << text;
    }
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].key, kCutRangeMessage);
    for (const char *text : {"", "abc", "5x"})
        EXPECT_EQ(cut.press(text, lib, host, sink).parseError, QString("'%1' is not a valid integer value").arg(text));
    EXPECT_TRUE(lib.calls.isEmpty());
    EXPECT_EQ(cut.mode(), CutAdjust::Apply);

    // Apply 100 -> Test.
    EXPECT_FALSE(cut.press("100", lib, host, sink).clearEdit);
    EXPECT_EQ(lib.sent(), QList<QByteArray>{hex("1D F9 23 64")});
    EXPECT_EQ(cut.mode(), CutAdjust::Test);
    EXPECT_EQ(cut.captionKey(), "Test");

    // Test runs the cut test and stays Test, twice.
    for (int round = 0; round < 2; ++round) {
        lib.clear();
        host.clear();
        // In Test mode a valid number runs three commands with two waits of 100, and the mode
        // stays Test.
        cut.press("100", lib, host, sink);
        EXPECT_EQ(trace(lib), (QStringList{tx("1D F9 20 00"), tx("1B 6D 1B 56 1B 40 1B 6D 1B 0F 1B 56 1B 40 1B 77"),
                                           tx("1D F9 1F 31")}));
        EXPECT_EQ(host.waits, (QList<int>{100, 100}));
        EXPECT_EQ(cut.mode(), CutAdjust::Test);
    }

    // Test mode still refuses a non-number, and stays Test.
    lib.clear();
    EXPECT_FALSE(cut.press("x", lib, host, sink).parseError.isEmpty());
    EXPECT_TRUE(lib.calls.isEmpty());
    EXPECT_EQ(cut.mode(), CutAdjust::Test);

    // Editing returns to Apply.
    cut.editChanged();
    // Any edit returns the machine to Apply, so the next press sends the value again.
    EXPECT_EQ(cut.mode(), CutAdjust::Apply);
    EXPECT_EQ(cut.captionKey(), "Apply");
}

TEST(CutAdjust, FailuresAreReportedAndTheMachineGoesOn)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    QList<Shown> shown;
    const FailureSink sink = recordInto(shown, lib, host);
    CutAdjust cut;

    // The only ComandoTX is refused.
    lib.script("ComandoTX", {0});
    cut.press("5", lib, host, sink);
    EXPECT_EQ(lib.sent(), QList<QByteArray>{hex("1D F9 23 05")});
    // The box came after the one send and before any wait.
    EXPECT_EQ(shown, (QList<Shown>{{Messages::kCommunicationError, 1, 0}}));
    EXPECT_EQ(cut.mode(), CutAdjust::Apply); // a value the printer never took is not offered for a test

    // The test body refused: the box comes before the second wait and the end command.
    lib.clear();
    shown.clear();
    cut.press("5", lib, host, sink);
    ASSERT_EQ(cut.mode(), CutAdjust::Test);
    lib.clear();
    shown.clear();
    lib.script("ComandoTX", {1, 0, 1});
    // The second ComandoTX, the test body, is refused: the box comes after two calls and one wait,
    // and the third command is still sent.
    cut.press("5", lib, host, sink);
    EXPECT_EQ(shown, (QList<Shown>{{Messages::kCommunicationError, 2, 1}}));
    EXPECT_EQ(lib.sent().size(), 3);
}
