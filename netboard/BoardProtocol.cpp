/*
 * Builds the discovery requests sent to boards and converts MAC and IPv4 addresses to and from
 * text. MacText and MacFromText use the form "0A:1B:2C:3D:4E:5F": two hex digits per byte at
 * positions 0, 3, 6 and so on.
 */
#include "BoardProtocol.h"

namespace BoardProtocol {

QByteArray DiscoveryRequest(BoardFamily family)
{
    // Any family other than Brisol gets the Kelvan request.
    return family == BoardFamily::Brisol ? QByteArray(BrisolDiscovery) : QByteArray(KelvanDiscovery);
}

QByteArray WirelessDiscoveryRequest()
{
    return QByteArray(WirelessDiscovery);
}

} // namespace BoardProtocol

QString MacText(const MacAddress &mac)
{
    QString text;
    text.reserve(17);
    for (std::size_t i = 0; i < mac.size(); ++i) {
        if (i > 0)
            text += u':';
        text += QString::number(mac[i], 16).rightJustified(2, u'0').toUpper();
    }
    return text;
}

QString DottedText(quint8 o1, quint8 o2, quint8 o3, quint8 o4)
{
    return QStringLiteral("%1.%2.%3.%4").arg(o1).arg(o2).arg(o3).arg(o4);
}

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

MacAddress MacFromText(const QString &text)
{
    MacAddress mac{};
    for (int i = 0; i < 6; ++i) {
        const qsizetype at = 3 * i;
        // A text too short for the next pair stops the loop; the remaining bytes stay 0. The
        // separator characters are never checked.
        if (at + 1 >= text.size())
            break;
        const int high = HexDigit(text.at(at));
        const int low = HexDigit(text.at(at + 1));
        // A pair that is not two hex digits leaves that byte 0.
        if (high >= 0 && low >= 0)
            mac[i] = quint8(high * 16 + low);
    }
    return mac;
}
