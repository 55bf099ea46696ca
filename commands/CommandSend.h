#pragma once

#include <QByteArray>
#include <QString>

class Host;
class NativeModeFlag;
class PrinterLibrary;

// How commands reach the printer: the three send modes, the three queries with their
// reply buffers, and the commands whose sending has its own waits or order. Every wait
// goes through Host::wait. Results are the library's codes (1 = sent); pages choose the
// message from them.
namespace CommandSend {

// Sent as it is.
int unwrapped(PrinterLibrary &lib, const QByteArray &bytes);
// TempCommandSet(n); the bytes only when that returned 1; TempCommandRestore only when the
// send returned 1 (a failed send leaves the printer in the temporary set). Returns the
// last result (of TempCommandSet when nothing was sent).
int tempRestoreOnSuccess(PrinterLibrary &lib, int n, const QByteArray &bytes);
// As above, but TempCommandRestore whatever the outcome.
int tempRestoreAlways(PrinterLibrary &lib, int n, const QByteArray &bytes);

struct QueryReply
{
    int sendResult = 0;
    int received = 0;  // bytes the printer gave
    QByteArray reply; // replyLength bytes; spaces (20) wherever the printer gave nothing
    // The query went out and its whole reply came back.
    bool answered() const { return sendResult == 1 && received == reply.size(); }
};

// Sends a query unwrapped, waits waitMs, and reads replyLength bytes into a buffer of
// spaces, but only when the send returned 1.
QueryReply query(PrinterLibrary &lib, Host &host, const QByteArray &bytes, int replyLength, int waitMs);

// Query command set: flow control 0 around the exchange (wait 10 ms), then the flow control
// restored: 2 on a virtual serial port, else the code of the serial panel's flow-control
// item. The reply byte is 00 for the native set; anything else (also the 20 of a failed
// send) is ESC/POS.
QueryReply queryCommandSet(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem);
bool isNativeReply(const QueryReply &reply);
// After a connection: the flag := (query answers 00). Returns the new flag.
bool detectNativeMode(PrinterLibrary &lib, Host &host, bool virtualSerial,
                      const QString &flowControlItem, NativeModeFlag &flag);

// Query print configuration: wait 10 ms, 34 bytes (spaces when the send failed).
QByteArray queryPrintConfiguration(PrinterLibrary &lib, Host &host);
// The same query, saying whether the whole 34-byte reply came back.
QueryReply readPrintConfiguration(PrinterLibrary &lib, Host &host);
// Query kanji support: wait 100 ms; true only for the reply 'E'.
bool queryKanjiSupport(PrinterLibrary &lib, Host &host);

// The print-setup page: flow control off, the command, then the connection's own flow control
// back (2 on a virtual serial port, else the chosen item's code).
int printSetupConfiguration(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem);
// Select command set: send, wait 100 ms, flag := native whatever the result.
int selectCommandSet(PrinterLibrary &lib, Host &host, bool native, NativeModeFlag &flag);
// Default code page: Select code table value, wait 100, Restart printer, wait 100.
// Results are not looked at.
void setDefaultCodePage(PrinterLibrary &lib, Host &host, int value);
// Char code system: Select code table index; on 1 wait 100 ms and Initialize printer.
// Returns 1 when both went out (otherwise "Communication Error").
int setCharCodeSystem(PrinterLibrary &lib, Host &host, int index);
// Buzzer: TempCommandSet(1); the buzzer command when that returned 1; then wait for the
// beeps (also when nothing was sent); TempCommandRestore when the send returned 1.
// Values are those that go out (tenths of a second). Returns the last result: 1 = done
// (then the status refresh), else "Problem when executing buzzer".
int soundBuzzer(PrinterLibrary &lib, Host &host, int beeps, int onTenths, int offTenths);
// Paper-near-end sensor: temp 0, restore always; the status refresh follows in any case.
int setPaperNearEndSensor(PrinterLibrary &lib, bool enable);
// Printer language: temp 0, restore on success; status refresh only on 1, no message.
int setPrinterLanguage(PrinterLibrary &lib, int language);
// Panel keys: the sequence of the current command set, unwrapped. Not 1: "Communication error".
int setPanelKeys(PrinterLibrary &lib, const NativeModeFlag &flag, bool enable);

} // namespace CommandSend
