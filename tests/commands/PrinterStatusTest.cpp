/*
 * Checks how the four-byte extended status is decoded for the busy check, the message after a
 * command and the status page indicators, and how the read procedures call the library and wait.
 * status() builds an answered reply from four bytes, and a default Extended is the no-answer case;
 * table rows give each decoder the same reply and compare its output. The read tests script the
 * library's replies and compare the recorded calls and the host's waits.
 */
#include "commands/PrinterStatus.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace PrinterStatus;

namespace {

// A healthy printer: powered (byte 0 bits 4 and 1), cover closed, normal temperature.
constexpr quint8 kOk[4] = {0x12, 0x80, 0x00, 0x03};

// Marks the reply answered; the default Extended in the rows is the unanswered case.
Extended status(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    Extended s;
    s.answered = true;
    s.bytes = {b0, b1, b2, b3};
    return s;
}

} // namespace

// Busy results are -1 for no answer, 1 for ready and 0 for a printer error; the indicator shows
// unless ready, and the status tab is enabled unless there was no answer. After a command, no
// answer reads as "Off".
TEST(StatusDecoding, BusyAndPostCommandChecks)
{
    const struct { const char *name; Extended s; int busy; const char *busyKey; const char *postKey; } rows[] = {
        {"no answer", Extended{}, -1, "Communication error", "Off"},
        {"ready", status(kOk[0], kOk[1], kOk[2], kOk[3]), 1, "", ""},
        {"cover open", status(0x1A, 0x00, 0x00, 0x03), 0, "Opened cover", "Opened cover"},
        {"paper out", status(0x1A, 0xA0, 0x00, 0x03), 0, "Without paper", "Without paper"},
        {"cutter error", status(0x12, 0x80, 0x08, 0x03), 0, "Cutter error", "Cutter error"},
        {"paper near end is not an error", status(0x12, 0x82, 0x00, 0x03), 1, "", ""},
        {"off-line alone is not an error", status(0x1A, 0x80, 0x00, 0x03), 1, "", ""},
        // The post-command check reads the temperature from bits 0-1 and puts it first;
        // the busy check does not look at it.
        {"hot", status(0x12, 0x80, 0x00, 0x04), 1, "", "High temperature"},
        {"hot with cover open", status(0x12, 0x00, 0x00, 0x00), 0, "Opened cover", "High temperature"},
        {"one temperature bit set is normal", status(0x12, 0x80, 0x00, 0x01), 1, "", ""},
        // First match wins, each check in its own order.
        {"cover open and cutter", status(0x12, 0x00, 0x08, 0x03), 0, "Opened cover", "Cutter error"},
        {"cover open and paper out", status(0x12, 0x20, 0x00, 0x03), 0, "Opened cover", "Opened cover"},
        {"paper out and cutter", status(0x12, 0xA0, 0x08, 0x03), 0, "Without paper", "Cutter error"},
    };
    for (const auto &row : rows) {
        const BusyCheck busy = decodeBusy(row.s);
        EXPECT_EQ(int(busy.result), row.busy) << row.name;
        EXPECT_EQ(busy.textKey, QString(row.busyKey)) << row.name;
        EXPECT_EQ(busy.showIndicator(), row.busy != 1) << row.name;
        EXPECT_EQ(busy.enableStatusTab(), row.busy != -1) << row.name;
        EXPECT_EQ(decodePostCommand(row.s).textKey, QString(row.postKey)) << row.name;
    }
}

TEST(StatusDecoding, StatusPage)
{
    // keep is a default Indicator, expected where the page leaves an indicator as it was.
    const Indicator R{Shape::Red, Label::Dark}, G{Shape::Green, Label::Dark}, Y{Shape::Yellow, Label::Dark},
        off{Shape::Grey, Label::Dim}, keep{};
    // An empty optional leaves the error line's text as it was, while an empty QString clears it.
    const std::optional<QString> unchanged;
    const struct {
        const char *name; Extended s;
        Indicator power, online, paper, cover, temperature, cutter;
        std::optional<QString> error;
    } rows[] = {
        {"no answer", Extended{}, {Shape::Red, Label::Unchanged}, R, keep, keep, keep, keep, unchanged},
        {"byte 0 is 0", status(0, 0, 0, 0), {Shape::Red, Label::Unchanged}, off, off, off, off, off, unchanged},
        {"all fine", status(kOk[0], kOk[1], kOk[2], kOk[3]), {Shape::Green, Label::Unchanged}, G, G, G, G, G, QString()},
        {"paper near end", status(0x12, 0x82, 0x00, 0x03), {Shape::Green, Label::Unchanged}, G, Y, G, G, G, QString()},
        {"cover open and paper out", status(0x1A, 0x20, 0x00, 0x03), {Shape::Green, Label::Unchanged}, R, R, R, G, G,
         QString("Please, put paper")},
        {"cover open", status(0x1A, 0x00, 0x00, 0x03), {Shape::Green, Label::Unchanged}, R, G, R, G, G,
         QString("Please, close the printer cover")},
        {"off-line only: the error line keeps its text", status(0x1A, 0x80, 0x00, 0x03), {Shape::Green, Label::Unchanged},
         R, G, G, G, G, unchanged},
        {"hot and cutter error", status(0x12, 0x80, 0x08, 0x04), {Shape::Green, Label::Unchanged}, G, G, G, R, R, QString()},
    };
    for (const auto &row : rows) {
        const StatusPage page = decodeStatusPage(row.s);
        EXPECT_EQ(page.power, row.power) << row.name;
        EXPECT_EQ(page.online, row.online) << row.name;
        EXPECT_EQ(page.paper, row.paper) << row.name;
        EXPECT_EQ(page.cover, row.cover) << row.name;
        EXPECT_EQ(page.temperature, row.temperature) << row.name;
        EXPECT_EQ(page.cutter, row.cutter) << row.name;
        EXPECT_EQ(page.errorLineKey, row.error) << row.name;
        // The error line is shown in every row, whatever its text.
        EXPECT_TRUE(page.showErrorLine) << row.name;
    }
    EXPECT_EQ(rgbOf(Shape::Red), 0xFF0404u);
    EXPECT_EQ(rgbOf(Shape::Yellow), 0xFBFB00u);
}

TEST(StatusReads, PostCommandCheckWaitsAndAlwaysRestores)
{
    // On a normal read the check sets the temporary mode, reads the extended status, restores and
    // waits 300.
    RecordingPrinterLibrary lib;
    RecordingHost host;
    lib.scriptReply("LeituraStatusEstendido", hex("12 A0 00 03"));
    EXPECT_EQ(postCommandCheck(lib, host).textKey, "Without paper");
    EXPECT_EQ(trace(lib), (QStringList{"TempCommandSet(0)", "LeituraStatusEstendido()", "TempCommandRestore()"}));
    EXPECT_EQ(host.waits, QList<int>{300});

    RecordingPrinterLibrary off;
    // With the temporary set refused no status is read, the restore is still sent and the message
    // is "Off". The host is shared with the first check, so its waits are not checked here.
    off.script("TempCommandSet", {0});
    EXPECT_EQ(postCommandCheck(off, host).textKey, "Off");
    EXPECT_EQ(trace(off), (QStringList{"TempCommandSet(0)", "TempCommandRestore()"}));
}

TEST(StatusReads, BusyCheckAsksForKanjiOnlyWhenReady)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    // The ComandoRX reply "E" is what makes kanjiSupported true for a ready printer.
    lib.scriptReply("LeituraStatusEstendido", hex("12 80 00 03"));
    lib.scriptReply("ComandoRX", "E");
    const BusyCheck ready = checkBusy(lib, host);
    EXPECT_EQ(ready.result, BusyCheck::Ready);
    EXPECT_TRUE(ready.kanjiSupported);
    EXPECT_EQ(lib.sent(), QList<QByteArray>{hex("1D F9 41 00")});

    RecordingPrinterLibrary fault;
    fault.scriptReply("LeituraStatusEstendido", hex("12 00 00 03"));
    // A printer error stops the check before any ComandoTX is sent.
    EXPECT_EQ(checkBusy(fault, host).result, BusyCheck::PrinterError);
    EXPECT_TRUE(fault.sent().isEmpty());
}

TEST(StatusReads, StatusPageReadPerInterface)
{
    // Parallel reads Le_Status before the extended status, and Ethernet adds one wait of 1000.
    const struct { Interface iface; QStringList calls; QList<int> waits; } rows[] = {
        {Interface::Other, {"LeituraStatusEstendido()"}, {}},
        {Interface::Parallel, {"Le_Status()", "LeituraStatusEstendido()"}, {}},
        {Interface::Ethernet, {"LeituraStatusEstendido()"}, {1000}},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        RecordingHost host;
        // The extended read returns 0, so in every row the page is unanswered.
        lib.script("LeituraStatusEstendido", {0});
        const StatusPage page = readStatusPage(lib, host, row.iface);
        EXPECT_FALSE(page.answered);
        EXPECT_EQ(trace(lib), row.calls);
        EXPECT_EQ(host.waits, row.waits);
    }
}
