#pragma once

#include "BoardProtocol.h"
#include "TBoardInfo.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

// Readers of the datagrams the boards send back. Each reader looks at no more than its read
// limit, reads a datagram shorter than its layout as if it were padded with zero bytes, and
// returns nothing for a datagram it does not accept. The board's IP is never taken from the
// payload: it is the peer address of the datagram.

// The common fields the dialogs show for a board.
struct BoardReport
{
    MacAddress mac{};
    QString macText;
    quint16 port = 0;
    QString netmaskText;
    QString gatewayText;
    bool dhcp = false; // Kelvan and wireless boards only

    bool operator==(const BoardReport &) const = default;
};

// A Brisol datagram that passed the MAC prefix filter: a board report ("IMIN") or a save
// confirmation ("SETC"). A confirmation carries only mac and macText.
struct BrisolDatagram
{
    enum class Kind { Report, Confirmation };
    Kind kind = Kind::Report;
    BoardReport report;
    TBoardInfo record; // the report read as a board record (Report only)

    bool operator==(const BrisolDatagram &) const = default;
};

struct WirelessReport : BoardReport
{
    quint8 channel = 0;    // 1-11
    quint8 accessMode = 0; // 0 access point, 1 ad-hoc
    quint8 security = 0;   // 0 none, 1 WEP64, 2 WEP128, 3 WPA, 4 WPA2
    QString ssid;          // single-byte characters up to the first 00 byte
    QString passPhrase;

    bool operator==(const WirelessReport &) const = default;
};

// The MAC must begin 02-1B-7E with a fourth byte of at least 0x20, or 02-3C-D4.
bool IsBrisolMac(const MacAddress &mac);

// Applies the MAC prefix filter before the tag; "IMIN" is a report, "SETC" a confirmation,
// every other datagram is ignored. At most 50 bytes are read.
std::optional<BrisolDatagram> ParseBrisolDatagram(QByteArrayView datagram);

// Accepts a datagram whose first 9 bytes are "RX7300FOU"; at most 34 bytes are read.
// The port is least significant byte first, DHCP is on for any non-zero byte.
std::optional<BoardReport> ParseKelvanReport(QByteArrayView datagram);

// Accepts "RX7300FOUNDv2" with version byte 01. Netmask and gateway are stored last octet
// first, DHCP is on only for the value 1. Rejecting a MAC that is already listed is the
// caller's business.
std::optional<WirelessReport> ParseWirelessReport(QByteArrayView datagram);
