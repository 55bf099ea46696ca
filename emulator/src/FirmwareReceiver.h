#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vprinter {

// The printer's flash file store: the active files, the mounted boot file and the firmware
// version it reports. Kept in one file when the printer has a state folder.
struct FlashStore
{
    QMap<QByteArray, QByteArray> files;
    QByteArray bootFile;
    QByteArray version = "1.00";

    qint64 bytes() const;
    bool load(const QString &path, QString *error);
    bool save(const QString &path, QString *error) const;
};

// The firmware side of the protocol (frames 1D F8 49/4F/44/4D/45/55/43, see
// docs/printer-protocol.md): files and images land in a staging area and become active only
// at end of transmission, so a transfer that fails half-way leaves the old firmware.
// Also holds the transfer faults a test can inject. Not thread-safe: the printer's lock
// covers it.
class FirmwareReceiver
{
public:
    static constexpr qint64 kCapacity = 16 * 1024 * 1024;
    static constexpr int kMaxFiles = 256;
    static constexpr std::size_t kMaxBlock = 32768;
    // After asking for a block again, later blocks up to this many ahead (already on their
    // way) are answered "resend" too instead of failing the transfer.
    static constexpr int kMaxInFlight = 64;
    static constexpr std::size_t kMaxName = 200;
    static constexpr int kImageHeader = 24;

    explicit FirmwareReceiver(uint8_t modelByte) : m_modelByte(modelByte) {}

    // One frame starting at p (p[0], p[1] = 1D F8, p[2] one of the frame codes). Returns
    // the bytes it occupies, or 0 when it is not complete in p[0..n-1]. Appends the
    // 4-byte answer to `reply` (nothing when a drop was injected).
    std::size_t frame(const uint8_t *p, std::size_t n, QByteArray &reply);
    static bool isFrameCode(uint8_t code);
    // A data block is taken as it arrives: frame() reads its 7-byte head, then every byte up
    // to the end of its CRC goes to feedBlock(), straight into the file being staged, until
    // receivingBlock() turns false. feedBlock returns the bytes it used and appends the
    // block's answer to `reply` when the head did not already give one.
    bool receivingBlock() const { return m_block.active; }
    std::size_t feedBlock(const uint8_t *p, std::size_t n, QByteArray &reply);
    // The rest of the block will not come (the connection ended): what it added is taken back.
    void abandonBlock();

    // Power loss or restart: whatever was staged is gone.
    void discardStaging();

    // "firmware ..." control lines (words after "firmware", case kept). Returns the answer.
    QString control(const QStringList &words);

    // Set when an injected drop fired: the host should close the connection.
    bool takeDropRequest();
    int ackDelayMs() const { return m_ackDelayMs; }

    const FlashStore &store() const { return m_store; }
    void setStore(FlashStore store) { m_store = std::move(store); }
    // True once after each change of the active store (the printer then saves it).
    bool takeStoreChanged();

    static bool isSafeName(const QByteArray &name);
    // An image's problem, or empty when the image is sound for a printer of this model byte.
    // payloadCrc: the CRC-32 of the payload when it is already known.
    static QString imageProblem(const QByteArray &image, uint8_t modelByte, std::optional<quint32> payloadCrc = {});

private:
    enum class Mode { Idle, Package, Image };
    QByteArray answer(uint8_t status, uint16_t sequence, uint8_t reason);
    QByteArray refuse(uint16_t sequence, uint8_t reason);
    QByteArray endOfTransmission();
    bool fileOpen() const { return m_open.has_value(); }

    uint8_t m_modelByte;
    FlashStore m_store;
    bool m_storeChanged = false;

    Mode m_mode = Mode::Idle;
    bool m_failed = false;
    QMap<QByteArray, QByteArray> m_staged;
    QByteArray m_stagedBoot;
    QByteArray m_image;
    quint32 m_imagePayloadCrc = 0; // CRC-32 of the image's payload taken so far
    std::optional<QByteArray> m_open; // name of the file being received (Image: empty)
    quint32 m_openSize = 0;
    uint16_t m_nextSequence = 0;
    bool m_awaitingResend = false;
    struct Block
    {
        bool active = false;
        uint16_t sequence = 0;
        std::size_t payloadLeft = 0;
        QByteArray *target = nullptr; // null: refused or set aside, its bytes are skipped
        qsizetype startSize = 0;
        quint32 crc = 0;              // of the payload so far
        uint8_t sentCrc[4] = {};
        int crcHave = 0;
    };
    Block m_block;

    // Faults
    QByteArray m_refusedName;
    int m_dropAfterBlocks = 0;
    int m_corruptBlock = 0;     // the n-th block from now is damaged once (0: none)
    bool m_corruptAll = false;
    int m_ackDelayMs = 0;
    int m_blocksSeen = 0;
    int m_resends = 0;
    bool m_dropRequested = false;
};

} // namespace vprinter
