/*
 * Receives firmware transfers frame by frame: an announce frame (49 package, 55 image) resets
 * staging and picks a mode, open frames stage named files, a data-block head sets up m_block and
 * feedBlock streams payload and CRC into the staged target, and end of transmission checks the
 * staging before merging it into m_store. Every answer is four bytes: status, little-endian
 * sequence, reason. A refusal during a transfer sets m_failed, so later frames are refused until
 * end of transmission or cancel discards the staging. FlashStore load and save keep the active
 * store in one QDataStream file.
 */
#include "FirmwareReceiver.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include <libdeflate.h>
#include <zlib.h>

#include <utility>

namespace vprinter {

namespace {

constexpr uint8_t kAck = 0x06;
constexpr uint8_t kResend = 0x07;
constexpr uint8_t kRefused = 0x15;

// Sent as the fourth answer byte; acknowledgements and plain resend answers carry 0.
enum Reason : uint8_t {
    BadName = 0x01,
    NoRoom = 0x02,
    TooManyFiles = 0x03,
    OutOfSequence = 0x04,
    UnknownFile = 0x05,
    BadImage = 0x06,
    FileDeclined = 0x07,
    Incomplete = 0x08,
    BadLength = 0x09,
};

constexpr quint32 kStoreMagic = 0x56484653; // "VHFS"
// Searched for in the mounted boot file at end of transmission; the version text after it becomes
// the store's version.
const char kVersionMarker[] = "FWVERSION=";

quint32 le32(const uint8_t *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

quint32 crcOf(const char *data, qsizetype size)
{
    return quint32(libdeflate_crc32(0, data, std::size_t(size)));
}

// Printable ASCII version text at `from`, at most 8 characters.
QByteArray versionText(const QByteArray &bytes, qsizetype from)
{
    QByteArray text;
    for (qsizetype i = from; i < bytes.size() && text.size() < 8; ++i) {
        const auto c = uint8_t(bytes.at(i));
        // Stops at the first space, control or non-ASCII byte, so "V1.2 x" yields "V1.2"; an empty
        // result means no version.
        if (c <= 0x20 || c > 0x7E)
            break;
        text += char(c);
    }
    return text;
}

// Counts content bytes only; names are not part of any capacity check.
qint64 sizeOf(const QMap<QByteArray, QByteArray> &files)
{
    qint64 total = 0;
    for (const QByteArray &content : files)
        total += content.size();
    return total;
}

} // namespace

qint64 FlashStore::bytes() const
{
    return sizeOf(files);
}

bool FlashStore::load(const QString &path, QString *error)
{
    QFile file(path);
    // A missing file leaves the store as it is and counts as success.
    if (!file.exists())
        return true;
    if (file.size() > FirmwareReceiver::kCapacity + (1 << 20) || !file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    // Read into a temporary, so a damaged file leaves *this unchanged; *this is replaced only
    // after every check passes.
    FlashStore loaded;
    in >> magic >> loaded.version >> loaded.bootFile >> loaded.files;
    bool sound = in.status() == QDataStream::Ok && magic == kStoreMagic && loaded.bytes() <= FirmwareReceiver::kCapacity
                 && loaded.files.size() <= FirmwareReceiver::kMaxFiles && !loaded.version.isEmpty();
    for (auto it = loaded.files.cbegin(); sound && it != loaded.files.cend(); ++it)
        sound = FirmwareReceiver::isSafeName(it.key());
    if (!sound) {
        *error = QStringLiteral("flash store %1 is damaged").arg(path);
        return false;
    }
    *this = std::move(loaded);
    return true;
}

bool FlashStore::save(const QString &path, QString *error) const
{
    // QSaveFile replaces the file at path only on commit, so a failed write leaves the previous
    // store file.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QDataStream out(&file);
        out.setVersion(QDataStream::Qt_6_0);
        out << kStoreMagic << version << bootFile << files;
        if (out.status() == QDataStream::Ok && file.commit())
            return true;
    }
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}

bool FirmwareReceiver::isFrameCode(uint8_t code)
{
    return code == 0x49 || code == 0x4F || code == 0x44 || code == 0x4D || code == 0x45 || code == 0x55 || code == 0x43;
}

bool FirmwareReceiver::isSafeName(const QByteArray &name)
{
    // Besides the length cap, this rejects absolute paths, backslashes, drive and wildcard
    // characters, and any empty, "." or ".." level, so "a//b", "a/" and "a/../b" all fail.
    if (name.isEmpty() || name.size() > qsizetype(kMaxName) || name.startsWith('/'))
        return false;
    for (const char c : name) {
        const auto u = uint8_t(c);
        if (u < 0x20 || u > 0x7E || QByteArrayView("\\:*?\"<>|").contains(c))
            return false;
    }
    for (const QByteArray &level : name.split('/')) {
        if (level.isEmpty() || level == "." || level == "..")
            return false;
    }
    return true;
}

QString FirmwareReceiver::imageProblem(const QByteArray &image, uint8_t modelByte, std::optional<quint32> payloadCrc)
{
    // Header as checked: bytes 0..3 "VHFW", byte 4 format 1, byte 5 model, 8..11 payload length,
    // 12..15 payload CRC-32, version text from byte 16; the payload starts at byte 24.
    if (image.size() < kImageHeader || !image.startsWith("VHFW"))
        return QStringLiteral("no firmware image header");
    const auto *h = reinterpret_cast<const uint8_t *>(image.constData());
    if (h[4] != 0x01)
        return QStringLiteral("unknown image format %1").arg(h[4]);
    if (h[5] != modelByte)
        return QStringLiteral("image for another model (%1)").arg(h[5], 2, 16, QLatin1Char('0'));
    // Example: a header length of 1000 needs an image of exactly 1024 bytes.
    if (qint64(le32(h + 8)) + kImageHeader != image.size())
        return QStringLiteral("image length does not match its header");
    // endOfTransmission passes the CRC built block by block, so the payload is not read a second
    // time.
    const quint32 crc = payloadCrc ? *payloadCrc : crcOf(image.constData() + kImageHeader, image.size() - kImageHeader);
    if (crc != le32(h + 12))
        return QStringLiteral("image checksum mismatch");
    if (versionText(image, 16).isEmpty())
        return QStringLiteral("image without a version");
    return {};
}

QByteArray FirmwareReceiver::answer(uint8_t status, uint16_t sequence, uint8_t reason)
{
    QByteArray bytes(4, '\0');
    bytes[0] = char(status);
    bytes[1] = char(sequence & 0xFF);
    // Sequence is little-endian: 0x0102 gives bytes 02 01.
    bytes[2] = char(sequence >> 8);
    bytes[3] = char(reason);
    return bytes;
}

QByteArray FirmwareReceiver::refuse(uint16_t sequence, uint8_t reason)
{
    // While idle nothing is recorded, so a stray frame cannot fail a later transfer.
    if (m_mode != Mode::Idle)
        m_failed = true;
    return answer(kRefused, sequence, reason);
}

// Leaves the active store, the fault settings and the counters m_blocksSeen and m_resends as they
// are.
void FirmwareReceiver::discardStaging()
{
    m_mode = Mode::Idle;
    m_failed = false;
    m_staged.clear();
    m_stagedBoot.clear();
    m_image.clear();
    m_imagePayloadCrc = 0;
    m_open.reset();
    m_openSize = 0;
    m_nextSequence = 0;
    m_awaitingResend = false;
    m_block = Block{};
}

std::size_t FirmwareReceiver::frame(const uint8_t *p, std::size_t n, QByteArray &reply)
{
    // Each case checks that its whole frame is present before changing any state, so returning 0
    // lets the caller retry with more bytes.
    if (n < 3)
        return 0;
    switch (p[2]) {
    case 0x49: // announce a package of t bytes
    case 0x55: { // announce an image of s bytes
        // Announce frames are 7 bytes: 1D F8, code, 4-byte little-endian size.
        if (n < 7)
            return 0;
        const quint32 size = le32(p + 3);
        // Any announce abandons a transfer under way; one refused for size leaves the receiver
        // idle without m_failed.
        discardStaging();
        if (size > quint32(kCapacity)) {
            reply += answer(kRefused, 0, NoRoom);
            return 7;
        }
        m_mode = p[2] == 0x49 ? Mode::Package : Mode::Image;
        if (m_mode == Mode::Image) {
            // An image has an empty name in m_open, which frame() and feedBlock() read as "data
            // goes to m_image".
            m_open = QByteArray();
            m_openSize = size;
            m_image.reserve(qsizetype(size));
        }
        reply += answer(kAck, 0, 0);
        return 7;
    }
    case 0x4F: { // open a file: size, name
        if (n < 8)
            return 0;
        // Layout: 1D F8 4F, 4-byte size, 1-byte name length, name, so the frame is 8 + length
        // bytes.
        const std::size_t length = p[7];
        if (n < 8 + length)
            return 0;
        const quint32 size = le32(p + 3);
        const QByteArray name(reinterpret_cast<const char *>(p + 8), qsizetype(length));
        if (m_mode != Mode::Package || m_failed || fileOpen())
            reply += refuse(0, OutOfSequence);
        else if (!isSafeName(name))
            reply += refuse(0, BadName);
        else if (!m_refusedName.isEmpty() && name == m_refusedName)
            reply += refuse(0, FileDeclined);
        else if (qint64(size) > kCapacity - sizeOf(m_staged) + m_staged.value(name).size())
            reply += refuse(0, NoRoom);
        else if (!m_staged.contains(name) && m_staged.size() >= kMaxFiles)
            reply += refuse(0, TooManyFiles);
        else {
            // Reopening a name starts it empty; a zero-size file is complete at once and leaves no
            // file open.
            m_staged[name] = QByteArray();
            m_staged[name].reserve(qsizetype(size));
            if (size > 0) {
                m_open = name;
                m_openSize = size;
                m_nextSequence = 0;
                m_awaitingResend = false;
            }
            reply += answer(kAck, 0, 0);
        }
        return 8 + length;
    }
    case 0x44: { // data block: sequence, length, then data and CRC-32 through feedBlock()
        // Head: 1D F8 44, sequence and payload length as 16-bit little-endian; payload and a
        // 4-byte CRC follow through feedBlock().
        if (n < 7)
            return 0;
        const uint16_t sequence = le16(p + 3);
        const std::size_t length = le16(p + 5);
        // The block is active whether or not it is taken, so its payload and CRC are always
        // consumed; target stays null when refused.
        m_block = Block{};
        m_block.active = true;
        m_block.sequence = sequence;
        m_block.payloadLeft = length;
        ++m_blocksSeen;
        // When the block heads counted since "drop-after N" reach N, the fault disarms and asks
        // for the connection to close, with no answer appended.
        if (m_dropAfterBlocks > 0 && m_blocksSeen >= m_dropAfterBlocks) {
            m_dropAfterBlocks = 0;
            m_dropRequested = true;
            return 7; // the rest is skipped, unanswered
        }
        // Only used when the block is taken, which needs m_open set: a named package file or the
        // image.
        QByteArray &target = m_open && !m_open->isEmpty() ? m_staged[*m_open] : m_image;
        const qint64 have = target.size();
        // 16-bit distance, so it wraps: expecting 65535 and getting 2 gives 3.
        const uint16_t ahead = uint16_t(sequence - m_nextSequence);
        // While a resend is pending, blocks 1..kMaxInFlight ahead get a resend answer without
        // failing; the expected block (ahead 0) falls through and can be taken, anything else
        // fails the transfer.
        if (m_awaitingResend && !m_failed && ahead > 0 && ahead <= kMaxInFlight) {
            // Sent before the host saw the resend request: not taken, the host sends it again.
            reply += answer(kResend, sequence, OutOfSequence);
        } else if (m_mode == Mode::Idle || m_failed || !m_open || sequence != m_nextSequence) {
            reply += refuse(sequence, OutOfSequence);
        } else if (length == 0 || length > kMaxBlock || qint64(length) > qint64(m_openSize) - have) {
            reply += refuse(sequence, BadLength);
        } else {
            m_block.target = &target;
            m_block.startSize = target.size();
        }
        return 7;
    }
    case 0x4D: { // mount a boot file
        if (n < 4)
            return 0;
        // Layout: 1D F8 4D, 1-byte name length, name; the file may be staged in this package or
        // already active.
        const std::size_t length = p[3];
        if (n < 4 + length)
            return 0;
        const QByteArray name(reinterpret_cast<const char *>(p + 4), qsizetype(length));
        if (m_mode != Mode::Package || m_failed || fileOpen())
            reply += refuse(0, OutOfSequence);
        else if (!m_staged.contains(name) && !m_store.files.contains(name))
            reply += refuse(0, UnknownFile);
        else {
            m_stagedBoot = name;
            reply += answer(kAck, 0, 0);
        }
        return 4 + length;
    }
    case 0x45: // end of transmission
        reply += endOfTransmission();
        return 3;
    case 0x43: // cancel the transfer
        discardStaging();
        // Acknowledged even when nothing was under way.
        reply += answer(kAck, 0, 0);
        return 3;
    default:
        return 0;
    }
}

std::size_t FirmwareReceiver::feedBlock(const uint8_t *p, std::size_t n, QByteArray &reply)
{
    // Payload bytes come first, then up to four CRC bytes, across as many calls as the caller
    // needs; the answer comes only once the CRC is complete.
    std::size_t used = std::min(n, m_block.payloadLeft);
    if (m_block.target && used > 0) {
        // Straight into the file being staged; taken back if the CRC does not match.
        m_block.target->append(reinterpret_cast<const char *>(p), qsizetype(used));
        m_block.crc = quint32(libdeflate_crc32(m_block.crc, p, used));
    }
    m_block.payloadLeft -= used;
    // The sent CRC is stored little-endian and read with le32 below.
    while (used < n && m_block.crcHave < 4)
        m_block.sentCrc[m_block.crcHave++] = p[used++];
    if (m_block.payloadLeft > 0 || m_block.crcHave < 4)
        return used;

    // Resetting m_block here makes receivingBlock() false once this call returns.
    const Block block = std::exchange(m_block, Block{});
    if (!block.target)
        return used; // refused or set aside when its header came; answered then
    bool damaged = block.crc != le32(block.sentCrc);
    // Counts only taken blocks that complete here: corrupt-block 1 damages the next one, 3 the
    // third.
    if (m_corruptAll || (m_corruptBlock > 0 && --m_corruptBlock == 0))
        damaged = true;
    // A damaged block leaves m_nextSequence as it was, so the host's resend under the same
    // sequence is accepted, while m_awaitingResend lets blocks already in flight get resend
    // answers.
    m_awaitingResend = damaged;
    if (damaged) {
        block.target->truncate(block.startSize);
        ++m_resends;
        reply += answer(kResend, block.sequence, 0);
        return used;
    }
    if (block.target == &m_image) {
        // The image's own checksum grows with every block taken, so the check at end of
        // transmission need not read the whole image again.
        const qsizetype length = block.target->size() - block.startSize;
        // A block wholly past the header has its CRC combined into the running one; one that
        // reaches past byte 24 from inside the header hashes the payload so far from the image.
        // Example: a 10-byte first block adds nothing, then a 100-byte block hashes bytes 24..109.
        if (block.startSize >= kImageHeader) {
            m_imagePayloadCrc = quint32(crc32_combine(m_imagePayloadCrc, block.crc, length));
        } else if (block.target->size() > kImageHeader) {
            const auto *bytes = reinterpret_cast<const uint8_t *>(block.target->constData());
            m_imagePayloadCrc = quint32(libdeflate_crc32(m_imagePayloadCrc, bytes + kImageHeader,
                                                         std::size_t(block.target->size() - kImageHeader)));
        }
    }
    // Counts taken blocks and wraps at 65536, like the host's sequence.
    ++m_nextSequence;
    // A package file reaching its declared size is closed so another can be opened; the image
    // stays open until end of transmission.
    if (qint64(block.target->size()) == qint64(m_openSize) && m_mode == Mode::Package)
        m_open.reset();
    reply += answer(kAck, block.sequence, 0);
    return used;
}

void FirmwareReceiver::abandonBlock()
{
    // Removes what a taken block appended so far; a refused block has no target and changes
    // nothing.
    if (m_block.target)
        m_block.target->truncate(m_block.startSize);
    m_block = Block{};
}

QByteArray FirmwareReceiver::endOfTransmission()
{
    if (m_mode == Mode::Idle)
        return answer(kRefused, 0, OutOfSequence);
    // Incomplete when any refusal happened, a package file is still short of its size, or the
    // image length differs from its announce.
    const bool incomplete = m_failed || (m_mode == Mode::Package && fileOpen())
                            || (m_mode == Mode::Image && qint64(m_image.size()) != qint64(m_openSize));
    if (incomplete) {
        discardStaging();
        return answer(kRefused, 0, Incomplete);
    }
    if (m_mode == Mode::Image) {
        if (!imageProblem(m_image, m_modelByte, m_imagePayloadCrc).isEmpty()) {
            discardStaging();
            return answer(kRefused, 0, BadImage);
        }
        m_store.version = versionText(m_image, 16);
        // The image is stored as one file, its version taken from byte 16.
        m_store.files[QByteArrayLiteral("firmware.bin")] = m_image;
    } else {
        // Staged files overwrite same-named active ones in a copy, and the limits are checked on
        // this merged result, since the open-frame checks bounded only the staging area.
        QMap<QByteArray, QByteArray> merged = m_store.files;
        for (auto it = m_staged.cbegin(); it != m_staged.cend(); ++it)
            merged[it.key()] = it.value();
        if (sizeOf(merged) > kCapacity || merged.size() > kMaxFiles) {
            // TooManyFiles wins when both limits are exceeded.
            const uint8_t reason = merged.size() > kMaxFiles ? TooManyFiles : NoRoom;
            discardStaging();
            return answer(kRefused, 0, reason);
        }
        m_store.files = std::move(merged);
        if (!m_stagedBoot.isEmpty()) {
            m_store.bootFile = m_stagedBoot;
            const QByteArray &boot = m_store.files.value(m_stagedBoot);
            // The version changes only when the boot file holds the marker with version text after
            // it; otherwise the earlier version stays.
            const qsizetype at = boot.indexOf(kVersionMarker);
            if (at >= 0) {
                const QByteArray version = versionText(boot, at + qsizetype(sizeof kVersionMarker) - 1);
                if (!version.isEmpty())
                    m_store.version = version;
            }
        }
    }
    discardStaging();
    // The printer learns of the change through takeStoreChanged().
    m_storeChanged = true;
    return answer(kAck, 0, 0);
}

bool FirmwareReceiver::takeDropRequest()
{
    return std::exchange(m_dropRequested, false);
}

bool FirmwareReceiver::takeStoreChanged()
{
    return std::exchange(m_storeChanged, false);
}

QString FirmwareReceiver::control(const QStringList &words)
{
    const QString what = words.value(0).toLower();
    const QString arg = words.value(1);
    // Accepts only a decimal integer in 0..max, and only when exactly one argument follows the
    // command word.
    auto number = [&](int max, int *value) {
        bool ok = false;
        *value = arg.toInt(&ok);
        return ok && *value >= 0 && *value <= max && words.size() == 2;
    };
    int value = 0;
    // No words gives the status line; every other path answers "ok" or falls through to the usage
    // error, a known command with a bad argument included.
    if (words.isEmpty()) {
        return QStringLiteral("ok version=%1 files=%2 bytes=%3 boot=%4 resends=%5")
            .arg(QString::fromLatin1(m_store.version))
            .arg(m_store.files.size())
            .arg(m_store.bytes())
            .arg(m_store.bootFile.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(m_store.bootFile))
            .arg(m_resends);
    }
    if (what == QLatin1String("file") && words.size() == 2) {
        const QByteArray name = arg.toLatin1();
        if (!m_store.files.contains(name))
            return QStringLiteral("error no file %1").arg(arg);
        const QByteArray &content = m_store.files[name];
        return QStringLiteral("ok size=%1 crc=%2").arg(content.size()).arg(crcOf(content.constData(), content.size()), 8, 16, QLatin1Char('0'));
    }
    if (what == QLatin1String("refuse") && words.size() == 2) {
        // "off" in any case clears the name; otherwise opening that exact name is refused with
        // FileDeclined.
        m_refusedName = arg.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0 ? QByteArray() : arg.toLatin1();
        return QStringLiteral("ok");
    }
    if (what == QLatin1String("drop-after") && number(1000000, &value)) {
        m_dropAfterBlocks = value;
        // Counting restarts, so drop-after 3 fires at the third block head from now; 0 disarms it.
        m_blocksSeen = 0;
        return QStringLiteral("ok");
    }
    if (what == QLatin1String("slow-ack") && number(600000, &value)) {
        m_ackDelayMs = value;
        return QStringLiteral("ok");
    }
    if (what == QLatin1String("corrupt-block") && words.size() == 2) {
        // Any argument other than "all" clears the all setting first, even one that then ends in
        // the usage error; 0 is not accepted as a count.
        m_corruptAll = arg.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
        if (m_corruptAll || arg.compare(QLatin1String("off"), Qt::CaseInsensitive) == 0) {
            m_corruptBlock = 0;
            return QStringLiteral("ok");
        }
        if (number(1000000, &value) && value > 0) {
            m_corruptBlock = value;
            return QStringLiteral("ok");
        }
    }
    return QStringLiteral("error usage: firmware [file NAME | refuse NAME|off | drop-after N | slow-ack MS | corrupt-block N|all|off]");
}

} // namespace vprinter
