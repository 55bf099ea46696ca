/*
 * Checks the printer command layer against a recording library and host: the exact bytes each
 * command builder produces, the numbers derived from settings, which library calls each send mode
 * makes for each pair of answers, and the waits and flow-control switching around queries. Each
 * test scripts the library's answers, runs one CommandSend function, then compares the recorded
 * call trace and the host's waits. The integer parser that reads typed numbers is checked here as
 * well.
 */
#include "commands/CommandSend.h"
#include "commands/CommandSet.h"
#include "commands/IntegerText.h"
#include "core/NativeModeFlag.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace C = CommandSet;

// Every command's bytes, including the ones that end in 00 (which must go out) and the
// parameters that only keep their low 8 bits.
TEST(CommandBytes, Table)
{
    // Worked examples from the rows: paperWidth(300) sends only 2C because 300 is 0x12C, and -1
    // becomes FF. tenthsOf divides milliseconds by 100 and drops the rest, so 500, 99 and 1234
    // give 05, 00 and 0C. wirelessSettings sends the mode, the second argument, the channel (00 in
    // access-point mode, index + 1 in ad-hoc, so 10 gives 0B), the two string lengths, then both
    // strings. textLine encodes UTF-8 and appends 0A.
    const struct { const char *name; QByteArray bytes; const char *expected; } rows[] = {
        {"query command set", C::queryCommandSet(), "1D F9 43 00"},
        {"query print configuration", C::queryPrintConfiguration(), "1D F9 43 01"},
        {"query kanji support", C::queryKanjiSupport(), "1D F9 41 00"},
        {"end cut test", C::endCutTest(), "1D F9 1F 31"},
        {"begin cut test", C::beginCutTest(), "1D F9 20 00"},
        {"paper width 9", C::paperWidth(9), "1D F9 21 09"},
        {"paper width 300 keeps low 8 bits", C::paperWidth(300), "1D F9 21 2C"},
        {"cut timing 100", C::partialCutTiming(100), "1D F9 23 64"},
        {"cut timing -1 keeps low 8 bits", C::partialCutTiming(-1), "1D F9 23 FF"},
        {"print configuration", C::printConfiguration(), "1D F9 29 30"},
        {"intensity High", C::printIntensity(3), "1D F9 2B 33"},
        {"sensor on", C::paperNearEndSensor(true), "1D F9 2C 31"},
        {"sensor off", C::paperNearEndSensor(false), "1D F9 2C 30"},
        {"priority quality", C::printPriority(1), "1D F9 2D 31"},
        {"command set native", C::selectCommandSet(true), "1D F9 35 00"},
        {"command set ESC/POS", C::selectCommandSet(false), "1D F9 35 01"},
        {"default code page none", C::selectCodeTable(C::defaultCodePageValue(QString())), "1D F9 37 00"},
        {"default code page 862", C::selectCodeTable(C::defaultCodePageValue("862")), "1D F9 37 15"},
        {"default code page EUC-CN", C::selectCodeTable(C::defaultCodePageValue("EUC-CN")), "1D F9 37 0E"},
        {"buzzer after cut 250 ms internal", C::buzzerAfterCut(1, C::buzzerAfterCutTenths(250)), "1D F9 44 01 02"},
        {"buzzer after cut -500 ms", C::buzzerAfterCut(2, C::buzzerAfterCutTenths(-500)), "1D F9 44 02 00"},
        {"wireless access point ignores channel",
         C::wirelessSettings(0, 4, 5, "ab", "xyz"), "1D F9 57 00 04 00 02 03 61 62 78 79 7A"},
        {"wireless ad-hoc channel index + 1", C::wirelessSettings(1, 0, 10, "n", ""), "1D F9 57 01 00 0B 01 00 6E"},
        {"restart", C::restartPrinter(), "1D F8 46"},
        {"language ptbr", C::printerLanguage(C::printerLanguageFor("ptbr.vh")), "1D FA 31"},
        {"language es", C::printerLanguage(C::printerLanguageFor("es.vh")), "1D FA 32"},
        {"language cn falls back to English", C::printerLanguage(C::printerLanguageFor("cn.vh")), "1D FA 30"},
        {"buzzer 5 x 500/500 ms", C::buzzer(5, C::tenthsOf(500), C::tenthsOf(500)), "1B 28 41 05 00 61 64 05 05 05"},
        {"buzzer below 100 ms and 1234 ms", C::buzzer(1, C::tenthsOf(99), C::tenthsOf(1234)), "1B 28 41 05 00 61 64 01 00 0C"},
        {"initialize", C::initializePrinter(), "1B 40"},
        {"feed", C::feed(), "1B 41 FF"},
        {"unicode supported set", C::printUnicodeSupportedCharSet(), "1B 5A"},
        {"unicode set", C::printUnicodeCharSet(0x4E), "1B 5B 4E"},
        {"panel keys enabled, ESC/POS", C::panelKeys(false, true), "1B 63 35 30"},
        {"panel keys disabled, ESC/POS", C::panelKeys(false, false), "1B 63 35 31"},
        {"panel keys enabled, native", C::panelKeys(true, true), "1B 79 31"},
        {"panel keys disabled, native", C::panelKeys(true, false), "1B 79 30"},
        {"kanji on", C::kanjiModeOn(), "1C 26"},
        {"kanji off", C::kanjiModeOff(), "1C 2E"},
        {"kanji code system", C::kanjiCodeSystem(1), "1C 43 01"},
        {"kanji spacing right 3 left 7", C::kanjiCharacterSpacing(3, 7), "1C 53 03 07"},
        {"cut test body", C::cutTestBody(), "1B 6D 1B 56 1B 40 1B 6D 1B 0F 1B 56 1B 40 1B 77"},
        {"character table 8", C::selectCharacterTable(8), "1B 74 08"},
        {"double width", C::printMode(true, false), "1B 21 20"},
        {"double height", C::printMode(false, true), "1B 21 10"},
        {"double both", C::printMode(true, true), "1B 21 30"},
        {"underline off", C::underlineOff(), "1B 2D 00"},
        {"quadruple off", C::quadrupleOff(), "1B 57 00"},
        {"end double width", C::endDoubleWidth(), "1B 21 05 00"},
        {"end double height", C::endDoubleHeight(), "1B 21 04 00"},
        {"text line in UTF-8", C::textLine(QStringLiteral("Aé")), "41 C3 A9 0A"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(row.bytes, hex(row.expected)) << row.name;
}

TEST(CommandValues, FlowControlAndBuzzerWait)
{
    // The language file name is matched exactly and case-sensitively; any other name, including
    // PTBR.vh, gives 0.
    EXPECT_EQ(C::printerLanguageFor("ptbr.vh"), 1);
    EXPECT_EQ(C::printerLanguageFor("es.vh"), 2);
    EXPECT_EQ(C::printerLanguageFor("en.vh"), 0);
    EXPECT_EQ(C::printerLanguageFor("de.vh"), 0);
    EXPECT_EQ(C::printerLanguageFor("PTBR.vh"), 0);
    // Names are matched case-sensitively: "None" gives 0, while "none" and the empty string both
    // give 1, like "CTS/RTS".
    EXPECT_EQ(C::flowControlCode("none"), 1);
    EXPECT_EQ(C::flowControlCode("CTS/RTS"), 1);
    EXPECT_EQ(C::flowControlCode("DTR/DSR"), 2);
    EXPECT_EQ(C::flowControlCode("XON/XOFF"), 3);
    EXPECT_EQ(C::flowControlCode("None"), 0);
    EXPECT_EQ(C::flowControlCode(""), 1);
    // The figures fit count × (on + off) × 100 + 100: 5 × (5 + 5) × 100 + 100 = 5100, and with no
    // beeps only the 100 ms remain.
    EXPECT_EQ(C::buzzerWaitMs(5, 5, 5), 5100);
    EXPECT_EQ(C::buzzerWaitMs(0, 5, 5), 100);
}

// The three send modes: which calls go out for each pair of results.
TEST(SendModes, Table)
{
    const QString set = "TempCommandSet(0)", restore = "TempCommandRestore()";
    const QString send = tx("1D F9 2C 31");
    // Mode 0 sends bare. Mode 1 wraps the send in the temporary set and restores only after a
    // successful send. Mode 2 restores whenever it asked for the set, even after a refusal. The
    // result is 1 only when the set, where used, and the send both succeed.
    const struct { int mode; int setResult; int sendResult; QStringList calls; int result; } rows[] = {
        {0, 1, 1, {send}, 1},
        {0, 1, 0, {send}, 0},
        {1, 1, 1, {set, send, restore}, 1},
        {1, 1, 0, {set, send}, 0},      // a failed send leaves the temporary set
        {1, 0, 1, {set}, 0},            // nothing is sent without the temporary set
        {2, 1, 1, {set, send, restore}, 1},
        {2, 1, 0, {set, send, restore}, 0},
        {2, 0, 1, {set, restore}, 0},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        lib.script("TempCommandSet", {row.setResult});
        lib.script("ComandoTX", {row.sendResult});
        const QByteArray bytes = hex("1D F9 2C 31");
        const int r = row.mode == 0   ? CommandSend::unwrapped(lib, bytes)
                      : row.mode == 1 ? CommandSend::tempRestoreOnSuccess(lib, 0, bytes)
                                      : CommandSend::tempRestoreAlways(lib, 0, bytes);
        EXPECT_EQ(trace(lib), row.calls) << "mode " << row.mode << " set " << row.setResult << " send " << row.sendResult;
        EXPECT_EQ(r, row.result);
    }
}

TEST(Queries, CommandSetSwitchesFlowControlAndRestoresIt)
{
    // Flow control is forced to 0 for the query, then restored: to 2 on a virtual serial port
    // whatever the item, otherwise to flowControlCode(item), so "None" restores 0 and "CTS/RTS"
    // restores 1.
    const struct { bool virtualSerial; const char *item; int restored; } rows[] = {
        {true, "None", 2}, {false, "DTR/DSR", 2}, {false, "XON/XOFF", 3}, {false, "None", 0}, {false, "CTS/RTS", 1},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        RecordingHost host;
        // A one-byte reply of 00 marks native mode, so detectNativeMode returns true on every row.
        lib.scriptReply("ComandoRX", hex("00"));
        NativeModeFlag flag;
        EXPECT_TRUE(CommandSend::detectNativeMode(lib, host, row.virtualSerial, row.item, flag));
        EXPECT_EQ(trace(lib), (QStringList{"ConfigFlowControl(0)", tx("1D F9 43 00"), "ComandoRX(1)",
                                           QString("ConfigFlowControl(%1)").arg(row.restored)}))
            << row.item;
        EXPECT_EQ(host.waits, QList<int>{10});
    }
}

TEST(Queries, CommandSetWithoutReplyCountsAsEscPos)
{
    // Failed send: no read, the space left in the buffer is not 00.
    RecordingPrinterLibrary lib;
    RecordingHost host;
    // The refused send skips the read, and the flag, set to native beforehand, is cleared.
    lib.script("ComandoTX", {0});
    NativeModeFlag flag;
    flag.set(true);
    EXPECT_FALSE(CommandSend::detectNativeMode(lib, host, false, "None", flag));
    EXPECT_FALSE(flag.isNative());
    EXPECT_EQ(lib.count("ComandoRX"), 0);
    EXPECT_EQ(lib.calls.last().toString(), "ConfigFlowControl(0)");

    // Sent but nothing came back in time: the buffer keeps its space.
    RecordingPrinterLibrary silent;
    EXPECT_FALSE(CommandSend::detectNativeMode(silent, host, false, "None", flag));

    // Any reply byte other than 00, here 01, also counts as ESC/POS.
    RecordingPrinterLibrary escPos;
    escPos.scriptReply("ComandoRX", hex("01"));
    EXPECT_FALSE(CommandSend::detectNativeMode(escPos, host, false, "None", flag));
}

TEST(Queries, KanjiSupportOnlyForCapitalE)
{
    // Only a reply byte of 45 counts. 65, 4E, an empty reply, or a refused send (which skips the
    // read) give false, and the 100 ms wait is recorded on every row.
    const struct { const char *reply; int sendResult; bool kanji; } rows[] = {
        {"45", 1, true}, {"65", 1, false}, {"4E", 1, false}, {"", 1, false}, {"45", 0, false},
    };
    for (const auto &row : rows) {
        RecordingPrinterLibrary lib;
        RecordingHost host;
        lib.script("ComandoTX", {row.sendResult});
        lib.scriptReply("ComandoRX", hex(row.reply));
        EXPECT_EQ(CommandSend::queryKanjiSupport(lib, host), row.kanji) << row.reply << " " << row.sendResult;
        EXPECT_EQ(lib.count("ComandoRX"), row.sendResult == 1 ? 1 : 0);
        EXPECT_EQ(host.waits, QList<int>{100});
    }
}

TEST(Queries, PrintConfigurationIsAlways34Bytes)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    lib.scriptReply("ComandoRX", hex("03 00 01")); // a short answer: the rest stays spaces
    const QByteArray reply = CommandSend::queryPrintConfiguration(lib, host);
    // The reply buffer is 34 spaces before the read, so three answered bytes leave 31 spaces after
    // them.
    EXPECT_EQ(reply, hex("03 00 01") + QByteArray(31, ' '));
    EXPECT_EQ(trace(lib), (QStringList{tx("1D F9 43 01"), "ComandoRX(34)"}));
    EXPECT_EQ(host.waits, QList<int>{10});

    RecordingPrinterLibrary failing;
    failing.script("ComandoTX", {0});
    failing.scriptReply("ComandoRX", hex("03 00 01"));
    // A refused send skips the read and returns the untouched 34 spaces even though a reply is
    // scripted.
    EXPECT_EQ(CommandSend::queryPrintConfiguration(failing, host), QByteArray(34, ' '));

    // Whether the reply came whole: a refused send, a short reply or none is no answer.
    RecordingPrinterLibrary whole;
    whole.scriptReply("ComandoRX", QByteArray(34, '\x01'));
    // answered() is true only when all 34 bytes came back.
    EXPECT_TRUE(CommandSend::readPrintConfiguration(whole, host).answered());
    RecordingPrinterLibrary shortReply;
    shortReply.scriptReply("ComandoRX", hex("03 00 01"));
    EXPECT_FALSE(CommandSend::readPrintConfiguration(shortReply, host).answered());
    EXPECT_FALSE(CommandSend::readPrintConfiguration(failing, host).answered());
}

TEST(Operations, BuzzerWaitsForTheBeepsAndRestoresOnlyAfterASend)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    EXPECT_EQ(CommandSend::soundBuzzer(lib, host, 5, C::tenthsOf(500), C::tenthsOf(500)), 1);
    // The buzzer asks for TempCommandSet(1), unlike the 0 used by the generic send modes; the wait
    // is the 5100 ms from buzzerWaitMs.
    EXPECT_EQ(trace(lib), (QStringList{"TempCommandSet(1)", tx("1B 28 41 05 00 61 64 05 05 05"), "TempCommandRestore()"}));
    EXPECT_EQ(host.waits, QList<int>{5100});

    RecordingPrinterLibrary refused;
    RecordingHost host2;
    refused.script("TempCommandSet", {0});
    // Two beeps of 3 and 4 give 2 × 7 × 100 + 100 = 1500 ms, waited even though the refused set
    // stops the send.
    EXPECT_EQ(CommandSend::soundBuzzer(refused, host2, 2, 3, 4), 0);
    EXPECT_EQ(trace(refused), QStringList{"TempCommandSet(1)"});
    EXPECT_EQ(host2.waits, QList<int>{1500}); // the wait happens even without a send
}

TEST(Operations, SequencesWithWaits)
{
    RecordingPrinterLibrary lib;
    RecordingHost host;
    NativeModeFlag flag;

    CommandSend::setDefaultCodePage(lib, host, C::defaultCodePageValue(QString()));
    EXPECT_EQ(trace(lib), (QStringList{tx("1D F9 37 00"), tx("1D F8 46")}));
    EXPECT_EQ(host.waits, (QList<int>{100, 100}));

    lib.clear(); host.clear();
    lib.script("ComandoTX", {0});
    CommandSend::selectCommandSet(lib, host, true, flag); // the flag follows even when the send fails
    EXPECT_TRUE(flag.isNative());
    EXPECT_EQ(trace(lib), QStringList{tx("1D F9 35 00")});
    EXPECT_EQ(host.waits, QList<int>{100});
    // With the flag native, disabled panel keys use the native form; the call returns 1 although
    // the earlier scripted send answered 0.
    EXPECT_EQ(CommandSend::setPanelKeys(lib, flag, false), 1);
    EXPECT_EQ(lib.sent().last(), hex("1B 79 30"));

    lib.clear(); host.clear();
    // The link's own flow control comes back afterwards: the chosen item, or 2 on a
    // virtual serial port (never CTS/RTS regardless).
    struct FlowCase
    {
        bool virtualSerial;
        const char *item;
        const char *restored;
    };
    for (const FlowCase &f : {FlowCase{false, "CTS/RTS", "ConfigFlowControl(1)"}, FlowCase{false, "None", "ConfigFlowControl(0)"},
                              FlowCase{false, "XON/XOFF", "ConfigFlowControl(3)"},
                              FlowCase{false, "DTR/DSR", "ConfigFlowControl(2)"}, FlowCase{true, "None", "ConfigFlowControl(2)"}}) {
        lib.clear(); host.clear();
        // Every case forces flow control to 0, sends the configuration print, and restores the
        // link's own setting; two 100 ms waits are recorded.
        EXPECT_EQ(CommandSend::printSetupConfiguration(lib, host, f.virtualSerial, f.item), 1);
        EXPECT_EQ(trace(lib), (QStringList{"ConfigFlowControl(0)", tx("1D F9 29 30"), f.restored})) << f.item;
        EXPECT_EQ(host.waits, (QList<int>{100, 100}));
    }

    lib.clear(); host.clear();
    // The initialize follows the code-system send only when that send succeeds; a refused send
    // returns 0 and nothing else goes out.
    EXPECT_EQ(CommandSend::setCharCodeSystem(lib, host, 3), 1);
    EXPECT_EQ(trace(lib), (QStringList{tx("1D F9 37 03"), tx("1B 40")}));
    lib.clear();
    lib.script("ComandoTX", {0});
    EXPECT_EQ(CommandSend::setCharCodeSystem(lib, host, 3), 0);
    EXPECT_EQ(trace(lib), QStringList{tx("1D F9 37 03")});
}

TEST(IntegerText, ParsesLikeTheTypedNumbersAlwaysHaveBeen)
{
    // Leading spaces and a sign are accepted, trailing characters are not. $, 0x and a bare x mark
    // hex, read as a 32-bit pattern, so $FFFFFFFF gives -1 while $100000000 does not fit. Decimal
    // beyond the int range, such as 2147483648, is refused.
    const struct { const char *text; bool ok; int value; } rows[] = {
        {"5", true, 5}, {"100", true, 100}, {"-1", true, -1}, {"+7", true, 7}, {"  42", true, 42},
        {"007", true, 7}, {"$1F", true, 31}, {"$ff", true, 255}, {"0x10", true, 16}, {"x10", true, 16},
        {"-$10", true, -16}, {"$FFFFFFFF", true, -1}, {"2147483647", true, 2147483647},
        {"-2147483648", true, int(-2147483647 - 1)},
        {"", false, 0}, {" ", false, 0}, {"-", false, 0}, {"$", false, 0}, {"12a", false, 0},
        {"4 ", false, 0}, {"1.5", false, 0}, {"2147483648", false, 0}, {"$100000000", false, 0},
        {"abc", false, 0}, {"$G", false, 0},
    };
    for (const auto &row : rows) {
        const IntegerText::Result r = IntegerText::parse(QString::fromLatin1(row.text));
        EXPECT_EQ(r.ok, row.ok) << row.text;
        if (row.ok) {
            EXPECT_EQ(r.value, row.value) << row.text;
        } else {
            // The failure message quotes the input exactly, even when it is empty or only spaces.
            EXPECT_EQ(r.error, QString("'%1' is not a valid integer value").arg(row.text));
        }
    }
}
