// Feeds many random and mutated datagrams to the report readers. Built with the address and
// undefined-behaviour sanitizers where the compiler has them, so a read outside a datagram
// fails the test; the properties below catch a reader that looks at the wrong bytes.
#include "BoardReports.h"
#include "SaveRequest.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Valid datagrams of each kind, the starting points of the mutations.
std::vector<QByteArray> Seeds()
{
    std::vector<QByteArray> seeds;
    seeds.push_back(*BuildSaveRequest(BoardFamily::Brisol, 9100, "02:1B:7E:20:00:01", "10.0.0.2",
                                      "255.0.0.0", "10.0.0.1", false));
    seeds.back().replace(0, 4, "IMIN");
    seeds.push_back(QByteArray("SETC") + QByteArray::fromHex("023CD4000001"));
    QByteArray kelvan = *BuildSaveRequest(BoardFamily::Kelvan, 9100, "02:3C:D4:00:00:01",
                                          "10.0.0.2", "255.0.0.0", "10.0.0.1", true);
    kelvan.replace(0, 11, "RX7300FOUND");
    seeds.push_back(kelvan);
    QByteArray wireless(205, '\0');
    wireless.replace(0, 13, "RX7300FOUNDv2");
    wireless[13] = 0x01;
    wireless.replace(14, 6, QByteArray::fromHex("021B7E300009"));
    wireless.replace(107, 4, "net1");
    wireless.replace(140, 4, "pass");
    seeds.push_back(wireless);
    return seeds;
}

QByteArray Mutate(std::mt19937 &rng, const std::vector<QByteArray> &seeds)
{
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QByteArray d;
    if (pick(8) == 0) {
        d.resize(pick(900));
        for (char &c : d)
            c = char(pick(256));
        return d;
    }
    d = seeds[pick(int(seeds.size()))];
    const int edits = 1 + pick(4);
    for (int e = 0; e < edits; ++e) {
        switch (pick(5)) {
        case 0: // flip a byte
            if (!d.isEmpty())
                d[pick(int(d.size()))] = char(pick(256));
            break;
        case 1: // cut
            d.truncate(pick(int(d.size()) + 1));
            break;
        case 2: // extend, sometimes past the receive limit
            d.append(QByteArray(pick(2) ? pick(64) : pick(9000), char(pick(256))));
            break;
        case 3: // zero a range
            if (!d.isEmpty()) {
                const int at = pick(int(d.size()));
                d.replace(at, std::min<int>(pick(16), int(d.size()) - at),
                          QByteArray(std::min<int>(pick(16), int(d.size()) - at), '\0'));
            }
            break;
        default: // splice the head of another seed
            d.replace(0, std::min<int>(14, int(d.size())), seeds[pick(int(seeds.size()))].left(14));
            break;
        }
    }
    return d;
}

QByteArray ZeroPadded(const QByteArray &d, int size)
{
    return d.size() >= size ? d : d + QByteArray(size - d.size(), '\0');
}

TEST(ReportRobustness, RandomAndMutatedDatagrams)
{
    const std::vector<QByteArray> seeds = Seeds();
    std::mt19937 rng(20240611u);
    int brisol = 0, kelvan = 0, wireless = 0;
    for (int i = 0; i < 200000; ++i) {
        const QByteArray d = Mutate(rng, seeds);
        // A copy of exactly the datagram's size, so a read past its end is a heap overflow.
        std::vector<char> exact(d.begin(), d.end());
        const QByteArrayView view(exact.data(), qsizetype(exact.size()));

        const auto b = ParseBrisolDatagram(view);
        const auto k = ParseKelvanReport(view);
        const auto w = ParseWirelessReport(view);
        const TBoardInfo record = TBoardInfo::CreateFromReport(view);
        brisol += b.has_value();
        kelvan += k.has_value();
        wireless += w.has_value();

        // Acceptance is exactly the documented rule.
        const QByteArray head = ZeroPadded(d.left(50), 50);
        MacAddress mac{};
        for (int m = 0; m < 6; ++m)
            mac[m] = quint8(head.at(4 + m));
        const bool brisolTag = head.startsWith("IMIN") || head.startsWith("SETC");
        ASSERT_EQ(b.has_value(), IsBrisolMac(mac) && brisolTag) << d.toHex().toStdString();
        ASSERT_EQ(k.has_value(), d.startsWith("RX7300FOU"));
        ASSERT_EQ(w.has_value(), d.startsWith("RX7300FOUNDv2") && d.size() > 13 && d[13] == 1);
        if (b && b->kind == BrisolDatagram::Kind::Report) {
            ASSERT_EQ(b->record, record);
        }

        // Bytes past the read limit never matter; a short datagram reads as zero-padded.
        ASSERT_EQ(b, ParseBrisolDatagram(ZeroPadded(d.left(50), 50)));
        ASSERT_EQ(k, ParseKelvanReport(ZeroPadded(d.left(34), 34)));
        ASSERT_EQ(w, ParseWirelessReport(ZeroPadded(d.left(799), 799)));
        if (w) {
            ASSERT_LE(w->ssid.size(), 33);
            ASSERT_LE(w->passPhrase.size(), 65);
        }
    }
    // The mutations reach every reader's accepting path.
    EXPECT_GT(brisol, 1000);
    EXPECT_GT(kelvan, 1000);
    EXPECT_GT(wireless, 1000);
}

} // namespace
