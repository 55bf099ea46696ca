/*
 * Builds a save request from operator texts for either board family. Texts become integers through
 * QString::toInt, which checks only that they convert. The three addresses are set on a freshly
 * created record, which is then serialized. The Brisol request is cut to the save request length;
 * the Kelvan request goes whole, with its DHCP byte. The first text that does not convert fails
 * the build and names itself in errorText.
 */
#include "SaveRequest.h"

#include "TBoardInfo.h"
#include "TKelvanBoardInfo.h"

#include <array>

namespace {

QString NotAnInteger(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

std::optional<int> ToInteger(const QString &text, QString *errorText)
{
    bool ok = false;
    // Values are not range-checked here: "300" converts.
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        if (errorText)
            *errorText = NotAnInteger(text);
        return std::nullopt;
    }
    return value;
}

// The first part is the text before the first ".", parts 2 and 3 lie between the dots, part 4 is
// everything after the third "."; parts that are missing stay empty (and do not convert).
std::optional<std::array<int, 4>> Octets(const QString &dotted, QString *errorText)
{
    std::array<QString, 4> parts;
    qsizetype from = 0;
    int k = 0;
    // "10.0.0" gives the parts "10", "0", "0" and an empty fourth, which fails. "1.2.3.4.5" leaves
    // "4.5" as part four, which also fails.
    for (; k < 3; ++k) {
        const qsizetype dot = dotted.indexOf(u'.', from);
        if (dot < 0)
            break;
        parts[k] = dotted.mid(from, dot - from);
        from = dot + 1;
    }
    // k is where the loop stopped, so the rest of the text lands in the first part not yet filled.
    parts[k] = dotted.mid(from);

    std::array<int, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const auto value = ToInteger(parts[i], errorText);
        if (!value)
            return std::nullopt;
        octets[i] = *value;
    }
    return octets;
}

template <typename Record>
bool SetAddresses(Record &record, const QString &ipText, const QString &netmaskText,
                  const QString &gatewayText, QString *errorText)
{
    const auto ip = Octets(ipText, errorText);
    if (!ip)
        return false;
    const auto mask = Octets(netmaskText, errorText);
    if (!mask)
        return false;
    const auto gw = Octets(gatewayText, errorText);
    if (!gw)
        return false;
    // All three texts are parsed before any setter runs, so a failure leaves the record unchanged.
    record.SetIpOctets((*ip)[0], (*ip)[1], (*ip)[2], (*ip)[3]);
    record.SetNetmaskOctets((*mask)[0], (*mask)[1], (*mask)[2], (*mask)[3]);
    record.SetGatewayOctets((*gw)[0], (*gw)[1], (*gw)[2], (*gw)[3]);
    return true;
}

} // namespace

std::optional<QByteArray> BuildSaveRequest(BoardFamily family, int port, const QString &macText,
                                           const QString &ipText, const QString &netmaskText,
                                           const QString &gatewayText, bool dhcp,
                                           QString *errorText)
{
    // Every other family takes the Kelvan path.
    if (family == BoardFamily::Brisol) {
        TBoardInfo record = TBoardInfo::CreateForSave(port, macText);
        if (!SetAddresses(record, ipText, netmaskText, gatewayText, errorText))
            return std::nullopt;
        return record.Serialize().left(TBoardInfo::SaveRequestSize);
    }
    TKelvanBoardInfo record = TKelvanBoardInfo::CreateForSave(port, macText);
    if (!SetAddresses(record, ipText, netmaskText, gatewayText, errorText))
        return std::nullopt;
    // Only the Kelvan request carries DHCP; the Brisol build ignores it.
    record.Dhcp = dhcp ? 1 : 0;
    return record.Serialize();
}

std::optional<QByteArray> BuildSaveRequest(BoardFamily family, const QString &portText,
                                           const QString &macText, const QString &ipText,
                                           const QString &netmaskText, const QString &gatewayText,
                                           bool dhcp, QString *errorText)
{
    // The port is only converted; no range check is made here.
    const auto port = ToInteger(portText, errorText);
    if (!port)
        return std::nullopt;
    return BuildSaveRequest(family, *port, macText, ipText, netmaskText, gatewayText, dhcp,
                            errorText);
}
