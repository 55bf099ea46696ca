// libFuzzer target for the three readers of board datagrams. Besides the sanitizers' checks
// it stops on any datagram a reader accepts against its rules, or reads differently from the
// same datagram cut to the reader's limit or padded with zero bytes.
#include "BoardReports.h"
#include "TBoardInfo.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray Padded(QByteArrayView d, qsizetype limit)
{
    QByteArray out = d.first(std::min(d.size(), limit)).toByteArray();
    if (out.size() < limit)
        out.append(QByteArray(limit - out.size(), '\0'));
    return out;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView d(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto brisol = ParseBrisolDatagram(d);
    const auto kelvan = ParseKelvanReport(d);
    const auto wireless = ParseWirelessReport(d);
    const TBoardInfo record = TBoardInfo::CreateFromReport(d);

    if (brisol) {
        Check(IsBrisolMac(brisol->report.mac));
        Check(size >= 4 && (std::memcmp(data, "IMIN", 4) == 0 || std::memcmp(data, "SETC", 4) == 0));
        if (brisol->kind == BrisolDatagram::Kind::Report)
            Check(brisol->record == record);
    }
    Check(kelvan.has_value() == (size >= 9 && std::memcmp(data, "RX7300FOU", 9) == 0));
    Check(wireless.has_value()
          == (size >= 14 && std::memcmp(data, "RX7300FOUNDv2", 13) == 0 && data[13] == 1));
    if (wireless)
        Check(wireless->ssid.size() <= 33 && wireless->passPhrase.size() <= 65);

    Check(brisol == ParseBrisolDatagram(Padded(d, 50)));
    Check(kelvan == ParseKelvanReport(Padded(d, 34)));
    Check(wireless == ParseWirelessReport(Padded(d, 799)));
    return 0;
}
