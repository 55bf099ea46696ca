// The firmware transfer operations of PrinterSession: a package file by file
// (QuorvaneInitFilesTransmit, QuorvaneSendFile, QuorvaneMountBootFile, QuorvaneEOT) or a
// whole image (AtualizaFirmware2). Frames and answers are in FirmwareProtocol.h and
// docs/printer-protocol.md. Results: 1 done, 0 communication failure, -1 the printer
// refused (or an earlier step of the transfer failed), -2 file not found or invalid
// argument, -3 the local file cannot be read.
#include "PrinterSession.h"

#include "FirmwareProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace varnholt {

namespace {

using namespace varnholt::firmware;

constexpr int kNotFound = -2;
constexpr int kRefusedResult = -1;
constexpr int kReadFailure = -3;

// A local file opened for reading: the path as given, else read as Latin-1 (as the
// utility passes names) and turned into UTF-8.
struct LocalFile
{
    int fd = -1;
    std::string path;
    int error = 0;
    std::uint64_t size = 0;

    ~LocalFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string latin1ToUtf8(const char *text)
{
    std::string out;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

void openLocal(const char *path, LocalFile &file)
{
    file.path = path;
    file.fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0 && errno == ENOENT) {
        file.path = latin1ToUtf8(path);
        file.fd = ::open(file.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    file.error = file.fd < 0 ? errno : 0;
    struct stat st{};
    if (file.fd >= 0 && ::fstat(file.fd, &st) == 0)
        file.size = S_ISREG(st.st_mode) ? std::uint64_t(st.st_size) : 0;
    if (file.fd >= 0 && !S_ISREG(st.st_mode)) {
        ::close(file.fd);
        file.fd = -1;
        file.error = EISDIR;
    }
}

// Reads exactly `size` bytes; false at an error or an early end (the file changed).
bool readFull(int fd, std::uint8_t *buffer, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        size -= std::size_t(n);
    }
    return true;
}

int percent(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return 100;
    return int(std::min<std::int64_t>(100, done * 100 / total));
}

} // namespace

int PrinterSession::firmwareFail(int code, std::string message)
{
    m_lastError = std::move(message);
    m_firmware.failed = true;
    return code;
}

int PrinterSession::firmwareExchange(const std::vector<std::uint8_t> &frame, std::uint16_t sequence,
                                     std::uint8_t &status, std::uint8_t &reason)
{
    const auto call = request(frame.data(), frame.size());
    if (!call)
        return 0;
    std::uint8_t answer[4] = {};
    if (!readExact(answer, sizeof answer, *call))
        return 0;
    replyComplete();
    const bool known = answer[0] == kAck || answer[0] == kRefused || answer[0] == kResend;
    if (!known || (answer[1] | answer[2] << 8) != sequence)
        return fail("Unexpected answer to a firmware transfer frame");
    status = answer[0];
    reason = answer[3];
    return 1;
}

int PrinterSession::firmwareSendData(const Frame *opening, int fd, std::uint64_t size, const std::string& what,
                                     int *progress, std::int64_t &done, std::int64_t total)
{
    // Up to kWindow blocks travel before their answers are read; answers come in the order
    // of the frames. The file's opening frame, when there is one, goes first without waiting:
    // if the printer refuses it, it refuses the blocks behind it too, and its own answer,
    // read first, says why. A block the printer asks for again is sent again together with
    // every block after it, whose answers (sent before the printer saw the request) are
    // skipped.
    constexpr std::uint64_t kOpening = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t blocks = (size + kBlockSize - 1) / kBlockSize;
    // The frames' storage is kept from one file to the next (no allocation or zeroing per file).
    std::vector<Frame> &ring = m_firmwareFrames;
    ring.resize(kWindow);
    std::deque<std::uint64_t> awaiting; // blocks whose answers are still to be read, oldest first
    std::uint64_t built = 0;            // blocks read from the file so far
    std::uint64_t nextToSend = 0;
    std::uint64_t acknowledged = 0;
    std::size_t staleAnswers = 0; // answers owed for blocks sent before a resend request
    int resends = 0;              // of the oldest unacknowledged block
    bool started = false;
    // Answers read but not yet taken; at most one per frame in flight (a window of blocks, the
    // opening frame, and the blocks sent before a resend request).
    std::vector<std::uint8_t> answers(4 * (2 * kWindow + 1));
    std::size_t buffered = 0;
    auto blockBytes = [&](std::uint64_t b) { return std::size_t(std::min<std::uint64_t>(kBlockSize, size - b * kBlockSize)); };

    if (opening) {
        if (!request(opening->data(), opening->size()))
            return firmwareFail(0, m_lastError);
        started = true;
        awaiting.push_back(kOpening);
    }
    while (acknowledged < blocks || !awaiting.empty()) {
        if (nextToSend < blocks && nextToSend - acknowledged < kWindow) {
            const std::size_t slot = std::size_t(nextToSend % kWindow);
            // A block not sent before is read from the file, in order; one sent again is still
            // in its slot (it is less than a window behind the newest).
            if (nextToSend == built) {
                const std::size_t n = blockBytes(built);
                if (!readFull(fd, beginDataBlock(ring[slot], std::uint16_t(built), n), n))
                    return firmwareFail(kReadFailure, "Cannot read " + what + " (it ended early or changed while being sent)");
                sealDataBlock(ring[slot]);
                ++built;
            }
            const Frame &frame = ring[slot];
            if (!started) {
                // The first block starts the exchange as every request does; until the last
                // answer is read, the printer may still have answers on their way.
                if (!request(frame.data(), frame.size()))
                    return firmwareFail(0, m_lastError);
                started = true;
            } else {
                std::string error;
                if (!m_transport->writeAll(frame.data(), frame.size(), m_config.timeouts().writeMs, error))
                    return firmwareFail(0, error);
            }
            awaiting.push_back(nextToSend++);
            continue;
        }

        // The window is full or every block is out: the oldest answer, with whatever other
        // answers have arrived (never more than are owed).
        if (buffered < 4) {
            const std::size_t owed = 4 * awaiting.size();
            const long n = readAtLeast(answers.data() + buffered, 4 - buffered, owed - buffered,
                                       Deadline(m_config.timeouts().readMs * 4));
            if (n < 0)
                return firmwareFail(0, m_lastError);
            buffered += std::size_t(n);
        }
        std::uint8_t answer[4];
        std::memcpy(answer, answers.data(), 4);
        std::memmove(answers.data(), answers.data() + 4, buffered - 4);
        buffered -= 4;
        const std::uint64_t block = awaiting.front();
        awaiting.pop_front();
        const std::uint8_t status = answer[0];
        const std::uint8_t reason = answer[3];
        const bool known = status == kAck || status == kRefused || status == kResend;
        if (block == kOpening) {
            if (!known || status == kResend || answer[1] != 0 || answer[2] != 0)
                return firmwareFail(0, "Unexpected answer to a firmware transfer frame");
            if (status == kRefused)
                return firmwareFail(kRefusedResult, "The printer refused " + what + ": " + reasonText(reason));
            continue;
        }
        if (!known || (answer[1] | answer[2] << 8) != std::uint16_t(block)
            || (status == kAck && staleAnswers > 0))
            return firmwareFail(0, "Unexpected answer to a firmware transfer frame");
        if (status == kRefused)
            return firmwareFail(kRefusedResult, "The printer refused block " + std::to_string(block) + " of " + what
                                                    + ": " + reasonText(reason));
        if (staleAnswers > 0) {
            --staleAnswers;
            continue;
        }
        if (status == kAck) {
            ++acknowledged;
            resends = 0;
            done += std::int64_t(blockBytes(block));
            storeProgress(progress, percent(done, total));
            continue;
        }
        if (resends == kMaxResends)
            return firmwareFail(0, "The printer received block " + std::to_string(block) + " of " + what + " damaged "
                                       + std::to_string(kMaxResends + 1) + " times");
        ++resends;
        staleAnswers = awaiting.size();
        nextToSend = block;
    }
    replyComplete();
    return 1;
}

int PrinterSession::quorvaneInitFilesTransmit(int total)
{
    m_firmware = FirmwareState{};
    m_firmware.total = total;
    if (total < 0)
        return firmwareFail(kNotFound, "Negative total size " + std::to_string(total));
    std::uint8_t status = 0;
    std::uint8_t reason = 0;
    if (!firmwareExchange(announcePackage(std::uint32_t(total)), 0, status, reason))
        return firmwareFail(0, m_lastError);
    if (status != kAck)
        return firmwareFail(kRefusedResult, std::string("The printer refused the firmware transfer: ") + reasonText(reason));
    return 1;
}

int PrinterSession::quorvaneSendFile(const char *localPath, const char *targetName, int reserved, int *progress)
{
    (void)reserved; // always 0
    if (!localPath || !*localPath || !targetName)
        return firmwareFail(kNotFound, "No file name given");
    if (!isValidTargetName(targetName))
        return firmwareFail(kNotFound, std::string("Target name not allowed: ") + targetName);
    LocalFile file;
    openLocal(localPath, file);
    if (file.fd < 0) {
        const std::string why = "Cannot open " + file.path + ": " + std::strerror(file.error);
        return firmwareFail(file.error == ENOENT || file.error == ENOTDIR ? kNotFound : kReadFailure, why);
    }
    if (file.size > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        return firmwareFail(kNotFound, file.path + " is too large for the printer");
    if (m_firmware.failed)
        return firmwareFail(kRefusedResult, "An earlier step of this firmware transfer failed");

    // Without an announced total the progress runs over this file alone.
    std::int64_t fileDone = 0;
    std::int64_t &done = m_firmware.total > 0 ? m_firmware.sent : fileDone;
    const std::int64_t total = m_firmware.total > 0 ? m_firmware.total : std::int64_t(file.size);
    const Frame opening = openFile(std::uint32_t(file.size), targetName);
    const int result = firmwareSendData(&opening, file.fd, file.size, targetName, progress, done, total);
    if (result == 1 && file.size == 0 && m_firmware.total <= 0)
        storeProgress(progress, 100);
    if (result == 1)
        m_lastError.clear();
    return result;
}

int PrinterSession::quorvaneMountBootFile(const char *targetName)
{
    if (!targetName || !isValidTargetName(targetName))
        return firmwareFail(kNotFound, std::string("Target name not allowed: ") + (targetName ? targetName : ""));
    if (m_firmware.failed)
        return firmwareFail(kRefusedResult, "Not mounted: an earlier step of this firmware transfer failed");
    std::uint8_t status = 0;
    std::uint8_t reason = 0;
    if (!firmwareExchange(mountBootFile(targetName), 0, status, reason))
        return firmwareFail(0, m_lastError);
    if (status != kAck)
        return firmwareFail(kRefusedResult, std::string("The printer did not mount ") + targetName + ": " + reasonText(reason));
    return 1;
}

int PrinterSession::quorvaneEot()
{
    const FirmwareState state = std::exchange(m_firmware, FirmwareState{});
    std::vector<Frame>().swap(m_firmwareFrames); // the transfer is over: its frames' memory goes back
    std::uint8_t status = 0;
    std::uint8_t reason = 0;
    if (state.failed) {
        // Nothing of a failed transfer may become active: the printer drops what it staged.
        const std::string why = m_lastError;
        firmwareExchange(cancel(), 0, status, reason);
        m_lastError = "Firmware transfer cancelled after a failed step (" + why + "); the printer keeps its firmware";
        return kRefusedResult;
    }
    if (!firmwareExchange(endOfTransmission(), 0, status, reason))
        return 0;
    if (status != kAck)
        return fail(std::string("The printer did not install the firmware: ") + reasonText(reason)), kRefusedResult;
    m_lastError.clear();
    return 1;
}

int PrinterSession::atualizaFirmware2(const char *imagePath, int *progress)
{
    m_firmware = FirmwareState{};
    storeProgress(progress, 0);
    if (!imagePath || !*imagePath)
        return firmwareFail(kNotFound, "No image file given");
    LocalFile file;
    openLocal(imagePath, file);
    if (file.fd < 0) {
        const std::string why = "Cannot open " + file.path + ": " + std::strerror(file.error);
        return firmwareFail(file.error == ENOENT || file.error == ENOTDIR ? kNotFound : kReadFailure, why);
    }
    // The printer checks the whole image; a file that is plainly no image is not sent at all.
    std::uint8_t header[kImageHeader] = {};
    if (file.size < kImageHeader || file.size > std::uint64_t(std::numeric_limits<std::int32_t>::max())
        || ::pread(file.fd, header, sizeof header, 0) != ssize_t(sizeof header) || std::memcmp(header, "VHFW", 4) != 0
        || std::uint64_t(header[8] | header[9] << 8 | header[10] << 16 | std::uint32_t(header[11]) << 24) + kImageHeader
               != file.size)
        return firmwareFail(kRefusedResult, file.path + " is not a firmware image");

    std::uint8_t status = 0;
    std::uint8_t reason = 0;
    if (!firmwareExchange(announceImage(std::uint32_t(file.size)), 0, status, reason))
        return firmwareFail(0, m_lastError);
    if (status != kAck)
        return firmwareFail(kRefusedResult, std::string("The printer refused the image: ") + reasonText(reason));
    std::int64_t done = 0;
    const int sent = firmwareSendData(nullptr, file.fd, file.size, "the image", progress, done, std::int64_t(file.size));
    std::vector<Frame>().swap(m_firmwareFrames);
    if (sent != 1)
        return sent;
    m_firmware = FirmwareState{};
    if (!firmwareExchange(endOfTransmission(), 0, status, reason))
        return 0;
    if (status != kAck)
        return fail(std::string("The printer did not install the image: ") + reasonText(reason)), kRefusedResult;
    storeProgress(progress, 100);
    m_lastError.clear();
    return 1;
}

} // namespace varnholt
