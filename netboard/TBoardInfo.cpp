/*
 * Converts one Brisol board record to and from its wire bytes. ForEachBodyField names the fields
 * after Tag once, in wire order, and both CreateFromReport and Serialize walk that one list, so
 * reading and writing always agree on the offsets. CreateDefault fills the standard profile,
 * CreateForSave adds a port and MAC to it, and the setters narrow plain ints through the
 * RecordFields helpers. SameAsStandardProfile compares a record with a fresh default.
 */
#include "TBoardInfo.h"

#include "RecordFields.h"

#include <algorithm>

namespace {

// Calls f with the bytes of every field after Tag, in wire order.
template <typename Record, typename F>
void ForEachBodyField(Record &r, F &&f)
{
    using RecordFields::Bytes;
    // This order is the wire order. Moving or adding a field shifts every later offset for reading
    // and writing alike, and the field sizes must still add up to SerializedSize minus the 4-byte
    // tag.
    f(Bytes(r.Mac));
    f(Bytes(r.ProfileMode));
    f(Bytes(r.Ip));
    f(Bytes(r.Netmask));
    f(Bytes(r.Gateway));
    f(Bytes(r.Port));
    f(Bytes(r.ExtraAddress));
    f(Bytes(r.ExtraWord));
    f(Bytes(r.ProfileBytes));
    f(Bytes(r.ExtraByte));
    for (auto &word : r.ExtraWords)
        f(Bytes(word));
    f(Bytes(r.ProfileFlag));
    f(Bytes(r.ExtraPair));
    f(Bytes(r.TrailerBytes));
}

} // namespace

TBoardInfo TBoardInfo::CreateDefault()
{
    TBoardInfo r;
    r.ProfileMode = 2;
    r.ProfileBytes = {0xFE, 0x08, 0x00, 0x01, 0x02};
    r.ProfileFlag = 1;
    return r;
}

TBoardInfo TBoardInfo::CreateForSave(int port, const QString &macText)
{
    TBoardInfo r = CreateDefault();
    r.SetPort(port);
    r.SetMacFromText(macText);
    return r;
}

TBoardInfo TBoardInfo::CreateFromReport(QByteArrayView report)
{
    // The buffer starts as 49 zero bytes, and at most 49 report bytes are copied into it. A longer
    // report is cut, and a 30-byte report leaves bytes 30 to 48 at zero.
    std::array<quint8, SerializedSize> bytes{};
    std::copy_n(reinterpret_cast<const quint8 *>(report.data()),
                std::min<qsizetype>(report.size(), SerializedSize), bytes.begin());

    TBoardInfo r;
    std::size_t offset = 0;
    // Each call copies one field's bytes and advances offset by its size. The fields after Tag add
    // up to the buffer's 49 bytes, so offset never runs past the end.
    auto take = [&](std::span<quint8> field) {
        std::copy_n(bytes.begin() + offset, field.size(), field.begin());
        offset += field.size();
    };
    // The Tag comes from the report itself, unlike Serialize, which always writes the save tag.
    take(r.Tag);
    ForEachBodyField(r, take);
    return r;
}

void TBoardInfo::SetIpOctets(int o1, int o2, int o3, int o4) { RecordFields::SetOctets(Ip, o1, o2, o3, o4); }
void TBoardInfo::SetNetmaskOctets(int o1, int o2, int o3, int o4) { RecordFields::SetOctets(Netmask, o1, o2, o3, o4); }
void TBoardInfo::SetGatewayOctets(int o1, int o2, int o3, int o4) { RecordFields::SetOctets(Gateway, o1, o2, o3, o4); }
void TBoardInfo::SetPort(int p) { RecordFields::SetPortMsbFirst(Port, p); }
void TBoardInfo::SetMacFromText(const QString &text) { Mac = MacFromText(text); }

QByteArray TBoardInfo::Serialize() const
{
    QByteArray out;
    out.reserve(SerializedSize);
    // Serialize writes the save tag, not the record's Tag, so a record read from an "IMIN" report
    // is written out as a "SETT" request.
    out.append(BoardProtocol::BrisolSaveTag);
    ForEachBodyField(*this, [&](std::span<const quint8> field) {
        out.append(reinterpret_cast<const char *>(field.data()), qsizetype(field.size()));
    });
    Q_ASSERT(out.size() == SerializedSize);
    return out;
}

bool TBoardInfo::SameAsStandardProfile(const TBoardInfo &record)
{
    const TBoardInfo d = CreateDefault();
    return record.ProfileBytes == d.ProfileBytes && record.ProfileFlag == d.ProfileFlag
        && record.ProfileMode == d.ProfileMode;
}
