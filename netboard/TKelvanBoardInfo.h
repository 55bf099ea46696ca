#pragma once

#include "BoardProtocol.h"

#include <QByteArray>
#include <QString>

#include <array>

// One Kelvan (wired or wireless) board's settings in the byte order of the "RX7300SAVE" save
// request: the fields below are the 23 bytes that follow the 10-byte tag. A value-initialised
// record is all zero; CreateDefault gives the defaults a save request starts from.
class TKelvanBoardInfo
{
public:
    static constexpr int SerializedSize = 34; // 33 bytes written, the last byte stays 00

    MacAddress Mac{};
    std::array<quint8, 2> FlagWord{};     // set to 0F 00 whenever the record is written out
    std::array<quint8, 4> Ip{};           // first octet first
    std::array<quint8, 4> Netmask{};
    std::array<quint8, 4> Gateway{};
    std::array<quint8, 2> Port{};         // MSB first; default 23 8C (9100)
    quint8 Dhcp = 0;                      // 1 = address by DHCP, 0 = static address

    static TKelvanBoardInfo CreateDefault();
    static TKelvanBoardInfo CreateForSave(int port, const QString &macText);

    // Each value is reduced to its low 8 bits; there is no range check.
    void SetIpOctets(int o1, int o2, int o3, int o4);
    void SetNetmaskOctets(int o1, int o2, int o3, int o4);
    void SetGatewayOctets(int o1, int o2, int o3, int o4);
    // Port becomes the low 16 bits of p, MSB first.
    void SetPort(int p);
    void SetMacFromText(const QString &text);

    // "RX7300SAVE", Mac, FlagWord (set to 0F 00 first), Ip, Netmask, Gateway, Port, Dhcp and
    // one 00 byte: SerializedSize bytes.
    QByteArray Serialize();

    bool operator==(const TKelvanBoardInfo &) const = default;
};
