#include "TKelvanBoardInfo.h"

#include "RecordFields.h"

// Builds the Kelvan save request. It starts from a record whose port defaults to 9100, then writes
// the 10-byte tag, the fields in a fixed order and a closing zero byte.
TKelvanBoardInfo TKelvanBoardInfo::CreateDefault()
{
    TKelvanBoardInfo r;
    // 0x238C is 9100, stored MSB first.
    r.Port = {0x23, 0x8C};
    return r;
}

TKelvanBoardInfo TKelvanBoardInfo::CreateForSave(int port, const QString &macText)
{
    TKelvanBoardInfo r = CreateDefault();
    r.SetPort(port);
    r.SetMacFromText(macText);
    return r;
}

void TKelvanBoardInfo::SetIpOctets(int o1, int o2, int o3, int o4) { RecordFields::SetOctets(Ip, o1, o2, o3, o4); }
void TKelvanBoardInfo::SetNetmaskOctets(int o1, int o2, int o3, int o4) { RecordFields::SetOctets(Netmask, o1, o2, o3, o4); }
void TKelvanBoardInfo::SetGatewayOctets(int o1, int o2, int o3, int o4) { RecordFields::SetOctets(Gateway, o1, o2, o3, o4); }
void TKelvanBoardInfo::SetPort(int p) { RecordFields::SetPortMsbFirst(Port, p); }
void TKelvanBoardInfo::SetMacFromText(const QString &text) { Mac = MacFromText(text); }

QByteArray TKelvanBoardInfo::Serialize()
{
    // Serialize overwrites this field on the record itself, which is why it is not const. A record
    // compared after a call equals its earlier self only if FlagWord was already 0F 00.
    FlagWord = {0x0F, 0x00};
    QByteArray out;
    out.reserve(SerializedSize);
    out.append(BoardProtocol::KelvanSaveTag);
    auto put = [&](std::span<const quint8> field) {
        out.append(reinterpret_cast<const char *>(field.data()), qsizetype(field.size()));
    };
    using RecordFields::Bytes;
    put(Bytes(Mac));
    put(Bytes(FlagWord));
    put(Bytes(Ip));
    put(Bytes(Netmask));
    put(Bytes(Gateway));
    put(Bytes(Port));
    put(Bytes(Dhcp));
    // 10 tag bytes plus 23 field bytes make 33. This zero byte brings the request to
    // SerializedSize, 34.
    out.append('\0');
    Q_ASSERT(out.size() == SerializedSize);
    return out;
}
