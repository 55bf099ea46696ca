#pragma once

#include <QByteArray>
#include <QString>

class Host;
class PrinterLibrary;
class Session;

// The wireless board's first-time set-up through the printer port: the radio settings as one
// vendor command (1D F9 57 m s c N P, then N name bytes and P pass-phrase bytes), the checks
// made before it is composed, and the job that sends it over the printer's USB (virtual
// serial) port. Widget-free.
struct WirelessSetup
{
    int accessMode = 0;    // list index: 0 access point, 1 ad-hoc
    int security = 0;      // list index: 0 none, 1 WEP64, 2 WEP128, 3 WPA, 4 WPA2
    int channelIndex = 0;  // list index of the channel (channel = index + 1)
    QString ssid;
    QString passPhrase;
};

// The English text (a translation key) of the first reason the settings cannot be sent, or an
// empty text. Texts must be single-byte (printable Latin-1), the name at most 32 bytes; the
// pass phrase must fit the security: WEP64 5 characters or 10 hexadecimal digits, WEP128 13 or
// 26, WPA and WPA2 8 to 63 characters or 64 hexadecimal digits, none at most 63 characters.
// Ad-hoc needs a channel; the lists must hold a valid choice.
QString WirelessSetupProblem(const WirelessSetup &setup);

// The command bytes; the channel byte is 0 in access-point mode. The settings must have
// passed WirelessSetupProblem.
QByteArray WirelessSetupCommand(const WirelessSetup &setup);

struct UsbSetupOutcome
{
    enum class Result { Sent, NoUsbPrinter, PortError, NotSent };
    Result result = Result::NotSent;
    QByteArray command;
};

// The job (printer thread): closes whatever port is open, finds the printer's virtual serial
// port, opens it as model 7, sends the command and closes the port again. Boxes go through
// the job's host: "No USB printer was found." (nothing sent), "Initialization port error",
// "Communication error". Whatever the result, the port that was open before is closed
// afterwards and the session says so (portaAberta false).
UsbSetupOutcome RunUsbSetup(PrinterLibrary &library, Host &host, Session &session,
                            const QByteArray &command);
