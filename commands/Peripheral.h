#pragma once

#include <QString>

class Host;
class NativeModeFlag;
class PrinterLibrary;

// The sequences of the additional-commands page: buzzer, buzzer after the cut, drawers,
// panel keys, paper-near-end sensor, command set, default code page, setup printout and the
// command-set query on entering the page. Each runs in a job on the printer thread, shows
// its boxes through the job's host and returns what the page applies afterwards.
namespace Peripheral {

// Message keys of the page.
inline constexpr char kHigherThan[] = "The number can not be higher then";
inline constexpr char kLowerThan[] = "The number can not be lower then";
inline constexpr char kBuzzerProblem[] = "Problem when executing buzzer";
inline constexpr char kDrawerProblem[] = "Problem when setting in motion drawer";
inline constexpr char kPrintingProblem[] = "Problem in the printing";
inline constexpr char kCommunicationError[] = "Communication error";
inline constexpr char kNoCodePage[] = "Select a code page first";

inline constexpr int kMaxBeeps = 63;

// The buzzer's edits as typed.
struct BuzzerRequest
{
    QString beeps;
    QString onMs;
    QString offMs;
};

// What the typed buzzer values give: the framework's conversion error for a text that is
// not a whole number, a refusal (beeps above 63, a negative count or time), or the values
// that go out (times in units of 100 ms).
struct BuzzerValues
{
    QString parseError;
    QString refusal; // translated box text
    int beeps = 0;
    int onTenths = 0;
    int offTenths = 0;
    bool ok() const { return parseError.isEmpty() && refusal.isEmpty(); }
};
BuzzerValues buzzerValues(const BuzzerRequest &request);

// Buzzer: the values checked, then temp 1, the buzzer command, the wait for the beeps
// (also when nothing was sent), restore on success. True when the printer took it (the
// status check follows); otherwise the buzzer box was shown.
bool soundBuzzer(PrinterLibrary &lib, Host &host, const BuzzerRequest &request);

// Buzzer after cut: mode 0 off, 1 internal, 2 external; the typed time in milliseconds.
void buzzerAfterCut(PrinterLibrary &lib, Host &host, int mode, const QString &timeMs);

// Opens drawer 1 or 2 with the current command set. True when it went (status check).
bool openDrawer(PrinterLibrary &lib, Host &host, bool nativeMode, int drawer);

// Panel keys in the sequence of the current command set; "Communication error" otherwise.
void panelKeys(PrinterLibrary &lib, Host &host, const NativeModeFlag &flag, bool enable);

// Paper-near-end sensor under temp 0, restore always; the status check follows in any case.
void paperNearEndSensor(PrinterLibrary &lib, Host &host, bool enable);

// Select command set, wait 100 ms. The flag follows only when the printer took the command;
// otherwise "Communication error". Returns whether it was taken.
bool selectCommandSet(PrinterLibrary &lib, Host &host, bool native, NativeModeFlag &flag);

// Default code page from its list item, then the restart. No item: refused with a box,
// nothing sent (the printer would otherwise restart into table 00).
void defaultCodePage(PrinterLibrary &lib, Host &host, const QString &item);

// The printer prints its setup; the link's own flow control is restored afterwards.
void printSetup(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem);

// Query command set with its flow-control steps: true when the printer runs its native set.
// The native-mode flag is not touched.
bool queryNativeSet(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem);

} // namespace Peripheral
