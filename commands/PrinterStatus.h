#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class Host;
class PrinterLibrary;

// The printer's 4-byte extended status and what the utility makes of it: the busy check's
// result and indicator text, the post-command check's indicator text, and the status
// page's indicators. Decoders are pure; the read functions do the library calls and waits
// and hand back the decoded result for the window to apply.
namespace PrinterStatus {

struct Extended
{
    bool answered = false;           // LeituraStatusEstendido returned 1
    std::array<quint8, 4> bytes{};   // zeroes when the printer did not answer

    // From a result code and the buffer the library filled (missing bytes count as 0).
    static Extended from(int result, const QByteArray &buffer);

    bool off() const { return bytes[0] == 0; }                 // byte 0 all clear
    bool offline() const { return bytes[0] & 0x08; }
    bool coverOpen() const { return !(bytes[1] & 0x80); }
    bool paperOut() const { return bytes[1] & 0x20; }
    bool paperNearEnd() const { return bytes[1] & 0x02; }
    bool cutterError() const { return bytes[2] & 0x08; }
    bool hot() const { return bytes[3] & 0x04; }               // status page reading
    bool hotAfterCommand() const { return (bytes[3] & 0x03) == 0; } // post-command reading
};

// Reads the extended status into a zeroed 4-byte buffer.
Extended read(PrinterLibrary &lib);

// --- Busy check (verificaBusy) ---
struct BusyCheck
{
    enum Result { NoAnswer = -1, PrinterError = 0, Ready = 1 };
    Result result = NoAnswer;
    QString textKey;            // indicator text key for NoAnswer / PrinterError, else empty
    bool kanjiSupported = false; // Ready only: the kanji support query answered 'E'

    bool showIndicator() const { return result != Ready; }
    bool enableCommandPages() const { return result == Ready; } // tabs and groups
    bool enableStatusTab() const { return result != NoAnswer; }
};
BusyCheck decodeBusy(const Extended &status);
// Reads the status and, when the printer is ready, asks whether it has kanji fonts.
BusyCheck checkBusy(PrinterLibrary &lib, Host &host);

// --- Post-command check (verificarStatus) ---
struct PostCommand
{
    QString textKey; // indicator text key; empty: hide the indicator
    bool showIndicator() const { return !textKey.isEmpty(); }
};
PostCommand decodePostCommand(const Extended &status);
// TempCommandSet(0), wait 300 ms, the status read when that returned 1, decode, and
// TempCommandRestore whatever happened.
PostCommand postCommandCheck(PrinterLibrary &lib, Host &host);

// --- Status page (lerStatusImpressora) ---
enum class Shape { Unchanged, Red, Green, Yellow, Grey };
enum class Label { Unchanged, Dark, Dim };

struct Indicator
{
    Shape shape = Shape::Unchanged;
    Label label = Label::Unchanged;
    bool operator==(const Indicator &) const = default;
};

struct StatusPage
{
    bool answered = false; // false: repaint, wait 100 ms, repaint again
    Indicator power, online, paper, cover, temperature, cutter;
    bool showErrorLine = true;
    // Key of the error line's new text; "" empties it; nullopt leaves it as it is.
    std::optional<QString> errorLineKey;
};
StatusPage decodeStatusPage(const Extended &status);

enum class Interface { Other, Parallel, Ethernet };
// Le_Status first on the parallel interface; 1000 ms wait first on Ethernet; then the read.
StatusPage readStatusPage(PrinterLibrary &lib, Host &host, Interface iface);

// --- Drawer status (lerStatusGaveta) ---
// TempCommandSet(0); Le_Status_Gaveta when that returned 1; TempCommandRestore whatever
// happened. Returns the last result: 0 no answer, 1 sensor pin high, other values pin low.
int readDrawer(PrinterLibrary &lib);
// The text key for a drawer read result, when a high pin means an open drawer
// (pinHighOpen) or a closed one.
QString drawerTextKey(int result, bool pinHighOpen);

// Colours as 0xRRGGBB.
quint32 rgbOf(Shape shape);   // red FF0404, green 008800, yellow FBFB00, grey BBBBBB
quint32 rgbOf(Label label);   // dark 030303, dim 858585
// Colours of a page whose monitoring is off.
inline constexpr quint32 kIdleShapeRgb = 0xBBBBBB; // RGB(187, 187, 187)
inline constexpr quint32 kIdleLabelRgb = 0x858585; // RGB(133, 133, 133)

} // namespace PrinterStatus
