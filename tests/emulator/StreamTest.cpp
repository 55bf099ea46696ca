/*
 * Parser robustness tests: a full utility session is fed whole, byte by byte and in random splits,
 * and every run must give the same replies, page count and glyph count. Further tests feed long
 * raster data in pieces, unknown commands and random bytes, then check that the printer still
 * answers queries.
 */
#include "PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace vprinter;
using namespace vprinter::test;

namespace {

// A session as the utility sends it: queries, settings, formatted text, cuts.
QByteArray session()
{
    return hx("1D F9 54 00 1D F9 43 00 1D F9 41 00 1D 49 43 1D F9 2B 33 1C 53 03 07")
         + hx("1B 74 08 1B 48 1B 21 30 1B 45 1B 2D 01") + "Caf\xC3\xA9 first line\n" + "second\n"
         + hx("1B 46 1B 57 00 1B 35 1B 2D 00 1B 21 05 00 1B 21 04 00 1D F9 54 FF")
         + hx("1D F9 57 01 04 06 04 03") + "homepwd" + hx("1B 28 41 05 00 61 64 02 01 01")
         + hx("1D 76 30 00 02 00 03 00 FF FF FF FF FF FF") + "after image\n"
         + hx("1D 56 01 1D F9 53 00 10 04 01 1D F9 43 01 1D F9 4C 00");
}

struct Outcome
{
    QByteArray replies;
    size_t pages = 0;
    size_t glyphs = 0;
};

// Cuts are ascending offsets into the stream; each receive gets the bytes from the previous cut up
// to the next, the rest goes in last, and all replies are joined in order.
Outcome runSplit(const QByteArray &stream, const std::vector<int> &cuts)
{
    PrinterWithPages p;
    Outcome o;
    int from = 0;
    for (int cut : cuts) {
        o.replies += p.printer->receive(stream.mid(from, cut - from));
        from = cut;
    }
    o.replies += p.printer->receive(stream.mid(from));
    o.pages = p.pages.size();
    for (const Page &page : p.pages)
        for (const PrintedLine &line : page.lines)
            o.glyphs += line.glyphs.size();
    return o;
}

} // namespace

TEST(Stream, CommandsSplitAcrossReadsGiveTheSameResult)
{
    const QByteArray stream = session();
    const Outcome whole = runSplit(stream, {});
    ASSERT_EQ(whole.pages, 1u);
    // é is two bytes in the literal but prints as one glyph, hence the minus one; the wireless
    // texts and image data print no glyphs.
    EXPECT_EQ(whole.glyphs, QByteArray("Café first line" "second" "after image").size() - 1);
    // 06 for the temporary set, 00 for the command set, N for kanji, then the 12-byte product
    // code: 15 bytes.
    EXPECT_TRUE(whole.replies.startsWith(QByteArray("\x06\x00N\x5FRX-7300 TH\x00", 15)));

    std::vector<int> everyByte;
    for (int i = 1; i < stream.size(); ++i)
        everyByte.push_back(i);
    const Outcome byteByByte = runSplit(stream, everyByte);
    EXPECT_EQ(hexOf(byteByByte.replies), hexOf(whole.replies));
    EXPECT_EQ(byteByByte.pages, whole.pages);
    EXPECT_EQ(byteByByte.glyphs, whole.glyphs);

    // A fixed seed makes the splits the same on every run; each position becomes a cut with
    // probability one in five.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> cuts;
        for (int i = 1; i < stream.size(); ++i)
            if (random() % 5 == 0)
                cuts.push_back(i);
        const Outcome split = runSplit(stream, cuts);
        // ASSERT stops at the first failing round and names it.
        ASSERT_EQ(hexOf(split.replies), hexOf(whole.replies)) << "round " << round;
        ASSERT_EQ(split.glyphs, whole.glyphs) << "round " << round;
    }
}

TEST(Stream, LongImageDataIsSkippedWithoutBeingBuffered)
{
    // 2000 x 1000 bytes of raster data, fed in small pieces, then a query.
    VirtualPrinter printer;
    // Width D0 07 is 2000 and height E8 03 is 1000, so 2,000,000 data bytes follow; the 200 chunks
    // of 10000 supply exactly that, so the next query must be parsed as a command.
    printer.receive(hx("1D 76 30 00 D0 07 E8 03"));
    // Filling with 1D makes data taken for commands produce unwanted effects instead of passing
    // unnoticed.
    const QByteArray chunk(10000, '\x1D');
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(printer.receive(chunk).isEmpty());
    EXPECT_EQ(printer.receive(hx("1D F9 43 00")), hx("00"));
}

TEST(Stream, UnknownBytesAreReportedAndSkipped)
{
    VirtualPrinter printer;
    QStringList notes;
    printer.setDiagnosticSink([&notes](const QString &text) { notes << text; });
    // Each unknown command is reported once and skipped without losing the query that follows.
    EXPECT_EQ(printer.receive(hx("1B 99 1D F9 99 07 1D F9 43 00")), hx("00"));
    EXPECT_EQ(notes, QStringList({QStringLiteral("unknown command 1B 99, skipped"),
                                  QStringLiteral("unknown command 1D F9 99, skipped"),
                                  QStringLiteral("unknown command 07, skipped")}));
}

TEST(Stream, RandomBytesNeverCrashTheParser)
{
    // Fixed seed: bytes biased towards command introducers and their parameters.
    std::mt19937 random(20240611);
    static const uint8_t interesting[] = {0x1B, 0x1C, 0x1D, 0x10, 0x04, 0x0A, 0x00, 0xF9, 0xF8, 0xFA,
                                          0x21, 0x28, 0x43, 0x4C, 0x53, 0x54, 0x56, 0x57, 0x6B, 0x76,
                                          0x71, 0x26, 0x2A, 0x30, 0xFF, 0x41};
    for (int model = 0; model < 2; ++model) {
        // Both models are exercised, with a slice height of 600.
        PrinterWithPages p(VirtualPrinter::Options{model ? PrinterModel::RX7100 : PrinterModel::RX7300, {}, 600});
        p.printer->setDiagnosticSink([](const QString &) {});
        for (int round = 0; round < 3000; ++round) {
            QByteArray chunk(int(random() % 300) + 1, Qt::Uninitialized);
            for (char &c : chunk)
                c = char(random() % 3 == 0 ? interesting[random() % std::size(interesting)] : random() % 256);
            p.printer->receive(chunk);
            // A power cycle every 500 rounds, starting with round 0, exercises power handling
            // mid-stream.
            if (round % 500 == 0) {
                p.printer->control(QStringLiteral("power off"));
                p.printer->control(QStringLiteral("power on"));
            }
            // Pages are discarded once more than 64 accumulate, so memory stays bounded over 3000
            // rounds.
            if (p.pages.size() > 64)
                p.pages.clear();
        }
        // Still a working printer afterwards (a power cycle clears any half command).
        p.printer->setPowered(false);
        p.printer->setPowered(true);
        // Resets the print modes and leaves any temporary set before the status query, which must
        // still return four bytes.
        p.printer->receive(hx("1B 40 1D F9 54 FF"));
        EXPECT_EQ(p.printer->receive(hx("1D F9 53 00")).size(), 4);
        // Render a few of the pages random bytes produced.
        for (size_t i = 0; i < std::min<size_t>(p.pages.size(), 4); ++i)
            EXPECT_FALSE(p.image(i).isNull());
    }
}
