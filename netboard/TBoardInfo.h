#pragma once

#include "BoardProtocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>

// One Brisol board's settings in the byte order of its "IMIN" report and "SETT" save request:
// the fields below, concatenated, are the 49-byte wire layout from offset 0. A value-initialised
// record is all zero; CreateDefault gives the defaults a save request starts from.
class TBoardInfo
{
public:
    static constexpr int SerializedSize = 49; // "SETT" and the 45 bytes from Mac to TrailerBytes
    static constexpr int SaveRequestSize = 48; // the last trailer byte is never transmitted

    std::array<quint8, 4> Tag{};          // tag of the report the record was read from
    MacAddress Mac{};
    quint8 ProfileMode = 0;               // standard profile: 2
    std::array<quint8, 4> Ip{};           // first octet first
    std::array<quint8, 4> Netmask{};
    std::array<quint8, 4> Gateway{};
    std::array<quint8, 2> Port{};         // MSB first
    std::array<quint8, 4> ExtraAddress{};
    std::array<quint8, 2> ExtraWord{};
    std::array<quint8, 5> ProfileBytes{}; // standard profile: FE 08 00 01 02
    quint8 ExtraByte = 0;
    std::array<std::array<quint8, 2>, 3> ExtraWords{};
    quint8 ProfileFlag = 0;               // standard profile: 1
    std::array<quint8, 2> ExtraPair{};
    std::array<quint8, 3> TrailerBytes{};

    static TBoardInfo CreateDefault();
    static TBoardInfo CreateForSave(int port, const QString &macText);
    // Copies the first 49 bytes of a report field by field, Tag included; no defaults are
    // applied and bytes missing from a short report stay zero.
    static TBoardInfo CreateFromReport(QByteArrayView report);

    // Each value is reduced to its low 8 bits; there is no range check.
    void SetIpOctets(int o1, int o2, int o3, int o4);
    void SetNetmaskOctets(int o1, int o2, int o3, int o4);
    void SetGatewayOctets(int o1, int o2, int o3, int o4);
    // Port becomes the low 16 bits of p, MSB first.
    void SetPort(int p);
    void SetMacFromText(const QString &text);

    // "SETT" followed by every field from Mac to TrailerBytes: SerializedSize bytes.
    QByteArray Serialize() const;

    // True when ProfileMode, ProfileBytes and ProfileFlag of the record equal a default record's.
    static bool SameAsStandardProfile(const TBoardInfo &record);

    bool operator==(const TBoardInfo &) const = default;
};
