#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

// Constants and text forms of the UDP protocol spoken with the printers' network boards.
// Two board families exist (Brisol and Kelvan); the wireless board uses the Kelvan save
// request and a second-version discovery exchange of its own.

using MacAddress = std::array<quint8, 6>;

enum class BoardFamily { Brisol, Kelvan };

namespace BoardProtocol {

constexpr quint16 LocalPort = 5001;      // every local binding
constexpr quint16 RemotePort = 1460;     // every request
constexpr int MaxDatagramSize = 8192;    // receive buffer per datagram
inline constexpr char BroadcastAddress[] = "255.255.255.255";

// Discovery requests are the bare tag bytes.
inline constexpr char BrisolDiscovery[] = "FIND";
inline constexpr char KelvanDiscovery[] = "RX7300FIND";
inline constexpr char WirelessDiscovery[] = "RX7300FINDv2";

inline constexpr char BrisolReportTag[] = "IMIN";
inline constexpr char BrisolConfirmationTag[] = "SETC";
inline constexpr char BrisolSaveTag[] = "SETT";
inline constexpr char KelvanReportTag[] = "RX7300FOU";   // only these 9 bytes are checked
inline constexpr char WirelessReportTag[] = "RX7300FOUNDv2";
inline constexpr char KelvanSaveTag[] = "RX7300SAVE";

// How many bytes of a datagram each reader looks at; the rest is ignored.
constexpr int BrisolReadLimit = 50;
constexpr int KelvanReadLimit = 34;
constexpr int WirelessReadLimit = 799;

// The discovery request of a family; the wireless board has its own.
QByteArray DiscoveryRequest(BoardFamily family);
QByteArray WirelessDiscoveryRequest();

} // namespace BoardProtocol

// "02:3C:D4:0A:1B:FF": each byte as two upper-case hexadecimal digits, joined by ":".
QString MacText(const MacAddress &mac);

// Unpadded decimal octets joined by ".", in the order given.
QString DottedText(quint8 o1, quint8 o2, quint8 o3, quint8 o4);

// Reads the six bytes of a MAC text from fixed positions: byte i from the two characters at
// 0-based positions 3i and 3i+1; the separators are not looked at. A pair that is not two
// hexadecimal digits (or lies past the end of the text) gives 0.
MacAddress MacFromText(const QString &text);
