/*
 * Wraps raw library sends into the sequences the pages use: plain sends, sends inside the
 * temporary command set, queries that pause and then read a fixed-length reply, and settings that
 * need the host's pauses between commands. Each result is the library's code, and only 1 counts as
 * success for the next step. The command-set query and the configuration print turn flow control
 * off for the exchange and then restore it from the link type. The command-set query and selection
 * keep NativeModeFlag up to date.
 */
#include "commands/CommandSend.h"

#include "commands/CommandSet.h"
#include "core/Host.h"
#include "core/NativeModeFlag.h"
#include "core/PrinterLibrary.h"

namespace CommandSend {

int unwrapped(PrinterLibrary &lib, const QByteArray &bytes)
{
    return lib.ComandoTX(bytes);
}

int tempRestoreOnSuccess(PrinterLibrary &lib, int n, const QByteArray &bytes)
{
    int r = lib.TempCommandSet(n);
    if (r == 1)
        r = lib.ComandoTX(bytes);
    // The mode is restored only when both steps returned 1; a rejected send leaves the printer in
    // the temporary set.
    if (r == 1)
        lib.TempCommandRestore();
    return r;
}

int tempRestoreAlways(PrinterLibrary &lib, int n, const QByteArray &bytes)
{
    int r = lib.TempCommandSet(n);
    if (r == 1)
        r = lib.ComandoTX(bytes);
    // The restore runs even when TempCommandSet itself failed.
    lib.TempCommandRestore();
    return r;
}

QueryReply query(PrinterLibrary &lib, Host &host, const QByteArray &bytes, int replyLength, int waitMs)
{
    QueryReply out;
    // The reply starts as replyLength spaces, so a failed send or a short read leaves spaces in
    // the unread places; a negative receive count is clamped to 0. The pause happens whatever the
    // send returned.
    out.reply = QByteArray(replyLength, ' ');
    out.sendResult = lib.ComandoTX(bytes);
    host.wait(waitMs);
    if (out.sendResult == 1) {
        out.received = qMax(0, lib.ComandoRX(out.reply, replyLength));
        // The library never grows or shrinks the buffer, but the decoders rely on the length.
        out.reply = out.reply.leftJustified(replyLength, ' ', true);
    }
    return out;
}

QueryReply queryCommandSet(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem)
{
    // Flow control is off for the one-byte exchange; afterwards it becomes 2 for a virtual serial
    // link, or else the code of the chosen flow-control item.
    lib.ConfigFlowControl(0);
    const QueryReply reply = query(lib, host, CommandSet::queryCommandSet(), 1, 10);
    lib.ConfigFlowControl(virtualSerial ? 2 : CommandSet::flowControlCode(flowControlItem));
    return reply;
}

bool isNativeReply(const QueryReply &reply)
{
    // A failed query leaves the single byte as a space, so it reads as not native.
    return !reply.reply.isEmpty() && reply.reply.at(0) == '\0';
}

bool detectNativeMode(PrinterLibrary &lib, Host &host, bool virtualSerial,
                      const QString &flowControlItem, NativeModeFlag &flag)
{
    flag.set(isNativeReply(queryCommandSet(lib, host, virtualSerial, flowControlItem)));
    return flag.isNative();
}

QByteArray queryPrintConfiguration(PrinterLibrary &lib, Host &host)
{
    return readPrintConfiguration(lib, host).reply;
}

QueryReply readPrintConfiguration(PrinterLibrary &lib, Host &host)
{
    return query(lib, host, CommandSet::queryPrintConfiguration(), CommandSet::kConfigurationReplyLength, 10);
}

bool queryKanjiSupport(PrinterLibrary &lib, Host &host)
{
    // If the send fails, the byte stays a space, so this answers false.
    return query(lib, host, CommandSet::queryKanjiSupport(), 1, 100).reply.at(0) == 'E';
}

int printSetupConfiguration(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem)
{
    host.wait(100);
    lib.ConfigFlowControl(0);
    const int r = lib.ComandoTX(CommandSet::printConfiguration());
    host.wait(100);
    // The link goes back to its own flow control, as after the command-set query.
    lib.ConfigFlowControl(virtualSerial ? 2 : CommandSet::flowControlCode(flowControlItem));
    return r;
}

int selectCommandSet(PrinterLibrary &lib, Host &host, bool native, NativeModeFlag &flag)
{
    const int r = lib.ComandoTX(CommandSet::selectCommandSet(native));
    host.wait(100);
    // The flag takes the requested mode even when the send failed.
    flag.set(native);
    return r;
}

void setDefaultCodePage(PrinterLibrary &lib, Host &host, int value)
{
    lib.ComandoTX(CommandSet::selectCodeTable(value));
    host.wait(100);
    lib.ComandoTX(CommandSet::restartPrinter());
    host.wait(100);
}

int setCharCodeSystem(PrinterLibrary &lib, Host &host, int index)
{
    // The printer is initialised only after it accepts the code table, with a 100 ms pause between
    // the two.
    int r = lib.ComandoTX(CommandSet::selectCodeTable(index));
    if (r == 1) {
        host.wait(100);
        r = lib.ComandoTX(CommandSet::initializePrinter());
    }
    return r;
}

int soundBuzzer(PrinterLibrary &lib, Host &host, int beeps, int onTenths, int offTenths)
{
    // The wait follows what the printer is told (each value as its byte), so a typed value
    // that wraps around cannot make the window wait longer than the printer beeps.
    const auto u8 = [](int v) { return int(quint8(CommandSet::byteOf(v))); };
    // The buzzer uses temporary set 1, while the sensor and language settings use set 0. The
    // restore follows only when both steps returned 1, but the pause always runs.
    int r = lib.TempCommandSet(1);
    if (r == 1)
        r = lib.ComandoTX(CommandSet::buzzer(beeps, onTenths, offTenths));
    host.wait(CommandSet::buzzerWaitMs(u8(beeps), u8(onTenths), u8(offTenths)));
    if (r == 1)
        lib.TempCommandRestore();
    return r;
}

int setPaperNearEndSensor(PrinterLibrary &lib, bool enable)
{
    return tempRestoreAlways(lib, 0, CommandSet::paperNearEndSensor(enable));
}

int setPrinterLanguage(PrinterLibrary &lib, int language)
{
    return tempRestoreOnSuccess(lib, 0, CommandSet::printerLanguage(language));
}

int setPanelKeys(PrinterLibrary &lib, const NativeModeFlag &flag, bool enable)
{
    // The bytes depend on the flag's current mode, and no temporary set is used.
    return lib.ComandoTX(CommandSet::panelKeys(flag.isNative(), enable));
}

} // namespace CommandSend
