/*
 * Turns datagrams from the boards into report values. Each reader copies a fixed-size prefix into
 * a zero-padded array and checks its tag; the Brisol reader checks the MAC prefix before the tag.
 * It then reads every field from a fixed offset through the span helpers, so a short datagram
 * gives zero bytes instead of a read past its end. Only the Brisol reader also keeps the bytes as
 * a TBoardInfo record.
 */
#include "BoardReports.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

namespace {

// The first N bytes of a datagram, zero-padded when it is shorter.
template <std::size_t N>
std::array<quint8, N> Padded(QByteArrayView datagram)
{
    // Value-initialised, so the tail stays zero: a 20-byte datagram in Padded<34> leaves bytes
    // 20-33 at 0.
    std::array<quint8, N> bytes{};
    std::copy_n(reinterpret_cast<const quint8 *>(datagram.data()),
                std::min<qsizetype>(datagram.size(), qsizetype(N)), bytes.begin());
    return bytes;
}

// The helpers below index a span whose size the callers fix at compile time; subspan keeps
// every field inside it.
using Bytes = std::span<const quint8>;

bool HasTag(Bytes bytes, const char *tag)
{
    // strlen leaves out the terminator, so only the tag's own characters are compared and whatever
    // follows them is ignored. A datagram that starts with "RX7300FOUNDv2" therefore also matches
    // the 9-byte Kelvan tag.
    const std::size_t length = std::strlen(tag);
    return length <= bytes.size() && std::memcmp(bytes.data(), tag, length) == 0;
}

MacAddress MacAt(Bytes b, std::size_t offset)
{
    const Bytes field = b.subspan(offset, 6);
    MacAddress mac{};
    std::copy(field.begin(), field.end(), mac.begin());
    return mac;
}

QString DottedAt(Bytes b, std::size_t offset)
{
    const Bytes f = b.subspan(offset, 4);
    return DottedText(f[0], f[1], f[2], f[3]);
}

QString ReversedDottedAt(Bytes b, std::size_t offset)
{
    const Bytes f = b.subspan(offset, 4);
    return DottedText(f[3], f[2], f[1], f[0]);
}

// Single-byte characters up to the first 00 byte, or the whole field.
QString TextField(Bytes b, std::size_t offset, std::size_t width)
{
    const Bytes field = b.subspan(offset, width);
    const auto end = std::find(field.begin(), field.end(), quint8(0));
    return QString::fromLatin1(reinterpret_cast<const char *>(field.data()), end - field.begin());
}

void SetMac(BoardReport &report, const MacAddress &mac)
{
    report.mac = mac;
    report.macText = MacText(mac);
}

} // namespace

bool IsBrisolMac(const MacAddress &mac)
{
    // 02:1B:7E:1F:.. is rejected and 02:1B:7E:20:.. accepted; for 02:3C:D4 the fourth byte is not
    // checked.
    if (mac[0] == 0x02 && mac[1] == 0x1B && mac[2] == 0x7E)
        return mac[3] >= 0x20;
    return mac[0] == 0x02 && mac[1] == 0x3C && mac[2] == 0xD4;
}

std::optional<BrisolDatagram> ParseBrisolDatagram(QByteArrayView datagram)
{
    // The record below is built from this view of at most 50 bytes, not from the padded copy.
    const QByteArrayView read = datagram.first(std::min<qsizetype>(datagram.size(), BoardProtocol::BrisolReadLimit));
    const auto b = Padded<TBoardInfo::SerializedSize>(read);
    const MacAddress mac = MacAt(b, 4);
    // A datagram from a MAC outside the filter is dropped even when its tag is "IMIN" or "SETC".
    if (!IsBrisolMac(mac))
        return std::nullopt;

    BrisolDatagram result;
    SetMac(result.report, mac);
    if (HasTag(b, BoardProtocol::BrisolReportTag)) {
        result.kind = BrisolDatagram::Kind::Report;
        // Most significant byte first: bytes 13 88 give port 5000. DHCP is not read here and stays
        // false.
        result.report.port = quint16((b[23] << 8) | b[24]);
        result.report.netmaskText = DottedAt(b, 15);
        result.report.gatewayText = DottedAt(b, 19);
        result.record = TBoardInfo::CreateFromReport(read);
        return result;
    }
    if (HasTag(b, BoardProtocol::BrisolConfirmationTag)) {
        result.kind = BrisolDatagram::Kind::Confirmation;
        return result;
    }
    return std::nullopt;
}

std::optional<BoardReport> ParseKelvanReport(QByteArrayView datagram)
{
    const auto b = Padded<BoardProtocol::KelvanReadLimit>(datagram);
    if (!HasTag(b, BoardProtocol::KelvanReportTag))
        return std::nullopt;

    BoardReport report;
    SetMac(report, MacAt(b, 11));
    report.netmaskText = DottedAt(b, 23);
    report.gatewayText = DottedAt(b, 27);
    // Least significant byte first, unlike the Brisol and wireless readers: bytes 88 13 give 5000.
    report.port = quint16(b[31] + 256 * b[32]);
    report.dhcp = b[33] != 0;
    return report;
}

std::optional<WirelessReport> ParseWirelessReport(QByteArrayView datagram)
{
    // Only bytes 0-204 carry anything; the rest of the read limit is never looked at.
    constexpr std::size_t Interpreted = 205;
    static_assert(Interpreted <= BoardProtocol::WirelessReadLimit);
    const auto b = Padded<Interpreted>(datagram);
    // Byte 13, right after the 13-character tag, is the version; only 01 is accepted.
    if (!HasTag(b, BoardProtocol::WirelessReportTag) || b[13] != 0x01)
        return std::nullopt;

    WirelessReport report;
    SetMac(report, MacAt(b, 14));
    report.netmaskText = ReversedDottedAt(b, 24);
    report.gatewayText = ReversedDottedAt(b, 28);
    report.port = quint16((b[32] << 8) | b[33]);
    report.dhcp = b[34] == 1;
    report.channel = b[104];
    report.accessMode = b[105];
    report.security = b[106];
    // The SSID (bytes 107-139) and the pass phrase (bytes 140-204) end exactly at byte 204, the
    // last byte of Interpreted.
    report.ssid = TextField(b, 107, 33);
    report.passPhrase = TextField(b, 140, 65);
    return report;
}
