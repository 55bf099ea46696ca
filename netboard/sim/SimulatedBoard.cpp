/*
 * Emulates one board of the Brisol, Kelvan or wireless kind. answer matches a request against the
 * kind's discovery datagram or a save tag. A discovery gets a report built by report and altered
 * by misbehave, and a save addressed to the board's MAC updates its settings. A Brisol board also
 * keeps a full TBoardInfo record, so every byte of a taken save shows up in later reports. The
 * Kelvan and wireless reports are rebuilt from m_settings each time.
 */
#include "SimulatedBoard.h"

#include <algorithm>
#include <cstring>

namespace {

bool Is(QByteArrayView request, const char *tag)
{
    // Equality is exact, so a discovery datagram with extra bytes gets no answer.
    return request == QByteArrayView(tag);
}

bool StartsWith(QByteArrayView request, const char *tag)
{
    return request.startsWith(QByteArrayView(tag));
}

// Put does no bounds check. Callers write at fixed offsets inside reports of a fixed size.
void Put(QByteArray &d, int offset, const quint8 *bytes, int count)
{
    std::memcpy(d.data() + offset, bytes, std::size_t(count));
}

// This overload passes the array's own size, so the byte count can never differ from the field
// length.
template <std::size_t N>
void Put(QByteArray &d, int offset, const std::array<quint8, N> &bytes)
{
    Put(d, offset, bytes.data(), int(N));
}

std::array<quint8, 4> Reversed(std::array<quint8, 4> octets)
{
    std::reverse(octets.begin(), octets.end());
    return octets;
}

// Take reads N bytes from offset without a check, so callers test the request's size first.
template <std::size_t N>
std::array<quint8, N> Take(QByteArrayView d, int offset)
{
    std::array<quint8, N> out{};
    std::memcpy(out.data(), d.data() + offset, N);
    return out;
}

} // namespace

SimulatedBoard::SimulatedBoard(Kind kind, const Settings &settings)
    : SimulatedBoard(kind, settings, Misbehaviour())
{
}

SimulatedBoard::SimulatedBoard(Kind kind, const Settings &settings, const Misbehaviour &misbehaviour)
    : m_kind(kind)
    , m_settings(settings)
    , m_misbehaviour(misbehaviour)
    , m_brisol(TBoardInfo::CreateDefault())
{
    // The record is tagged as a report. Serialize still writes the save tag, which report
    // replaces.
    m_brisol.Tag = {'I', 'M', 'I', 'N'};
    m_brisol.Mac = settings.mac;
    m_brisol.Ip = settings.ip;
    m_brisol.Netmask = settings.netmask;
    m_brisol.Gateway = settings.gateway;
    m_brisol.SetPort(settings.port);
}

QByteArray SimulatedBoard::report() const
{
    const Settings &s = m_settings;
    switch (m_kind) {
    case Kind::Brisol: {
        QByteArray d = m_brisol.Serialize();
        // The serialized record is 49 bytes, and swapping its first four bytes turns the save tag
        // into the report tag.
        d.replace(0, 4, BoardProtocol::BrisolReportTag);
        return d;
    }
    case Kind::Kelvan: {
        QByteArray d(34, '\0');
        // "RX7300FOUND" takes bytes 0 to 10, the MAC bytes 11 to 16, byte 17 holds 0F, byte 18
        // stays 00 and the IP starts at 19.
        d.replace(0, 11, "RX7300FOUND");
        Put(d, 11, s.mac);
        d[17] = 0x0F;
        Put(d, 19, s.ip);
        Put(d, 23, s.netmask);
        Put(d, 27, s.gateway);
        // This report puts the port LSB first, so 9100 is sent as 8C 23. The Kelvan save request
        // reads it MSB first.
        d[31] = char(s.port & 0xFF); // least significant byte first
        d[32] = char(s.port >> 8);
        d[33] = s.dhcp ? 1 : 0;
        return d;
    }
    case Kind::Wireless: {
        QByteArray d(205, '\0');
        d.replace(0, 13, BoardProtocol::WirelessReportTag);
        // The version byte comes from Misbehaviour, so a test can send a report with any version.
        d[13] = char(m_misbehaviour.version);
        Put(d, 14, s.mac);
        Put(d, 20, Reversed(s.ip));
        Put(d, 24, Reversed(s.netmask)); // last octet first
        Put(d, 28, Reversed(s.gateway));
        d[32] = char(s.port >> 8);
        d[33] = char(s.port & 0xFF);
        d[34] = s.dhcp ? 1 : 0;
        d[104] = char(s.channel);
        d[105] = char(s.accessMode);
        d[106] = char(s.security);
        // The SSID takes at most 33 bytes at 107 to 139, and the pass phrase at most 65 bytes at
        // 140 to 204, which ends exactly at the 205-byte size. Shorter texts leave zero bytes
        // after them.
        const QByteArray ssid = s.ssid.left(33), pass = s.passPhrase.left(65);
        d.replace(107, ssid.size(), ssid);
        d.replace(140, pass.size(), pass);
        return d;
    }
    }
    return {};
}

QList<QByteArray> SimulatedBoard::misbehave(const QByteArray &report) const
{
    QByteArray d = report;
    // A negative truncateTo leaves the report uncut. Padding uses A5 bytes, not zeros, and a
    // repeat below 1 still sends one copy.
    if (m_misbehaviour.truncateTo >= 0)
        d.truncate(m_misbehaviour.truncateTo);
    if (d.size() < m_misbehaviour.padTo)
        d.append(QByteArray(m_misbehaviour.padTo - d.size(), '\xA5'));
    QList<QByteArray> out;
    for (int i = 0; i < std::max(1, m_misbehaviour.repeat); ++i)
        out.append(d);
    return out;
}

bool SimulatedBoard::takeBrisolSave(QByteArrayView request)
{
    // A save is taken only if the request is at least 48 bytes long and bytes 4 to 9 equal this
    // board's MAC.
    if (request.size() < TBoardInfo::SaveRequestSize || Take<6>(request, 4) != m_settings.mac)
        return false;
    // Everything after the MAC becomes the board's record; the tag and MAC stay.
    QByteArray bytes = request.first(TBoardInfo::SaveRequestSize).toByteArray();
    bytes.replace(0, 4, BoardProtocol::BrisolReportTag);
    bytes.append('\0');
    m_brisol = TBoardInfo::CreateFromReport(bytes);
    m_settings.ip = m_brisol.Ip;
    m_settings.netmask = m_brisol.Netmask;
    m_settings.gateway = m_brisol.Gateway;
    // The port is read MSB first, so the bytes 23 8C give 9100.
    m_settings.port = quint16((m_brisol.Port[0] << 8) | m_brisol.Port[1]);
    return true;
}

bool SimulatedBoard::takeKelvanSave(QByteArrayView request)
{
    // The Kelvan request has a 10-byte tag, the MAC at 10 to 15, an unchecked flag word at 16 and
    // 17, the IP at 18, the netmask at 22, the gateway at 26, the port at 30 and 31 MSB first, and
    // DHCP at 32, so 33 bytes are needed.
    if (request.size() < 33 || Take<6>(request, 10) != m_settings.mac)
        return false;
    m_settings.ip = Take<4>(request, 18);
    m_settings.netmask = Take<4>(request, 22);
    m_settings.gateway = Take<4>(request, 26);
    const auto port = Take<2>(request, 30);
    m_settings.port = quint16((port[0] << 8) | port[1]);
    // Only the value 1 selects DHCP. Any other byte means a static address.
    m_settings.dhcp = request.at(32) == 1;
    return true;
}

QList<QByteArray> SimulatedBoard::answer(QByteArrayView request)
{
    switch (m_kind) {
    case Kind::Brisol:
        // A Brisol save that is taken is confirmed with the confirmation tag followed by the
        // board's MAC. Ignored saves and saves for another MAC get no reply.
        if (Is(request, BoardProtocol::BrisolDiscovery))
            return misbehave(report());
        if (StartsWith(request, BoardProtocol::BrisolSaveTag) && !m_misbehaviour.ignoreSaves
            && takeBrisolSave(request)) {
            ++m_savesTaken;
            QByteArray confirmation(BoardProtocol::BrisolConfirmationTag);
            confirmation.append(reinterpret_cast<const char *>(m_settings.mac.data()), 6);
            return {confirmation};
        }
        return {};
    case Kind::Kelvan:
    case Kind::Wireless:
        // Kelvan and wireless boards share the save tag, so a save carrying a wireless board's MAC
        // is taken by it too.
        if (Is(request, m_kind == Kind::Kelvan ? BoardProtocol::KelvanDiscovery
                                               : BoardProtocol::WirelessDiscovery))
            return misbehave(report());
        if (StartsWith(request, BoardProtocol::KelvanSaveTag) && !m_misbehaviour.ignoreSaves
            && takeKelvanSave(request))
            ++m_savesTaken;
        // A Kelvan or wireless save is never answered. A test sees it only through the board's
        // settings and save count.
        return {};
    }
    return {};
}
