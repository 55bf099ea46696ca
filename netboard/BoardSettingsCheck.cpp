/*
 * Strict checks of address texts an operator typed, and a Brisol save request built from a board's
 * own report. ParseOctets is the one parser behind the octet, netmask and save checks.
 * FirstInvalidField runs the checks in field order. BuildBrisolSaveFromReport parses the texts
 * again itself.
 */
#include "BoardSettingsCheck.h"

#include <QStringList>

#include <array>

namespace {

std::optional<std::array<int, 4>> ParseOctets(const QString &dotted)
{
    // split keeps empty parts, so "1..2.3" fails on an empty part and "1.2.3.4." fails on having
    // five parts.
    const QStringList parts = dotted.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts[i];
        // Three digits at most, so toInt cannot overflow. "256" passes the digit test and fails
        // the 255 check; leading zeros are accepted ("010" gives 10).
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        octets[i] = part.toInt();
        if (octets[i] > 255)
            return std::nullopt;
    }
    return octets;
}

} // namespace

bool IsOctetText(const QString &dotted)
{
    return ParseOctets(dotted).has_value();
}

bool IsContiguousNetmask(const QString &dotted)
{
    const auto octets = ParseOctets(dotted);
    if (!octets)
        return false;
    const quint32 mask = (quint32((*octets)[0]) << 24) | (quint32((*octets)[1]) << 16)
        | (quint32((*octets)[2]) << 8) | quint32((*octets)[3]);
    // Ones then zeros: the complement plus one is a power of two (or the mask is all ones).
    const quint32 inverted = ~mask;
    return (inverted & (inverted + 1)) == 0;
}

bool IsPortText(const QString &text)
{
    if (text.isEmpty() || text.size() > 5)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Five digits at most keep toInt below 100000; "0" and "70000" fail the range check.
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

std::optional<BoardField> FirstInvalidField(const QString &ip, const QString &netmask,
                                            const QString &gateway, const QString &port)
{
    if (!IsOctetText(ip) || ip == u"0.0.0.0" || ip == u"255.255.255.255")
        return BoardField::Ip;
    if (!IsContiguousNetmask(netmask))
        return BoardField::Netmask;
    if (!IsOctetText(gateway))
        return BoardField::Gateway;
    if (!IsPortText(port))
        return BoardField::Port;
    return std::nullopt;
}

QString BoardFieldName(BoardField field)
{
    switch (field) {
    case BoardField::Ip:
        return QStringLiteral("IP");
    case BoardField::Netmask:
        return QStringLiteral("Netmask");
    case BoardField::Gateway:
        return QStringLiteral("Gateway");
    case BoardField::Port:
        return QStringLiteral("Port");
    }
    // Reached only for a value outside the four enumerators.
    return QString();
}

std::optional<QByteArray> BuildBrisolSaveFromReport(QByteArrayView report, int port,
                                                    const QString &macText, const QString &ip,
                                                    const QString &netmask, const QString &gateway)
{
    if (report.size() < TBoardInfo::SerializedSize)
        return std::nullopt;
    const auto o = ParseOctets(ip), m = ParseOctets(netmask), g = ParseOctets(gateway);
    if (!o || !m || !g || port < 1 || port > 65535)
        return std::nullopt;
    TBoardInfo record = TBoardInfo::CreateFromReport(report);
    record.SetMacFromText(macText);
    record.SetIpOctets((*o)[0], (*o)[1], (*o)[2], (*o)[3]);
    record.SetNetmaskOctets((*m)[0], (*m)[1], (*m)[2], (*m)[3]);
    record.SetGatewayOctets((*g)[0], (*g)[1], (*g)[2], (*g)[3]);
    record.SetPort(port);
    // The record keeps the report's other bytes; its serialized form is cut to the save request's
    // length.
    return record.Serialize().left(TBoardInfo::SaveRequestSize);
}
