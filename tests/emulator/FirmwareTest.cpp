// The printer's side of the firmware transfer, frame by frame: what it refuses (names, room,
// file count, sequence, unknown boot file, damaged blocks), that nothing becomes active
// before end of transmission or after a refusal, and a damaged flash store at start-up.
#include "PrinterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace vprinter;
using vprinter::test::hexOf;

namespace {

QByteArray le32(quint32 v)
{
    // Little-endian order, for example 0x01020304 becomes 04 03 02 01.
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray le16(quint16 v)
{
    return QByteArray(1, char(v & 0xFF)) + char(v >> 8);
}

QByteArray announce(quint32 total) { return QByteArray("\x1D\xF8\x49", 3) + le32(total); }
// The name length is a single byte, so names must stay under 256 bytes; the 201-byte name below
// fits.
QByteArray open(quint32 size, const QByteArray &name) { return QByteArray("\x1D\xF8\x4F", 3) + le32(size) + char(name.size()) + name; }
QByteArray mount(const QByteArray &name) { return QByteArray("\x1D\xF8\x4D", 3) + char(name.size()) + name; }
QByteArray eot() { return QByteArray("\x1D\xF8\x45", 3); }
QByteArray block(quint16 sequence, const QByteArray &data, bool damage = false)
{
    // The CRC-32 covers the data bytes only, not the header.
    quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    // Flipping the lowest bit is enough to make the CRC disagree with the data.
    if (damage)
        crc ^= 1;
    return QByteArray("\x1D\xF8\x44", 3) + le16(sequence) + le16(quint16(data.size())) + data + le32(crc);
}

const QByteArray ack("\x06\x00\x00\x00", 4);
// Answers are four bytes: a code, a two-byte block number and a reason. Refusals outside a block
// carry block number 00 00.
QByteArray refused(quint8 reason) { return QByteArray("\x15\x00\x00", 3) + char(reason); }

} // namespace

TEST(FirmwareReceiver, RefusesWhatTheFlashMustNotTake)
{
    struct Case
    {
        const char *what;
        QByteArray frame;
        QByteArray answer;
    };
    const QByteArray longName(201, 'a');
    const Case cases[] = {
        {"parent level", open(1, "../x"), refused(0x01)},
        {"absolute", open(1, "/x"), refused(0x01)},
        {"backslash", open(1, "a\\b"), refused(0x01)},
        {"drive letter", open(1, "C:x"), refused(0x01)},
        {"empty level", open(1, "a//b"), refused(0x01)},
        {"control byte", open(1, QByteArray("a\x01", 2)), refused(0x01)},
        {"name too long", open(1, longName), refused(0x01)},
        {"over the flash", open(16 * 1024 * 1024 + 1, "big.bin"), refused(0x02)},
        {"block without a file", block(0, "abc"), QByteArray("\x15\x00\x00\x04", 4)},
        {"mount of an unknown file", mount("flash/tmp/none.elf"), refused(0x05)},
    };
    for (const Case &c : cases) {
        VirtualPrinter printer;
        // Each case runs on a fresh printer after an announce, so refusals cannot build on one
        // another.
        ASSERT_EQ(printer.receive(announce(100)), ack) << c.what;
        EXPECT_EQ(hexOf(printer.receive(c.frame)), hexOf(c.answer)) << c.what;
        // A refusal fails the whole transfer: end of transmission installs nothing.
        EXPECT_EQ(hexOf(printer.receive(eot())), hexOf(refused(0x08))) << c.what;
        EXPECT_TRUE(printer.flashStore().files.isEmpty()) << c.what;
    }
}

TEST(FirmwareReceiver, StagesUntilEndOfTransmissionAndAsksForDamagedBlocksAgain)
{
    VirtualPrinter printer;
    EXPECT_EQ(printer.receive(announce(6)), ack);
    EXPECT_EQ(printer.receive(open(6, "fonts/a.fnt")), ack);
    // A CRC mismatch is answered with 07, a request to send the same block again. The intact copy
    // on the next line is then accepted.
    EXPECT_EQ(hexOf(printer.receive(block(0, "abc", true))), "07 00 00 00");
    EXPECT_EQ(hexOf(printer.receive(block(0, "abc"))), "06 00 00 00");
    // Block 1 is expected next, so block 2 is refused and carries its own number.
    EXPECT_EQ(hexOf(printer.receive(block(2, "def"))), "15 02 00 04"); // wrong block number
    EXPECT_TRUE(printer.flashStore().files.isEmpty());
    EXPECT_EQ(hexOf(printer.receive(eot())), "15 00 00 08");

    // Split across reads, a complete transfer installs the file.
    EXPECT_EQ(printer.receive(announce(6)), ack);
    EXPECT_EQ(printer.receive(open(6, "fonts/a.fnt")), ack);
    const QByteArray frame = block(0, "abcdef");
    // The first five bytes are an incomplete frame. Nothing is answered until the rest arrives on
    // the next line.
    EXPECT_TRUE(printer.receive(frame.left(5)).isEmpty());
    EXPECT_EQ(hexOf(printer.receive(frame.mid(5))), "06 00 00 00");
    EXPECT_TRUE(printer.flashStore().files.isEmpty());
    EXPECT_EQ(printer.receive(eot()), ack);
    EXPECT_EQ(printer.flashStore().files.value("fonts/a.fnt"), QByteArray("abcdef"));

    // A restart half-way drops what was staged.
    EXPECT_EQ(printer.receive(announce(3)), ack);
    EXPECT_EQ(printer.receive(open(3, "b.bin")), ack);
    // After this frame, the file opened before it is gone, so the next block is refused as having
    // no file (reason 4).
    printer.receive(QByteArray("\x1D\xF8\x46", 3));
    EXPECT_EQ(hexOf(printer.receive(block(0, "xyz"))), "15 00 00 04");
    EXPECT_FALSE(printer.flashStore().files.contains("b.bin"));
}

TEST(FirmwareReceiver, BlocksOnTheirWayAfterAResendRequestAreAskedForAgain)
{
    VirtualPrinter printer;
    ASSERT_EQ(printer.receive(announce(9)), ack);
    ASSERT_EQ(printer.receive(open(9, "a.bin")), ack);
    // Three blocks in one read, the first damaged: the two behind it are not taken.
    EXPECT_EQ(hexOf(printer.receive(block(0, "abc", true) + block(1, "def") + block(2, "ghi"))),
              "07 00 00 00 07 01 00 04 07 02 00 04");
    // Sent again byte by byte, then the rest: everything lands once, in order.
    QByteArray answers;
    // Every byte but the last gives an empty answer; the final byte completes the frame and brings
    // the ack.
    for (char c : block(0, "abc"))
        answers += printer.receive(QByteArray(1, c));
    answers += printer.receive(block(1, "def") + block(2, "ghi"));
    EXPECT_EQ(hexOf(answers), "06 00 00 00 06 01 00 00 06 02 00 00");
    EXPECT_EQ(printer.receive(eot()), ack);
    EXPECT_EQ(printer.flashStore().files.value("a.bin"), QByteArray("abcdefghi"));
}

TEST(FirmwareReceiver, AConnectionThatEndsHalfWayThroughABlockLeavesNothingOfIt)
{
    VirtualPrinter printer;
    ASSERT_EQ(printer.receive(announce(6)), ack);
    ASSERT_EQ(printer.receive(open(6, "a.bin")), ack);
    EXPECT_TRUE(printer.receive(block(0, "abcdef").left(10)).isEmpty());
    // Drops the ten buffered bytes, so the next frame starts a new parse.
    printer.discardPartialInput();
    // The next connection's frames are read as frames, not as the rest of the block.
    EXPECT_EQ(hexOf(printer.receive(block(0, "abcdef"))), "06 00 00 00");
    EXPECT_EQ(printer.receive(eot()), ack);
    EXPECT_EQ(printer.flashStore().files.value("a.bin"), QByteArray("abcdef"));
}

TEST(FirmwareReceiver, TooManyFilesAreRefused)
{
    VirtualPrinter printer;
    ASSERT_EQ(printer.receive(announce(0)), ack);
    // announce(0) with zero-size files allows exactly kMaxFiles opens, and one more is refused
    // with reason 3.
    for (int i = 0; i < FirmwareReceiver::kMaxFiles; ++i)
        ASSERT_EQ(printer.receive(open(0, "f" + QByteArray::number(i))), ack) << i;
    EXPECT_EQ(hexOf(printer.receive(open(0, "one-more"))), hexOf(refused(0x03)));
}

TEST(FirmwareReceiver, DamagedFlashStoreIsSetAsideAtStart)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("flash-store.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a flash store");
    file.close();
    VirtualPrinter::Options options;
    options.stateFolder = dir.path();
    // Loading the unreadable store moves it aside as .bad, and the printer starts with the default
    // store, version "1.00".
    VirtualPrinter printer(options);
    EXPECT_EQ(printer.flashStore().version, QByteArray("1.00"));
    EXPECT_TRUE(QFile::exists(dir.filePath("flash-store.dat.bad")));
}
