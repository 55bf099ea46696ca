/*
 * Checks radio settings, turns them into one command and sends that command over the printer's
 * virtual serial port. WirelessSetupProblem must pass before WirelessSetupCommand is called. Its
 * single-byte check makes the Latin-1 conversion lossless, and its length limits keep each length
 * within one byte. RunUsbSetup is the job run on the printer thread. It clears the session's
 * open-port flag and leaves the printer port closed on every path.
 */
#include "dialogs/WirelessSetup.h"

#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "LanguageTable.h"

namespace {

constexpr int kMaxSsid = 32;
constexpr int kMaxPassText = 63;
constexpr int kHexKey = 64;
constexpr int kPortListSize = 1000;

// Rejects control characters (below 0x20, and 0x7F to 0x9F) and anything beyond Latin-1, so
// toLatin1 later maps each character to exactly one byte.
bool IsSingleByteText(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF)
            return false;
    }
    return true;
}

bool IsHex(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

// Example: WEP128 accepts 13 characters of any kind, or 26 hexadecimal digits; 26 characters
// containing a 'g' fail. Security 0 accepts any length up to 63, empty included. Indices 3 and 4
// share the default branch.
bool PassFitsSecurity(const QString &pass, int security)
{
    const qsizetype n = pass.size();
    switch (security) {
    case 0:
        return n <= kMaxPassText;
    case 1:
        return n == 5 || (n == 10 && IsHex(pass));
    case 2:
        return n == 13 || (n == 26 && IsHex(pass));
    default:
        return (n >= 8 && n <= kMaxPassText) || (n == kHexKey && IsHex(pass));
    }
}

} // namespace

QString WirelessSetupProblem(const WirelessSetup &setup)
{
    if (setup.accessMode < 0 || setup.accessMode > 1)
        return QStringLiteral("Choose the access mode.");
    if (setup.security < 0 || setup.security > 4)
        return QStringLiteral("Choose the security.");
    if (setup.accessMode == 1 && (setup.channelIndex < 0 || setup.channelIndex > 10))
        return QStringLiteral("Choose the channel.");
    if (!IsSingleByteText(setup.ssid) || setup.ssid.size() > kMaxSsid)
        return QStringLiteral("The network name (SSID) must have at most 32 characters, without accents outside Latin-1.");
    if (!IsSingleByteText(setup.passPhrase) || !PassFitsSecurity(setup.passPhrase, setup.security))
        return QStringLiteral("The pass phrase does not fit the chosen security (WEP64: 5 characters or 10 hexadecimal digits; WEP128: 13 or 26; WPA/WPA2: 8 to 63 characters or 64 hexadecimal digits).");
    return QString();
}

QByteArray WirelessSetupCommand(const WirelessSetup &setup)
{
    const QByteArray name = setup.ssid.toLatin1();
    const QByteArray pass = setup.passPhrase.toLatin1();
    QByteArray command("\x1D\xF9\x57", 3);
    command.append(char(setup.accessMode));
    command.append(char(setup.security));
    // Access point sends 0; ad-hoc with index 5 sends channel 6.
    command.append(char(setup.accessMode == 0 ? 0 : setup.channelIndex + 1));
    // The lengths fit in one byte: after WirelessSetupProblem they are at most 32 and 64.
    command.append(char(name.size()));
    command.append(char(pass.size()));
    command.append(name);
    command.append(pass);
    return command;
}

UsbSetupOutcome RunUsbSetup(PrinterLibrary &library, Host &host, Session &session,
                            const QByteArray &command)
{
    UsbSetupOutcome out;
    out.command = command;
    library.FechaPorta();
    session.portaAberta = false;
    session.serialVirtual = true;
    host.setBusyCursor(true);

    // A 1000-byte buffer of spaces receives the port list; trailing spaces are trimmed from the
    // name below.
    QByteArray list(kPortListSize, ' ');
    if (library.FoundSerialVirtual(list, 0) != 1) {
        // No printer on a USB port: the command would go nowhere.
        host.setBusyCursor(false);
        out.result = UsbSetupOutcome::Result::NoUsbPrinter;
        mensagem(host, translate(QStringLiteral("No USB printer was found.")), Host::Error);
        return out;
    }
    session.serialVirtual = true;
    library.ConfiguraModeloImpressora(7);
    // The first port name ends at CRLF; without one, the first four bytes are taken. The name is
    // then cut at any NUL and trimmed. Example: "COM3\r\n..." gives COM3.
    const qsizetype end = list.indexOf("\r\n");
    QByteArray port = end >= 0 ? list.left(end) : list.left(4);
    const qsizetype zero = port.indexOf('\0');
    if (zero >= 0)
        port.truncate(zero);
    // A result below 1 is a failure, and the port is closed again before returning.
    if (library.IniciaPorta(port.trimmed()) < 1) {
        host.setBusyCursor(false);
        mensagem(host, translate(QStringLiteral("Initialization port error")), Host::Error);
        library.FechaPorta();
        out.result = UsbSetupOutcome::Result::PortError;
        return out;
    }
    if (library.ComandoTX(command) == 0) {
        host.setBusyCursor(false);
        mensagem(host, translate(QStringLiteral("Communication error")), Host::Error);
        out.result = UsbSetupOutcome::Result::NotSent;
    } else {
        host.setBusyCursor(false);
        out.result = UsbSetupOutcome::Result::Sent;
    }
    library.FechaPorta();
    return out;
}
