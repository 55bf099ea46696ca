/*
 * Emulates a receipt printer that takes a byte stream and turns it into printed pages, replies,
 * log events and saved settings. receive() takes the lock, points m_replies at the caller's buffer
 * and calls parse(). parse() routes the bytes, in order of precedence, to a firmware block in
 * progress, an image receiver, a pending skip count, a text run or one command handler. Any
 * incomplete command tail is kept in m_pending for the next call. Handlers change the volatile
 * print modes (m_modes), the persistent settings (m_settings, rewritten to a JSON file on every
 * change or logged event) or the fault state, and send output to m_pages. Control lines and
 * setters let a host open the cover, run out of paper, cut power and so on between receive calls.
 */
#include "VirtualPrinter.h"

#include "CodeTables.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace vprinter {

namespace {

// Lead bytes of the four command families that command() hands to their own handlers; every other
// byte below 0x20 is a one-byte control.
constexpr uint8_t ESC = 0x1B;
constexpr uint8_t FS = 0x1C;
constexpr uint8_t GS = 0x1D;
constexpr uint8_t DLE = 0x10;

// Commands whose data is longer than this are skipped as the bytes come, not buffered.
constexpr uint64_t maxBufferedCommand = 1024;

// Joined to Options::stateFolder by stateFilePath(); with no folder configured no state file is
// read or written.
const char *const stateFileName = "printer-state.json";

// Formats bytes as upper-case two-digit hex separated by single spaces, so {0x1B, 0x07} becomes
// "1B 07"; used to name skipped sequences in diagnostics.
QString hex(const uint8_t *p, size_t n)
{
    QString s;
    for (size_t i = 0; i < n; ++i) {
        if (i)
            s += QLatin1Char(' ');
        s += QStringLiteral("%1").arg(p[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return s;
}

// Code points inside these ranges are laid out as wide glyphs by the UTF-8 path and by
// printLine(); everything else, including invalid values, is narrow.
bool isWideCodePoint(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// A parameter given either as a byte or as an ASCII digit ('0' = 0, '1' = 1, ...).
int byteOrDigit(uint8_t b)
{
    // Only '0'..'9' are mapped: '3' (0x33) and 0x03 both give 3, while 0x41 stays 65. Callers
    // therefore still mask or range-check the result.
    return (b >= '0' && b <= '9') ? b - '0' : b;
}

const char *intensityName(int i)
{
    // Indexed by PrinterSettings::intensity; values outside 0..4 print as "?" rather than reading
    // past the array.
    static const char *const names[] = {"Low", "Medium", "Normal", "High", "Highest"};
    return (i >= 0 && i <= 4) ? names[i] : "?";
}

} // namespace

// Delegates to the Options constructor, so a default printer gets the same load order as a
// configured one.
VirtualPrinter::VirtualPrinter()
    : VirtualPrinter(Options{})
{
}

// The model decides the value handed to the firmware receiver, and GS I 1 reports the same value.
VirtualPrinter::VirtualPrinter(const Options &options)
    : m_options(options)
    , m_firmware(options.model == PrinterModel::RX7300 ? 0x73 : 0x71)
{
    // The page limit is set before anything is laid out.
    m_pages.setMaxPageDots(options.maxPageDots);
    // Settings must be loaded before the code table is copied into the modes and before the paper
    // width is applied, because both come from the loaded settings.
    loadState();
    // A flash file that fails to load is moved aside here, and the receiver keeps its factory
    // store.
    loadFlash();
    loadNvImages();
    // The starting character table is the persisted default, the same one initialize() restores on
    // ESC @.
    m_modes.codeTable = m_settings.codeTable;
    // Sets the page width in dots from the loaded paper-width index.
    applyPaperWidth();
    // logEvent() saves the state file, so it has to come after loadState(); running earlier would
    // overwrite the stored settings with factory values.
    logEvent("Power on");
}

VirtualPrinter::~VirtualPrinter() = default;

// ---------------------------------------------------------------------------------------
// Stream

void VirtualPrinter::receive(const char *data, qsizetype size, QByteArray &replies)
{
    // The whole parse runs under the lock, so host controls and getters never see a command half
    // applied.
    std::lock_guard lock(m_mutex);
    // While powered off, input is thrown away completely; nothing is queued for later.
    if (!m_faults.poweredOn || size <= 0 || !data)
        return;
    // Replies go to the caller's buffer only while this pointer is set; reply() drops anything
    // produced outside a receive call.
    m_replies = &replies;
    // Reset on every call, so replyDelayMs() adds the firmware acknowledge delay only when this
    // batch produced a firmware answer.
    m_firmwareAnswered = false;
    // Fast path: with nothing pending, the caller's bytes are parsed in place and only the
    // unconsumed tail is copied.
    if (m_pending.isEmpty()) {
        const size_t used = parse(reinterpret_cast<const uint8_t *>(data), size_t(size));
        if (used < size_t(size))
            m_pending.append(data + used, qsizetype(size_t(size) - used));
    } else {
        // Otherwise the new bytes are appended to the saved tail and parsed as one buffer, so a
        // command split across calls is seen whole.
        m_pending.append(data, size);
        const size_t used = parse(reinterpret_cast<const uint8_t *>(m_pending.constData()), size_t(m_pending.size()));
        // Only the consumed prefix is removed; an incomplete command stays at the front for the
        // next call.
        m_pending.remove(0, qsizetype(used));
    }
    // Cleared before returning so the caller's buffer is never touched after receive() ends.
    m_replies = nullptr;
}

QByteArray VirtualPrinter::receive(const QByteArray &data)
{
    QByteArray replies;
    receive(data.constData(), data.size(), replies);
    return replies;
}

// Returns how many bytes were consumed. It stops early only when a command handler reports it
// needs more bytes, and receive() keeps the rest.
size_t VirtualPrinter::parse(const uint8_t *buf, size_t n)
{
    size_t pos = 0;
    while (pos < n) {
        // While a firmware block is being received, every byte belongs to it, including bytes that
        // would otherwise start ESC or GS commands.
        if (m_firmware.receivingBlock()) {
            QByteArray answer;
            pos += m_firmware.feedBlock(buf + pos, n - pos, answer);
            if (!answer.isEmpty()) {
                m_firmwareAnswered = true;
                reply(answer);
            }
            continue;
        }
        // Image data is passed raw to the active receiver. The receiver may take only part of the
        // buffer, and finishImage() runs once it reports done.
        if (m_image) {
            pos += m_image->feed(buf + pos, n - pos);
            if (m_image->done())
                finishImage();
            continue;
        }
        // Discards the data of a command too large to buffer, possibly across many receive calls;
        // m_skip is 64-bit because GS 8 L lengths can reach four bytes.
        if (m_skip > 0) {
            // Takes at most what is in the buffer, so a 5000-byte skip fed in 1000-byte chunks
            // ends after five calls.
            const size_t take = size_t(std::min<uint64_t>(m_skip, n - pos));
            m_skip -= take;
            pos += take;
            continue;
        }
        // Collects a run of bytes at or above 0x20, high bytes included, so printText() builds its
        // glyph template once per run.
        if (buf[pos] >= 0x20) {
            size_t end = pos + 1;
            while (end < n && buf[end] >= 0x20)
                ++end;
            printText(buf + pos, end - pos);
            pos = end;
            continue;
        }
        // A control byte starts a command; command() returns how many bytes it used.
        const size_t used = command(buf + pos, n - pos);
        if (used == 0)
            break; // the rest of the command has not arrived yet
        pos += used;
    }
    return pos;
}

// Each command handler returns the bytes the command occupies, or 0 when it needs more
// bytes than `n` to be complete. It reads p[0..n-1] only.
#define NEED(k) \
    do { \
        if (n < size_t(k)) \
            return 0; \
    } while (0)

// Dispatches one control byte. Each handler follows the NEED contract: return the bytes used, or 0
// to wait for more.
size_t VirtualPrinter::command(const uint8_t *p, size_t n)
{
    // Any other control byte ends a half-received multi-byte character with a U+FFFD glyph. DLE is
    // excluded, so a real-time request in the middle of a character leaves it intact; ESC, FS and
    // GS end it in their own cases below.
    if (p[0] != ESC && p[0] != FS && p[0] != GS && p[0] != DLE)
        endPendingCharacter();
    switch (p[0]) {
    // Both consume one byte and change nothing.
    case 0x00: // NUL: padding, ignored
    case 0x0D: // CR: the line is printed by LF
        return 1;
    // LF and FF both print the current line through lineFeed().
    case 0x0A:
    case 0x0C:
        endPendingCharacter();
        lineFeed();
        return 1;
    // The tab is measured with a blank glyph in the current modes, so double-width text tabs by
    // double-width cells.
    case 0x09: { // HT
        Glyph blank = glyphTemplate();
        blank.code = 0;
        m_pages.tab(blank, lineLayout());
        return 1;
    }
    // SO sets one-line double width, which lineFeed() clears again; DC4 clears it at once.
    case 0x0E:
        m_modes.oneLineDoubleWidth = true;
        return 1;
    case 0x14:
        m_modes.oneLineDoubleWidth = false;
        return 1;
    // Drops the unprinted line without feeding paper.
    case 0x18: // CAN: discard the unprinted line
        m_pages.clearLine();
        return 1;
    case DLE:
        return commandDle(p, n);
    case ESC:
        endPendingCharacter();
        return commandEsc(p, n);
    case FS:
        endPendingCharacter();
        return commandFs(p, n);
    case GS:
        endPendingCharacter();
        return commandGs(p, n);
    // Any other control byte is skipped on its own with a diagnostic.
    default:
        return unknown(p, n, 1);
    }
}

// Skips at most `length` bytes. It stops before any control byte inside them so that byte is
// parsed as the next command: for ESC 0x1A, length 2 shrinks to 1 and 0x1A is handled next.
size_t VirtualPrinter::unknown(const uint8_t *p, size_t n, size_t length)
{
    // Clamping to n means this never returns 0. An unrecognised sequence is skipped at once rather
    // than waited for.
    length = std::min(length, n);
    // A control byte inside an unknown sequence starts the next command: keep it.
    for (size_t i = 1; i < length; ++i) {
        if (p[i] < 0x20) {
            length = i;
            break;
        }
    }
    // Only the skipped bytes appear in the diagnostic.
    diagnostic(QStringLiteral("unknown command %1, skipped").arg(hex(p, length)));
    return length;
}

// Payloads of up to 1024 bytes are waited for and dropped in one step. With a 5-byte header and
// 1024 data bytes, 1029 bytes are needed. At 1025 data bytes only the header is consumed, and
// parse() streams the rest away through m_skip.
size_t VirtualPrinter::skipData(size_t header, uint64_t dataBytes, size_t n)
{
    if (dataBytes <= maxBufferedCommand) {
        // Returns 0 until header and data have all arrived, so m_pending can grow to about header
        // plus 1024 bytes.
        NEED(header + dataBytes);
        return header + size_t(dataBytes);
    }
    NEED(header);
    m_skip = dataBytes;
    return header;
}

// Real-time commands: they are parsed even in the middle of a multi-byte character, because
// command() does not end the character for DLE.
size_t VirtualPrinter::commandDle(const uint8_t *p, size_t n)
{
    NEED(2);
    switch (p[1]) {
    case 0x04: { // DLE EOT n: real-time status
        NEED(3);
        // Statuses 1..4 answer one byte; any other n gets a diagnostic and no reply, but the three
        // bytes are still consumed.
        if (const std::optional<uint8_t> status = realTimeStatus(p[2]))
            reply(*status);
        else
            diagnostic(QStringLiteral("real-time status %1 not supported").arg(p[2]));
        return 3;
    }
    // Consumed with no effect.
    case 0x05: // DLE ENQ n: real-time request
        NEED(3);
        return 3;
    // Only fn 1 has an effect. The drawer number comes from the low bit of m: 0 gives drawer 1 and
    // 1 gives drawer 2.
    case 0x14: // DLE DC4 fn m t: real-time pulse and friends
        NEED(5);
        if (p[2] == 1)
            logEvent(QByteArray("Drawer ") + QByteArray::number((p[3] & 1) + 1) + " pulse");
        return 5;
    default:
        return unknown(p, n, 1);
    }
}

// Several byte values mean different commands depending on whether the native set (0) is active.
size_t VirtualPrinter::commandEsc(const uint8_t *p, size_t n)
{
    NEED(2);
    // Command set 0 may come from the cut test, a temporary selection or the persisted setting;
    // see activeCommandSet().
    const bool native = activeCommandSet() == 0;
    switch (p[1]) {
    case 0x40: // ESC @
        initialize();
        return 2;
    case 0x21: { // ESC ! n (native: 1B 21 05 00 / 1B 21 04 00 end double width / height)
        NEED(3);
        const uint8_t m = p[2];
        // In the native set, 05 or 04 followed by 00 is a four-byte "end double width/height". Any
        // other fourth byte falls through to the generic ESC ! n, leaving that byte for the next
        // command. NEED(4) still waits for the fourth byte first.
        if (native && (m == 0x05 || m == 0x04)) {
            NEED(4);
            if (p[3] == 0x00) {
                if (m == 0x05) {
                    m_modes.widthFactor = 1;
                    m_modes.oneLineDoubleWidth = false;
                } else {
                    m_modes.heightFactor = 1;
                    m_modes.oneLineDoubleHeight = false;
                }
                return 4;
            }
        }
        // Bit 0 font, bit 3 bold, bit 4 double height, bit 5 double width, bit 7 underline. For
        // example 0x38 gives bold at 2×2 in font 0. This also replaces factors set by GS !.
        m_modes.font = m & 0x01;
        m_modes.bold = m & 0x08;
        m_modes.heightFactor = (m & 0x10) ? 2 : 1;
        m_modes.widthFactor = (m & 0x20) ? 2 : 1;
        m_modes.underline = (m & 0x80) ? 1 : 0;
        return 3;
    }
    case 0x2D: // ESC - n
        NEED(3);
        // 0 is off, 1 thin, 2 thick. The mask and clamp map 3 to 2, byte 0x05 to 1 and '2' to 2.
        m_modes.underline = std::min(byteOrDigit(p[2]) & 0x03, 2);
        return 3;
    case 0x45: // native: ESC E bold on; ESC/POS: ESC E n
        if (native) {
            m_modes.bold = true;
            return 2;
        }
        NEED(3);
        // In the other set only the low bit of n counts.
        m_modes.bold = p[2] & 1;
        return 3;
    case 0x46: // ESC F bold off
        m_modes.bold = false;
        return 2;
    // Double strike is shown as bold.
    case 0x47: // ESC G n double strike
        NEED(3);
        m_modes.bold = p[2] & 1;
        return 3;
    // Italic on; ESC 5 below turns it off.
    case 0x34: // ESC 4 / ESC 5 italic on / off
        m_modes.italic = true;
        return 2;
    case 0x35:
        m_modes.italic = false;
        return 2;
    case 0x48: // ESC H normal pitch
        m_modes.font = 0;
        return 2;
    case 0x0F: // ESC SI condensed pitch
        m_modes.font = 1;
        return 2;
    case 0x4D: // ESC M n font
        NEED(3);
        // Only the low bit selects the font, so 2 and '2' both pick font 0.
        m_modes.font = byteOrDigit(p[2]) & 1;
        return 3;
    case 0x56: // native: ESC V quadruple on; ESC/POS: ESC V n 90 degree rotation
        // Native ESC V takes no parameter, while the other set reads one byte for rotation.
        if (native) {
            m_modes.quadruple = true;
            return 2;
        }
        NEED(3);
        m_modes.rotate90 = byteOrDigit(p[2]) & 1;
        return 3;
    case 0x57: // native: ESC W 00 quadruple off (ESC W 01 on); ESC/POS: print area in page mode
        // The native form reads one parameter; the other set's page-mode print area (ESC W plus 8
        // bytes) is consumed and ignored.
        if (native) {
            NEED(3);
            m_modes.quadruple = byteOrDigit(p[2]) & 1;
            return 3;
        }
        NEED(10);
        return 10;
    case 0x74: { // ESC t n character table
        NEED(3);
        // An unknown table number leaves the current table in place.
        if (CodeTables::kind(p[2]) == CodeTables::Kind::Unknown)
            diagnostic(QStringLiteral("character table %1 unknown, ignored").arg(p[2]));
        else
            m_modes.codeTable = p[2];
        return 3;
    }
    case 0x64: // ESC d n: print and feed n lines
        NEED(3);
        // Prints the current line first, then feeds n times the current line spacing: n = 3 with
        // spacing 30 feeds 90 dots. With n = 0 it only prints.
        m_pages.newLine(lineLayout());
        if (p[2] > 0)
            feedDots(p[2] * m_modes.lineSpacing);
        return 3;
    case 0x4A: // ESC J n: print and feed n dots
    case 0x41: // ESC A n: feed n dots
        NEED(3);
        // ESC J and ESC A both feed n dots without a separate line print.
        feedDots(p[2]);
        return 3;
    case 0x6D: // ESC m partial cut
        // Both cut forms go through cut(), which ignores them during a cut test or while printing
        // is blocked.
        cut(CutKind::Partial);
        return 2;
    case 0x69: // ESC i total cut
        cut(CutKind::Total);
        return 2;
    case 0x77: // ESC w: closes the cut-test body; nothing to do
        return 2;
    case 0x28: { // ESC ( f pL pH data
        NEED(5);
        // The body length is little-endian, so pL = 0x05 and pH = 0x00 give 5.
        const size_t len = size_t(p[3]) | size_t(p[4]) << 8;
        // Only function 0x41 with a 5-byte body matching these two marker bytes is logged, as a
        // buzzer event: count p[7], then on and off times in 100 ms units. For example 03 05 02
        // logs "Buzzer 3x 500/200 ms". Every other ESC ( body is skipped by its length.
        if (p[2] == 0x41 && len == 5) {
            NEED(10);
            if (p[5] == 0x61 && p[6] == 0x64) {
                logEvent(QByteArray("Buzzer ") + QByteArray::number(p[7]) + "x " + QByteArray::number(p[8] * 100)
                         + "/" + QByteArray::number(p[9] * 100) + " ms");
            }
            return 10;
        }
        return skipData(5, len, n);
    }
    case 0x63: { // ESC c x n (ESC c 5 n: panel keys, 0 enabled)
        NEED(4);
        // Only sub-function 5 is handled, and its sense is inverted: n = 0 enables the panel keys.
        // Other sub-functions consume four bytes and do nothing.
        if (p[2] == 0x35) {
            m_settings.panelKeys = (byteOrDigit(p[3]) & 1) == 0;
            settingsChanged();
        }
        return 4;
    }
    case 0x79: // ESC y d: panel keys, 1 enabled
        NEED(3);
        // Unlike ESC c 5, here 1 enables and 0 disables.
        m_settings.panelKeys = byteOrDigit(p[2]) & 1;
        settingsChanged();
        return 3;
    case 0x5A: // ESC Z: print the Unicode character sets
        printUnicodeSets();
        return 2;
    case 0x5B: // ESC [ c: print the Unicode block c
        NEED(3);
        // The parameter is the high byte of the block, so 0x25 prints U+2500..U+25FF.
        printUnicodeBlock(p[2]);
        return 3;
    case 0x70: // ESC p m t1 t2: drawer pulse
        NEED(5);
        // The drawer number comes from the low bit of m, digits included.
        logEvent(QByteArray("Drawer ") + QByteArray::number((byteOrDigit(p[2]) & 1) + 1) + " pulse");
        return 5;
    case 0x20: // ESC SP n right-side character spacing
        NEED(3);
        // Stored as given; glyphTemplate() clamps it to 255 for the glyph.
        m_modes.charSpacing = p[2];
        return 3;
    case 0x33: // ESC 3 n line spacing
        NEED(3);
        m_modes.lineSpacing = p[2];
        return 3;
    case 0x32: // ESC 2 default line spacing
        // Restores the default spacing of a fresh PrintModes.
        m_modes.lineSpacing = PrintModes{}.lineSpacing;
        return 2;
    case 0x61: // ESC a n alignment
        NEED(3);
        // 0, 1, 2 or their digits; 3 is clamped to 2.
        m_modes.align = std::min(byteOrDigit(p[2]) & 0x03, 2);
        return 3;
    case 0x7B: // ESC { n upside down
        NEED(3);
        m_modes.upsideDown = p[2] & 1;
        return 3;
    case 0x53: // native: ESC S n super/subscript; ESC/POS: ESC S standard mode
        // In the other set ESC S has no parameter and no effect.
        if (!native)
            return 2;
        NEED(3);
        // 0/1 choose the script form, and ESC T sets 2 to cancel it; configurationReply() reports
        // the value.
        m_modes.script = byteOrDigit(p[2]) & 1;
        return 3;
    case 0x54: // native: ESC T cancel super/subscript; ESC/POS: ESC T n print direction
        if (native) {
            m_modes.script = 2;
            return 2;
        }
        NEED(3);
        // The print direction is stored but is not applied to layout here.
        m_modes.direction = byteOrDigit(p[2]) & 0x03;
        return 3;
    // Page mode commands consume two bytes and leave the printer in standard mode.
    case 0x4C: // ESC L page mode (not modelled: stays in standard mode)
    case 0x0C: // ESC FF print in page mode
        return 2;
    case 0x24: // ESC $ nL nH absolute position
        NEED(4);
        // Little-endian dot position: 40 01 moves to 320.
        m_pages.moveTo(int(p[2]) | int(p[3]) << 8);
        return 4;
    case 0x5C: // ESC \ nL nH relative position
        // Relative positioning is consumed but does not move the print position.
        NEED(4);
        return 4;
    case 0x3D: // ESC = n
    case 0x25: // ESC % n
    case 0x52: // ESC R n
    case 0x72: // ESC r n
    case 0x55: // ESC U n
    case 0x3F: // ESC ? n
        NEED(3);
        // These one-parameter commands are parsed only to keep the stream in step.
        return 3;
    case 0x75: // ESC u n: peripheral status (drawer pin)
        NEED(3);
        // Reports the drawer pin level the host set with setDrawerHigh().
        reply(uint8_t(m_faults.drawerHigh ? 0x01 : 0x00));
        return 3;
    case 0x76: { // ESC v: paper sensor status
        uint8_t s = 0;
        // Near-end bits are set only when the near-end sensor is enabled, while paper-out bits
        // always are. Near end with the sensor on answers 0x03, and paper out answers 0x0C.
        if (m_faults.paper == PaperLevel::NearEnd && m_settings.nearEndSensor)
            s |= 0x03;
        if (m_faults.paper == PaperLevel::Out)
            s |= 0x0C;
        reply(s);
        return 2;
    }
    case 0x2A: { // ESC * m nL nH data: bit image
        NEED(5);
        const uint64_t columns = uint64_t(p[3]) | uint64_t(p[4]) << 8;
        // Data length is columns × 3 for modes 32 and 33, otherwise columns. With m = 33 and 200
        // columns, 600 bytes are buffered and dropped; with 400 columns, 1200 bytes are streamed
        // through m_skip.
        return skipData(5, columns * ((p[2] == 32 || p[2] == 33) ? 3 : 1), n);
    }
    case 0x26: { // ESC & y c1 c2 [x d1..d(y*x)]...: user-defined characters
        NEED(5);
        const size_t y = p[2];
        // A reversed code range or a height outside 1..3 is treated as an unknown five-byte
        // sequence.
        if (p[4] < p[3] || y == 0 || y > 3)
            return unknown(p, n, 5);
        size_t pos = 5;
        // Each code from c1 to c2 carries a width byte x and then y·x data bytes. With y = 3, one
        // code and x = 12, the command is 5 + 1 + 36 = 42 bytes.
        for (int c = p[3]; c <= p[4]; ++c) {
            // Checked at every step, so an incomplete definition returns 0 and is measured again
            // from the start when more bytes arrive.
            NEED(pos + 1);
            pos += 1 + y * p[pos];
            NEED(pos);
        }
        // The glyph data is only measured, not stored.
        return pos;
    }
    default:
        return unknown(p, n, 2);
    }
}

// FS commands. The kanji code system, spacing and mode go into the persistent settings, while
// print-mode parts go into m_modes.
size_t VirtualPrinter::commandFs(const uint8_t *p, size_t n)
{
    NEED(2);
    switch (p[1]) {
    case 0x26: // FS & kanji mode on
    case 0x2E: // FS . kanji mode off
        // FS & and FS . both write the persistent kanji mode, which printText() uses to decide
        // whether lead bytes start two-byte characters.
        m_settings.kanjiMode = p[1] == 0x26;
        settingsChanged();
        return 2;
    case 0x43: // FS C n kanji code system
        NEED(3);
        // Only the low bit counts, as a byte or as a digit.
        m_settings.kanjiCodeSystem = byteOrDigit(p[2]) & 1;
        settingsChanged();
        return 3;
    case 0x53: // FS S r l kanji character spacing (right, then left)
        NEED(4);
        // Stored and applied only to wide glyphs, by wideGlyph().
        m_settings.kanjiRightSpacing = p[2];
        m_settings.kanjiLeftSpacing = p[3];
        settingsChanged();
        return 4;
    case 0x21: // FS ! n kanji print mode
        NEED(3);
        // Bit 2 double width, bit 3 double height, bit 7 underline; any other bits are ignored.
        m_modes.kanjiDoubleWidth = p[2] & 0x04;
        m_modes.kanjiDoubleHeight = p[2] & 0x08;
        m_modes.kanjiUnderline = (p[2] & 0x80) ? 1 : 0;
        return 3;
    case 0x2D: // FS - n kanji underline
        NEED(3);
        m_modes.kanjiUnderline = std::min(byteOrDigit(p[2]) & 0x03, 2);
        return 3;
    case 0x57: // FS W n kanji quadruple size
        NEED(3);
        // Turns kanji double width and double height on or off together.
        m_modes.kanjiDoubleWidth = m_modes.kanjiDoubleHeight = byteOrDigit(p[2]) & 1;
        return 3;
    case 0x70: // FS p n m: print NV bit image
        return printNvImage(p, n);
    case 0x71: // FS q n [xL xH yL yH d...]...: define NV bit images (replaces all)
        NEED(3);
        // FS q with a count of 0 consumes its three bytes and does nothing; the stored images are
        // left as they are.
        if (p[2] == 0) {
            diagnostic(QStringLiteral("FS q with no images, ignored"));
            return 3;
        }
        // After the 3-byte header, the image data flows through parse() to m_image until the
        // receiver reports done.
        return startImage(ImageReceiver::nvDefinition(p[2]), 3);
    case 0x32: // FS 2 c1 c2 d1..d72: user-defined kanji
        // A fixed 76 bytes: FS 2 c1 c2 plus 72 data bytes, parsed and dropped.
        NEED(76);
        return 76;
    case 0x3F: // FS ? c1 c2
        NEED(4);
        return 4;
    default:
        return unknown(p, n, 2);
    }
}

// GS commands; sequences that carry data use skipData() or an image receiver, so long payloads are
// never held whole.
size_t VirtualPrinter::commandGs(const uint8_t *p, size_t n)
{
    NEED(2);
    switch (p[1]) {
    case 0xF9:
        return commandExtension(p, n);
    case 0xF8: // GS F8 46 restart; GS F8 49/4F/44/4D/45/55/43 firmware transfer
        NEED(3);
        // GS F8 46 restarts the printer without touching power or the persisted settings. Firmware
        // frame codes go to the firmware receiver, and any other third byte is unknown.
        if (p[2] == 0x46) {
            restart("Restart");
            return 3;
        }
        if (FirmwareReceiver::isFrameCode(p[2]))
            return firmwareFrame(p, n);
        return unknown(p, n, 3);
    case 0xFA: { // GS FA d printer language
        NEED(3);
        // 0..2 or their digits; printSetup() picks its title by this index.
        const int language = byteOrDigit(p[2]);
        if (language >= 0 && language <= 2) {
            m_settings.language = language;
            settingsChanged();
        } else {
            diagnostic(QStringLiteral("printer language %1 unknown, ignored").arg(p[2]));
        }
        return 3;
    }
    case 0x56: { // GS V m [n]: cut
        NEED(3);
        const uint8_t m = p[2];
        // 0 or '0' is a total cut, and 1 or '1' a partial cut, both three bytes long.
        if (m == 0x00 || m == 0x30) {
            cut(CutKind::Total);
            return 3;
        }
        if (m == 0x01 || m == 0x31) {
            cut(CutKind::Partial);
            return 3;
        }
        // These forms feed n dots, then cut: odd m is total and even m partial, so 0x41 and 0x67
        // cut fully while 0x42 and 0x68 cut partly.
        if (m == 0x41 || m == 0x42 || m == 0x61 || m == 0x62 || m == 0x67 || m == 0x68) {
            NEED(4);
            feedDots(p[3]);
            cut((m & 1) ? CutKind::Total : CutKind::Partial);
            return 4;
        }
        return unknown(p, n, 3);
    }
    case 0x49: { // GS I n: printer identification
        NEED(3);
        switch (p[2]) {
        case 0x01:
        case 0x31:
            // The same value the firmware receiver was built with.
            reply(uint8_t(m_options.model == PrinterModel::RX7300 ? 0x73 : 0x71));
            break;
        case 0x02:
        case 0x32:
            // The low bit tells whether kanji fonts are present.
            reply(uint8_t(0x02 | (m_faults.kanjiFonts ? 0x01 : 0x00)));
            break;
        case 0x03:
        case 0x33:
            reply(uint8_t(0x10));
            break;
        case 0x41:
            // The version string is framed by 0x5F and a terminating NUL, like the other text
            // answers.
            reply('\x5F' + m_firmware.store().version + '\0');
            break;
        case 0x42:
            reply(QByteArray("\x5F" "VARNHOLT", 9) + '\0');
            break;
        case 0x43:
            reply('\x5F' + productCode() + '\0');
            break;
        case 0x44:
            reply(QByteArray("\x5F" "VP0000001", 10) + '\0');
            break;
        // Unsupported ids get a diagnostic and no reply.
        default:
            diagnostic(QStringLiteral("printer id %1 not supported").arg(p[2]));
            break;
        }
        return 3;
    }
    case 0x21: // GS ! n character size
        NEED(3);
        // Bits 4..6 give width and bits 0..2 height, each 1..8: 0x11 is 2×2 and 0x70 is width 8,
        // height 1.
        m_modes.widthFactor = ((p[2] >> 4) & 0x07) + 1;
        m_modes.heightFactor = (p[2] & 0x07) + 1;
        return 3;
    case 0x42: // GS B n reverse
        NEED(3);
        m_modes.reverse = p[2] & 1;
        return 3;
    case 0x62: // GS b n smoothing
        NEED(3);
        m_modes.smoothing = p[2] & 1;
        return 3;
    case 0x2F: // GS / m: print downloaded bit image
        return printDownloadedImage(p, n);
    case 0x4C: // GS L nL nH left margin
        NEED(4);
        // Little-endian dots, capped so at least 24 dots of line remain: on a 512-dot paper the
        // margin is at most 488.
        m_modes.leftMargin = std::min(int(p[2]) | int(p[3]) << 8, m_pages.paperWidth() - 24);
        return 4;
    case 0x57: // GS W, GS P, GS $, GS \ : two-byte parameters
    case 0x50:
    case 0x24:
    case 0x5C:
        // Consumed and ignored.
        NEED(4);
        return 4;
    case 0x68: // GS h n: bar height, dots
        NEED(3);
        // A height of 0 is rejected, keeping the previous height.
        if (p[2] >= 1)
            m_modes.barcodeHeight = p[2];
        else
            diagnostic(QStringLiteral("barcode height 0 out of range, ignored"));
        return 3;
    case 0x77: // GS w n: module width, dots
        NEED(3);
        // Widths outside 1..6 keep the previous module width.
        if (p[2] >= 1 && p[2] <= 6)
            m_modes.barcodeModule = p[2];
        else
            diagnostic(QStringLiteral("barcode module width %1 out of range, ignored").arg(p[2]));
        return 3;
    case 0x48: // GS H n: human-readable text position
        NEED(3);
        // Accepts 0..3 or '0'..'3'. A byte such as 0x40 becomes 64 and is rejected.
        if (byteOrDigit(p[2]) <= 3)
            m_modes.barcodeText = byteOrDigit(p[2]);
        else
            diagnostic(QStringLiteral("barcode text position %1 out of range, ignored").arg(p[2]));
        return 3;
    case 0x66: // GS f n: human-readable text font
        NEED(3);
        if (byteOrDigit(p[2]) <= 1)
            m_modes.barcodeFont = byteOrDigit(p[2]);
        else
            diagnostic(QStringLiteral("barcode text font %1 out of range, ignored").arg(p[2]));
        return 3;
    case 0x61: // GS a, T, E: one-byte parameters
    case 0x54:
    case 0x45:
        NEED(3);
        return 3;
    case 0x3A: // GS : macro definition
        // GS : is consumed as two bytes and no macro is recorded.
        return 2;
    case 0x72: { // GS r n: transmit status
        NEED(3);
        // 1 or '1' reports the paper sensors with the same bits as ESC v, and 2 or '2' the drawer
        // pin like ESC u. Other n consume three bytes with no reply.
        if (p[2] == 1 || p[2] == 49) {
            uint8_t s = 0;
            if (m_faults.paper == PaperLevel::NearEnd && m_settings.nearEndSensor)
                s |= 0x03;
            if (m_faults.paper == PaperLevel::Out)
                s |= 0x0C;
            reply(s);
        } else if (p[2] == 2 || p[2] == 50) {
            reply(uint8_t(m_faults.drawerHigh ? 0x01 : 0x00));
        }
        return 3;
    }
    case 0x6B: // GS k: barcode
        return commandBarcode(p, n);
    case 0x76: { // GS v 0 m xL xH yL yH data: raster bit image
        NEED(8);
        // Only GS v 0 is known; other third bytes are skipped as unknown three-byte sequences.
        if (p[2] != 0x30)
            return unknown(p, n, 3);
        int mode = byteOrDigit(p[3]);
        // Modes above 3, after digit mapping, fall back to 0 with a diagnostic instead of
        // rejecting the image.
        if (mode > 3) {
            diagnostic(QStringLiteral("raster image mode %1 unknown, printed normal size").arg(p[3]));
            mode = 0;
        }
        // Width and height are little-endian; the data after the 8-byte header goes to the raster
        // receiver through parse().
        return startImage(ImageReceiver::raster(p[4] | p[5] << 8, p[6] | p[7] << 8, mode), 8);
    }
    case 0x2A: // GS * x y data: define downloaded bit image
        NEED(4);
        // x and y go to the download receiver, and the data after the 4-byte header follows
        // through parse().
        return startImage(ImageReceiver::download(p[2], p[3]), 4);
    case 0x28: { // GS ( k: two-dimensional symbol; GS ( f pL pH data: others skipped
        NEED(3);
        if (p[2] == 0x6B)
            return commandSymbol(p, n);
        // Any other GS ( function is skipped by its little-endian length.
        NEED(5);
        return skipData(5, uint64_t(p[3]) | uint64_t(p[4]) << 8, n);
    }
    case 0x38: { // GS 8 L p1 p2 p3 p4 data
        NEED(7);
        if (p[2] != 0x4C)
            return unknown(p, n, 3);
        // A four-byte little-endian length, so bodies far above 1024 bytes are common here and are
        // streamed away through m_skip.
        const uint64_t len = uint64_t(p[3]) | uint64_t(p[4]) << 8 | uint64_t(p[5]) << 16 | uint64_t(p[6]) << 24;
        return skipData(7, len, n);
    }
    default:
        return unknown(p, n, 2);
    }
}

// GS F9 extensions: wireless settings, images and the buzzer have their own layouts, and every
// other known sub-command is exactly four bytes.
size_t VirtualPrinter::commandExtension(const uint8_t *p, size_t n)
{
    NEED(3);
    const uint8_t c = p[2];
    if (c == 0x57) { // wireless settings: mode sec ch ls lp SSID pass
        NEED(8);
        // Header of 8 bytes plus SSID and passphrase lengths: with ls = 4 and lp = 8 the command
        // is 20 bytes.
        const size_t total = 8 + size_t(p[6]) + size_t(p[7]);
        NEED(total);
        m_settings.wirelessMode = p[3];
        m_settings.wirelessSecurity = p[4];
        m_settings.wirelessChannel = p[5];
        // Both strings are stored as raw bytes, and the "wireless" control shows them in hex.
        m_settings.wirelessSsid = QByteArray(reinterpret_cast<const char *>(p + 8), p[6]);
        m_settings.wirelessPassphrase = QByteArray(reinterpret_cast<const char *>(p + 8 + p[6]), p[7]);
        settingsChanged();
        return total;
    }
    if (c == 0x4E) // images: 00 inventory, 01 clear NV images
        return imageExtension(p, n);
    if (c == 0x44) { // buzzer after cut: m t
        NEED(5);
        // cut() reads mode 1 as the internal and 2 as the external buzzer, with the time in 100 ms
        // units. Modes above 2 keep the old setting.
        if (p[3] <= 2) {
            m_settings.buzzerAfterCutMode = p[3];
            m_settings.buzzerAfterCutTime = p[4];
            settingsChanged();
        } else {
            diagnostic(QStringLiteral("buzzer after cut mode %1 unknown, ignored").arg(p[3]));
        }
        return 5;
    }
    static constexpr uint8_t fourByte[] = {0x1F, 0x20, 0x21, 0x23, 0x29, 0x2B, 0x2C, 0x2D,
                                           0x35, 0x37, 0x41, 0x42, 0x43, 0x4C, 0x53, 0x54};
    // Sub-commands not in the list are unknown three-byte sequences.
    if (std::find(std::begin(fourByte), std::end(fourByte), c) == std::end(fourByte))
        return unknown(p, n, 3);
    NEED(4);
    const uint8_t b = p[3];
    // Some cases check the raw byte b and others the digit form d. For example, intensity accepts
    // '3', but the paper width index takes only raw bytes.
    const int d = byteOrDigit(b);
    auto rejected = [&](const char *what) {
        diagnostic(QStringLiteral("%1 %2 out of range, ignored").arg(QLatin1String(what)).arg(b));
    };
    switch (c) {
    case 0x1F: // end cut test
        // Only the byte 0x31 ends the test; other values are rejected and the test keeps running.
        if (b == 0x31)
            endCutTest();
        else
            rejected("end cut test");
        break;
    case 0x20: // begin cut test
        beginCutTest();
        break;
    case 0x21: { // paper width index
        // The allowed index range depends on the model: up to 6 or up to 9.
        const int maxIndex = m_options.model == PrinterModel::RX7300 ? 6 : 9;
        if (b <= maxIndex) {
            m_settings.paperWidthIndex = b;
            settingsChanged();
            // Applies the new width at once, flushing what was laid out at the old width first.
            applyPaperWidth();
        } else {
            rejected("paper width");
        }
        break;
    }
    case 0x23: // partial-cut timing
        if (b <= 100) {
            m_settings.cutTiming = b;
            settingsChanged();
        } else {
            rejected("partial-cut timing");
        }
        break;
    case 0x29: // print the setup configuration
        printSetup();
        break;
    case 0x2B: // intensity
        // Updated both in the settings and on the pages, so the next printed output uses it.
        if (d >= 0 && d <= 4) {
            m_settings.intensity = d;
            m_pages.setIntensity(d);
            settingsChanged();
        } else {
            rejected("intensity");
        }
        break;
    case 0x2C: // paper-near-end sensor
        if (d == 0 || d == 1) {
            m_settings.nearEndSensor = d == 1;
            settingsChanged();
        } else {
            rejected("near-end sensor");
        }
        break;
    case 0x2D: // print priority
        if (d == 0 || d == 1) {
            m_settings.priority = d;
            settingsChanged();
        } else {
            rejected("print priority");
        }
        break;
    case 0x35: // command set, kept across restarts
        // Persisted, and it also cancels any temporary set. The change is logged only when the
        // value differs, but the state is saved either way.
        if (b <= 1) {
            const bool changed = m_settings.commandSet != b;
            m_settings.commandSet = b;
            m_temporarySet = -1;
            if (changed)
                logEvent(b == 0 ? "Command set ESC/Vexa" : "Command set ESC/POS");
            settingsChanged();
        } else {
            rejected("command set");
        }
        break;
    case 0x37: { // default code table, by the list the printer's kanji support selects
        // The accepted values depend on kanji support; a negative result means b is not in the
        // list.
        const int table = CodeTables::selectCodeTable(b, m_faults.kanjiFonts);
        if (table >= 0) {
            // Both the default and the current table change, unlike ESC t, which changes only the
            // current one.
            m_settings.codeTable = table;
            m_modes.codeTable = table;
            settingsChanged();
        } else {
            rejected(m_faults.kanjiFonts ? "char code system" : "code table");
        }
        break;
    }
    case 0x42: // outcome of the last barcode (06 printed, 15 not), then forgotten
        // A one-shot answer: the flag is cleared after each query, so asking twice reports "not
        // printed" the second time.
        reply(uint8_t(m_barcodePrinted ? 0x06 : 0x15));
        m_barcodePrinted = false;
        break;
    case 0x41: // query kanji support
        reply(uint8_t(m_faults.kanjiFonts ? 'E' : 'N'));
        break;
    case 0x43: // query command set / print configuration
        // 0 reports the persisted command set and 1 the 34-byte configuration block; other values
        // are rejected with no reply.
        if (b == 0x00)
            reply(uint8_t(m_settings.commandSet));
        else if (b == 0x01)
            reply(configurationReply());
        else
            rejected("query");
        break;
    case 0x4C: { // read event log
        const QByteArray text = m_log.text();
        QByteArray r;
        // Two-byte little-endian length before the text: 300 bytes of log start with 2C 01.
        r.append(char(text.size() & 0xFF));
        r.append(char((text.size() >> 8) & 0xFF));
        r += text;
        reply(r);
        break;
    }
    case 0x53: // extended status
        reply(extendedStatus());
        break;
    case 0x54: // temporary command set n / FF restore
        if (b <= 1) {
            // Not persisted: restart(), power-on and GS F9 35 all clear it. Both forms are
            // acknowledged with 0x06.
            m_temporarySet = b;
            reply(uint8_t(0x06));
        } else if (b == 0xFF) {
            m_temporarySet = -1;
            reply(uint8_t(0x06));
        } else {
            rejected("temporary command set");
        }
        break;
    }
    // Every sub-command in the list, accepted or rejected, consumes four bytes.
    return 4;
}

#undef NEED

// ---------------------------------------------------------------------------------------
// Printing

bool VirtualPrinter::canPrint()
{
    // High temperature and near-end paper do not stop printing; only these four faults do.
    const bool able = !m_faults.coverOpen && m_faults.paper != PaperLevel::Out && !m_faults.offline
                      && !m_faults.cutterError;
    if (able) {
        m_discardNoted = false;
    } else if (!m_discardNoted) {
        m_discardNoted = true;
        logEvent("Print data discarded (off-line)");
    }
    return able;
}

// Builds the glyph that text in the current modes starts from; wideGlyph() adds the kanji settings
// on top.
Glyph VirtualPrinter::glyphTemplate() const
{
    Glyph g;
    if (m_modes.bold)
        g.flags |= Glyph::Bold;
    if (m_modes.italic)
        g.flags |= Glyph::Italic;
    // Underline 1 is thin, and 2 or more is thick.
    if (m_modes.underline == 1)
        g.flags |= Glyph::Underline;
    else if (m_modes.underline >= 2)
        g.flags |= Glyph::ThickUnderline;
    if (m_modes.font == 1)
        g.flags |= Glyph::FontB;
    if (m_modes.reverse)
        g.flags |= Glyph::Reverse;
    if (m_modes.smoothing)
        g.flags |= Glyph::Smooth;
    if (m_modes.upsideDown)
        g.flags |= Glyph::UpsideDown;
    int w = m_modes.widthFactor;
    int h = m_modes.heightFactor;
    // Quadruple and one-line double size raise the factor to at least 2 but never lower a larger
    // one: width 3 stays 3.
    if (m_modes.quadruple || m_modes.oneLineDoubleWidth)
        w = std::max(w, 2);
    if (m_modes.quadruple || m_modes.oneLineDoubleHeight)
        h = std::max(h, 2);
    // GS ! already limits factors to 1..8, and the clamp keeps any other path inside the same
    // range.
    g.widthFactor = uint8_t(std::clamp(w, 1, 8));
    g.heightFactor = uint8_t(std::clamp(h, 1, 8));
    g.rightSpacing = uint8_t(std::min(m_modes.charSpacing, 255));
    return g;
}

LineLayout VirtualPrinter::lineLayout() const
{
    // Spacing, alignment and margin are taken from the modes at each call, so a change applies to
    // the next line laid out.
    return LineLayout{m_modes.lineSpacing, m_modes.align, m_modes.leftMargin};
}

void VirtualPrinter::printText(const uint8_t *s, size_t n)
{
    // With no page sink nothing is kept, so the text is dropped and any half-received character is
    // forgotten without a U+FFFD glyph.
    if (!m_pages.hasSink()) {
        m_leadByte = 0;
        m_utf8Need = 0;
        return; // nothing is kept: no need to lay anything out
    }
    // When printing is blocked the run is dropped, but a pending lead byte or UTF-8 state stays
    // for the next run.
    if (!canPrint())
        return;
    // The modes cannot change inside a run of text: one template for the whole run.
    const Glyph narrow = glyphTemplate();
    // Computed once per run because the modes cannot change within it; the lambda picks narrow or
    // wide per character.
    const Glyph wide = wideGlyph(narrow);
    const LineLayout layout = lineLayout();
    auto put = [&](char32_t code, bool isWide) {
        Glyph g = isWide ? wide : narrow;
        g.code = code;
        m_pages.addGlyph(g, layout);
    };
    const int table = m_modes.codeTable;
    const CodeTables::Kind kind = CodeTables::kind(table);
    // Single-byte and unknown tables map each byte through a 256-entry table, one narrow glyph per
    // byte.
    if (kind == CodeTables::Kind::SingleByte || kind == CodeTables::Kind::Unknown) {
        const std::array<char32_t, 256> &single = CodeTables::singleByte(table);
        for (size_t i = 0; i < n; ++i)
            put(single[s[i]], false);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = s[i];
        if (kind == CodeTables::Kind::Utf8) {
            // Continuation bytes add six bits each. For "é", C3 A9 gives 3 after C3, then (3 << 6)
            // | 0x29 = 0xE9, which is printed when the count reaches 0.
            if (m_utf8Need > 0) {
                if ((b & 0xC0) == 0x80) {
                    m_utf8Code = (m_utf8Code << 6) | (b & 0x3F);
                    if (--m_utf8Need == 0) {
                        // Values above U+10FFFF and surrogates become one narrow U+FFFD.
                        const bool valid = m_utf8Code <= 0x10FFFF && !(m_utf8Code >= 0xD800 && m_utf8Code <= 0xDFFF);
                        put(valid ? m_utf8Code : char32_t(0xFFFD), valid && isWideCodePoint(m_utf8Code));
                    }
                    // The state lives in members, so a character split between two receive calls
                    // is still joined.
                    continue;
                }
                // A byte that is not a continuation ends the broken sequence with U+FFFD. It then
                // falls through and is read as the start of a new character.
                m_utf8Need = 0;
                put(0xFFFD, false);
            }
            if (b < 0x80) {
                put(b, false);
            } else if ((b & 0xE0) == 0xC0) {
                m_utf8Code = b & 0x1F;
                m_utf8Need = 1;
            } else if ((b & 0xF0) == 0xE0) {
                m_utf8Code = b & 0x0F;
                m_utf8Need = 2;
            } else if ((b & 0xF8) == 0xF0) {
                m_utf8Code = b & 0x07;
                m_utf8Need = 3;
            } else {
                // Stray continuation bytes and 0xF8..0xFF each print U+FFFD.
                put(0xFFFD, false);
            }
        } else { // two-byte tables
            // The lead byte is held across runs and calls, and the next byte completes a wide
            // character. A trail byte below 0x20 never reaches here, because it starts a command
            // and endPendingCharacter() ends the character.
            if (m_leadByte) {
                put(CodeTables::decodePair(table, m_leadByte, b), true);
                m_leadByte = 0;
            } else if ((kind == CodeTables::Kind::DoubleByte || m_settings.kanjiMode)
                       && CodeTables::isLeadByte(table, b)) {
                // Pure two-byte tables always take lead bytes; the other two-byte kinds do so only
                // while kanji mode is on.
                m_leadByte = b;
            } else {
                // Outside a pair, ASCII passes through and high bytes print U+FFFD.
                put(b < 0x80 ? char32_t(b) : char32_t(0xFFFD), false);
            }
        }
    }
}

void VirtualPrinter::endPendingCharacter()
{
    // Ends a half-received character with one U+FFFD; with no sink the state is cleared silently.
    if (m_leadByte || m_utf8Need) {
        m_leadByte = 0;
        m_utf8Need = 0;
        if (m_pages.hasSink())
            printCodePoint(0xFFFD, false);
    }
}

// Adds the wide flag and kanji settings to a narrow glyph. Kanji double size only raises factors,
// and the kanji spacing replaces the narrow character spacing.
Glyph VirtualPrinter::wideGlyph(Glyph g) const
{
    g.flags |= Glyph::Wide;
    if (m_modes.kanjiDoubleWidth)
        g.widthFactor = std::max<uint8_t>(g.widthFactor, 2);
    if (m_modes.kanjiDoubleHeight)
        g.heightFactor = std::max<uint8_t>(g.heightFactor, 2);
    // Kanji underline only adds flags, so a glyph already underlined by ESC - stays underlined.
    if (m_modes.kanjiUnderline == 1)
        g.flags |= Glyph::Underline;
    else if (m_modes.kanjiUnderline == 2)
        g.flags |= Glyph::ThickUnderline;
    g.rightSpacing = uint8_t(std::min(m_settings.kanjiRightSpacing, 255));
    g.leftSpacing = uint8_t(std::min(m_settings.kanjiLeftSpacing, 255));
    return g;
}

void VirtualPrinter::printCodePoint(char32_t code, bool wide)
{
    Glyph g = wide ? wideGlyph(glyphTemplate()) : glyphTemplate();
    // Replaces surrogates and values beyond U+10FFFF, which can arrive through printLine()
    // strings.
    g.code = (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ? char32_t(0xFFFD) : code;
    m_pages.addGlyph(g, lineLayout());
}

// Prints the printer's own text, such as reports and tests, in default modes but the current code
// table, so they look the same whatever the host has set.
void VirtualPrinter::printLine(const QString &text, bool doubleSize)
{
    // Checked once per line, not per character.
    if (!m_pages.hasSink() || !canPrint())
        return;
    const PrintModes saved = m_modes;
    m_modes = PrintModes{};
    m_modes.codeTable = saved.codeTable;
    if (doubleSize)
        m_modes.widthFactor = m_modes.heightFactor = 2;
    for (const char32_t c : text.toUcs4())
        printCodePoint(c, isWideCodePoint(c));
    // Each call prints exactly one line, and the saved modes are restored afterwards.
    m_pages.newLine(lineLayout());
    m_modes = saved;
}

void VirtualPrinter::lineFeed()
{
    // When the line cannot be printed it is discarded, not kept for later.
    if (m_pages.hasSink() && canPrint())
        m_pages.newLine(lineLayout());
    else
        m_pages.clearLine();
    // One-line double size lasts only until the line ends, printed or not.
    m_modes.oneLineDoubleWidth = false;
    m_modes.oneLineDoubleHeight = false;
}

void VirtualPrinter::feedDots(int dots)
{
    // Feeds are silently dropped while printing is blocked or there is no sink.
    if (m_pages.hasSink() && canPrint())
        m_pages.feed(dots, lineLayout());
}

void VirtualPrinter::cut(CutKind kind)
{
    // endCutTest() clears m_cutTest before its own cut, so that cut goes through.
    if (m_cutTest)
        return; // the cut test cuts once, at its end
    if (!canPrint()) {
        // A blocked cut is logged only when the cutter error is the reason.
        if (m_faults.cutterError)
            logEvent("Cut failed (cutter error)");
        return;
    }
    QByteArray event = kind == CutKind::Partial ? "Partial cut" : "Total cut";
    // The buzzer is noted in the same event: mode 1 with time 5 logs "Partial cut, internal buzzer
    // 500 ms".
    if (m_settings.buzzerAfterCutMode != 0) {
        event += m_settings.buzzerAfterCutMode == 1 ? ", internal buzzer " : ", external buzzer ";
        event += QByteArray::number(m_settings.buzzerAfterCutTime * 100) + " ms";
    }
    logEvent(event);
    m_pages.cut(kind, lineLayout());
}

// ESC @ state: the modes return to default with the persisted default table, and the PDF417
// settings, unprinted line, downloaded image and pending character are dropped. The persisted
// settings, the temporary command set and the cut test are left as they are.
void VirtualPrinter::initialize()
{
    const int table = m_settings.codeTable;
    m_modes = PrintModes{};
    m_modes.codeTable = table;
    m_pdf417 = Pdf417Settings{};
    m_pages.clearLine();
    m_downloaded.reset();
    m_leadByte = 0;
    // Cleared without printing U+FFFD, unlike endPendingCharacter().
    m_utf8Need = 0;
}

// Used for GS F8 46 and power-on; beyond initialize(), it also clears the temporary set, the cut
// test and any staged firmware.
void VirtualPrinter::restart(const QByteArray &event)
{
    logEvent(event);
    initialize();
    m_temporarySet = -1;
    m_cutTest = false;
    m_firmware.discardStaging();
}

// While the test runs, activeCommandSet() reports the native set and cut() ignores cuts.
void VirtualPrinter::beginCutTest()
{
    m_cutTest = true;
    logEvent("Cut test");
}

void VirtualPrinter::endCutTest()
{
    // Ending a test that is not running does nothing, so the report is never printed twice.
    if (!m_cutTest)
        return;
    m_cutTest = false;
    initialize();
    printLine(QStringLiteral("CUT TEST"), true);
    printLine(QStringLiteral("Partial cut timing: %1").arg(m_settings.cutTiming));
    // Columns fit 12-dot cells: a 384-dot paper gives 32 columns, and the ruler repeats 0..9
    // across them.
    const int columns = m_pages.paperWidth() / 12;
    QString ruler;
    for (int i = 0; i < columns; ++i)
        ruler += QChar(u'0' + (i % 10));
    printLine(ruler);
    QString shades;
    for (int i = 0; i < columns; ++i)
        shades += QChar(u"\u2591\u2592\u2593\u2588"[(i / 4) % 4]);
    printLine(shades);
    printLine(shades);
    cut(CutKind::Partial);
}

void VirtualPrinter::printSetup()
{
    // Indexed by the language setting, which is clamped to 0..2.
    static const char *const titles[] = {"Configuration", "Configura\u00e7\u00e3o", "Configuraci\u00f3n"};
    const PrinterSettings &s = m_settings;
    // The same millimetre value applyPaperWidth() turns into dots.
    const int widthMm = printableWidthMm(s.paperWidthIndex);
    printLine(QString::fromUtf8(titles[std::clamp(s.language, 0, 2)]), true);
    printLine(QStringLiteral("Varnholt %1").arg(QString::fromLatin1(productCode())));
    printLine(QStringLiteral("Firmware ") + QString::fromLatin1(m_firmware.store().version));
    printLine(QStringLiteral("Command set: %1").arg(s.commandSet == 0 ? "ESC/Vexa" : "ESC/POS"));
    printLine(QStringLiteral("Intensity: %1").arg(QLatin1String(intensityName(s.intensity))));
    printLine(QStringLiteral("Paper width: %1 (printable %2 mm)").arg(s.paperWidthIndex).arg(widthMm));
    printLine(QStringLiteral("Priority: %1").arg(s.priority == 0 ? "speed" : "quality"));
    printLine(QStringLiteral("Partial cut timing: %1").arg(s.cutTiming));
    printLine(QStringLiteral("Near-end sensor: %1").arg(s.nearEndSensor ? "on" : "off"));
    printLine(QStringLiteral("Panel keys: %1").arg(s.panelKeys ? "enabled" : "disabled"));
    // The international table is printed with a fixed description; every other table shows its
    // name and number.
    if (s.codeTable == CodeTables::International)
        printLine(QStringLiteral("Code table: international (ISO-8859-1)"));
    else
        printLine(QStringLiteral("Code table: %1 (%2)").arg(QLatin1String(CodeTables::name(s.codeTable))).arg(s.codeTable));
    printLine(QStringLiteral("Kanji: %1, code system %2, spacing %3/%4")
                  .arg(s.kanjiMode ? "on" : "off")
                  .arg(s.kanjiCodeSystem)
                  .arg(s.kanjiRightSpacing)
                  .arg(s.kanjiLeftSpacing));
    printLine(QStringLiteral("Buzzer after cut: %1, %2 ms")
                  .arg(s.buzzerAfterCutMode == 0 ? "off" : s.buzzerAfterCutMode == 1 ? "internal" : "external")
                  .arg(s.buzzerAfterCutTime * 100));
    // A 48-dot feed clears the text before the partial cut.
    feedDots(48);
    cut(CutKind::Partial);
}

void VirtualPrinter::printUnicodeSets()
{
    printLine(QStringLiteral("Unicode character sets"));
    printLine(QStringLiteral("0020-007E Basic Latin"));
    printLine(QStringLiteral("00A0-00FF Latin-1"));
    printLine(QStringLiteral("0100-017F Latin Extended-A"));
    printLine(QStringLiteral("0370-03FF Greek"));
    printLine(QStringLiteral("0400-04FF Cyrillic"));
    printLine(QStringLiteral("0590-05FF Hebrew"));
    printLine(QStringLiteral("0600-06FF Arabic"));
    printLine(QStringLiteral("2500-259F Box drawing, blocks"));
    // The CJK lines appear only when kanji fonts are present.
    if (m_faults.kanjiFonts) {
        printLine(QStringLiteral("3000-30FF CJK symbols, kana"));
        printLine(QStringLiteral("4E00-9FFF CJK ideographs"));
        printLine(QStringLiteral("AC00-D7A3 Hangul"));
        printLine(QStringLiteral("FF00-FFEF Full-width forms"));
    }
}

void VirtualPrinter::printUnicodeBlock(int block)
{
    // The whole header is upper-cased, so block 0x25 prints "UNICODE 2500".
    printLine(QStringLiteral("Unicode %1").arg(block << 8, 4, 16, QLatin1Char('0')).toUpper());
    for (int row = 0; row < 16; ++row) {
        // Each row starts with its hex digit (0..F), followed by 16 characters.
        QString line = QStringLiteral("%1: ").arg(row, 1, 16).toUpper();
        for (int col = 0; col < 16; ++col) {
            const char32_t c = char32_t((block << 8) | (row << 4) | col);
            // Control codes, C1 codes and surrogate positions show as spaces, so printLine() never
            // receives them.
            const bool printable = c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c <= 0xDFFF);
            line += printable ? QString::fromUcs4(&c, 1) : QStringLiteral(" ");
        }
        printLine(line);
    }
}

// ---------------------------------------------------------------------------------------
// Replies and state

void VirtualPrinter::reply(const QByteArray &bytes)
{
    // Outside receive(), such as during host controls, there is no reply buffer and the bytes are
    // dropped.
    if (m_replies)
        m_replies->append(bytes);
}

void VirtualPrinter::reply(uint8_t byte)
{
    if (m_replies)
        m_replies->append(char(byte));
}

// Before a sink is set, up to 16 messages are held for setDiagnosticSink(); any further ones are
// lost.
void VirtualPrinter::diagnostic(const QString &text)
{
    if (m_diagnostics)
        m_diagnostics(text);
    else if (m_earlyDiagnostics.size() < 16)
        m_earlyDiagnostics << text; // before a sink is set (loading the state): handed over later
}

void VirtualPrinter::logEvent(const QByteArray &text)
{
    // Every logged event rewrites the whole state file, settings included.
    m_log.add(text);
    saveState();
}

void VirtualPrinter::settingsChanged()
{
    saveState();
}

void VirtualPrinter::applyPaperWidth()
{
    // At 8 dots per mm, a 72 mm printable width becomes 576 dots.
    const int dots = printableWidthMm(m_settings.paperWidthIndex) * 8; // 203 dpi: 8 dots per mm
    if (dots == m_pages.paperWidth())
        return;
    // Lines already laid out are flushed at the old width before the width changes.
    m_pages.flush(lineLayout()); // paper printed at the old width comes out as it was
    m_pages.setPaperWidth(dots);
    // Intensity is applied again after the width is set.
    m_pages.setIntensity(m_settings.intensity);
}

QByteArray VirtualPrinter::productCode() const
{
    return m_options.model == PrinterModel::RX7300 ? QByteArray("RX-7300 TH") : QByteArray("RX-7100 TH");
}

QByteArray VirtualPrinter::configurationReply() const
{
    // Exactly 34 bytes, each clamped to 0..255, with the current modes and persisted settings
    // mixed in a fixed order.
    std::lock_guard lock(m_mutex);
    const PrintModes &m = m_modes;
    const PrinterSettings &s = m_settings;
    QByteArray r(34, '\0');
    auto set = [&r](int index, int value) { r[index] = char(uint8_t(std::clamp(value, 0, 255))); };
    set(0, m.lineSpacing);
    set(1, m.font);
    set(2, m.underline != 0 ? 1 : 0);
    set(3, m.bold);
    set(4, m.italic);
    set(5, m.doubleWidth());
    set(6, m.doubleHeight());
    set(7, m.oneLineDoubleWidth);
    set(8, m.oneLineDoubleHeight);
    set(9, std::max(CodeTables::reportValue(m.codeTable), 0));
    set(10, m.script);
    set(11, s.intensity);
    set(12, m.align);
    set(13, m.direction);
    set(14, m.bitImageMode);
    set(15, m.rotate90);
    set(16, m.upsideDown);
    set(17, s.paperWidthIndex);
    set(18, s.priority);
    set(19, m.reverse);
    set(20, m.smoothing);
    set(21, s.cutTiming);
    set(22, s.nearEndSensor);
    set(23, s.panelKeys);
    set(24, s.buzzerAfterCutMode);
    set(25, s.buzzerAfterCutTime);
    set(26, s.language);
    set(27, s.kanjiMode);
    set(28, s.kanjiCodeSystem);
    set(29, m.kanjiDoubleWidth);
    set(30, m.kanjiDoubleHeight);
    set(31, m.kanjiUnderline != 0 ? 1 : 0);
    set(32, s.kanjiRightSpacing);
    set(33, s.kanjiLeftSpacing);
    return r;
}

QByteArray VirtualPrinter::extendedStatus() const
{
    std::lock_guard lock(m_mutex);
    const PrinterFaults &f = m_faults;
    // Four bytes. The first gains 0x08 when the cover is open, paper is out or the printer is
    // off-line, but not for cutter or temperature faults.
    uint8_t b0 = 0x12;
    if (f.coverOpen || f.paper == PaperLevel::Out || f.offline)
        b0 |= 0x08;
    uint8_t b1 = 0;
    // This bit is set when the cover is closed, the reverse sense of the other fault bits.
    if (!f.coverOpen)
        b1 |= 0x80;
    if (f.paper == PaperLevel::Out)
        b1 |= 0x20;
    // Near end and out both raise this bit, but only while the near-end sensor is enabled.
    if (f.paper != PaperLevel::Ok && m_settings.nearEndSensor)
        b1 |= 0x02;
    const uint8_t b2 = f.cutterError ? 0x08 : 0x00;
    const uint8_t b3 = f.highTemperature ? 0x04 : 0x03;
    QByteArray r;
    r.append(char(b0)).append(char(b1)).append(char(b2)).append(char(b3));
    return r;
}

std::optional<uint8_t> VirtualPrinter::realTimeStatus(int n) const
{
    std::lock_guard lock(m_mutex);
    const PrinterFaults &f = m_faults;
    // Unlike extendedStatus(), cutter errors and high temperature also count as off-line here.
    const bool offline = f.coverOpen || f.paper == PaperLevel::Out || f.offline || f.cutterError
                         || f.highTemperature;
    // Every answer starts from the same base value: with the cover open, n = 1 answers 0x1A and n
    // = 2 answers 0x16.
    uint8_t s = 0x12;
    switch (n) {
    case 1: // printer status
        if (f.drawerHigh)
            s |= 0x04;
        if (offline)
            s |= 0x08;
        return s;
    case 2: // off-line cause
        if (f.coverOpen)
            s |= 0x04;
        if (f.paper == PaperLevel::Out)
            s |= 0x20;
        if (f.cutterError || f.highTemperature)
            s |= 0x40;
        return s;
    case 3: // error cause
        if (f.cutterError)
            s |= 0x08;
        if (f.highTemperature)
            s |= 0x40;
        return s;
    case 4: // paper sensors
        if (f.paper != PaperLevel::Ok && m_settings.nearEndSensor)
            s |= 0x0C;
        if (f.paper == PaperLevel::Out)
            s |= 0x60;
        return s;
    default:
        // DLE EOT answers no byte for n outside 1..4.
        return std::nullopt;
    }
}

QByteArray VirtualPrinter::eventLog() const
{
    // The getters below return copies taken under the lock.
    std::lock_guard lock(m_mutex);
    return m_log.text();
}

PrinterSettings VirtualPrinter::settings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

PrinterFaults VirtualPrinter::faults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

PrintModes VirtualPrinter::printModes() const
{
    std::lock_guard lock(m_mutex);
    return m_modes;
}

int VirtualPrinter::activeCommandSet() const
{
    std::lock_guard lock(m_mutex);
    // The cut test forces the native set, whatever the settings or temporary choice say.
    if (m_cutTest)
        return 0;
    // A temporary set of -1 means none, and the persisted set applies.
    return m_temporarySet >= 0 ? m_temporarySet : m_settings.commandSet;
}

bool VirtualPrinter::temporaryCommandSetActive() const
{
    std::lock_guard lock(m_mutex);
    return m_temporarySet >= 0;
}

int VirtualPrinter::paperWidthDots() const
{
    std::lock_guard lock(m_mutex);
    return m_pages.paperWidth();
}

QString VirtualPrinter::stateFilePath() const
{
    // An empty folder disables the state file; callers treat the empty path as "do not persist".
    if (m_options.stateFolder.isEmpty())
        return {};
    return QDir(m_options.stateFolder).filePath(QLatin1String(stateFileName));
}

void VirtualPrinter::loadState()
{
    const QString path = stateFilePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    // No file means factory settings, without a diagnostic.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        diagnostic(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return;
    }
    QJsonParseError error;
    // At most 1 MiB is read, so a larger file is parsed only in part.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20), &error);
    file.close();
    if (!doc.isObject()) {
        // Kept aside rather than overwritten, so nothing is lost.
        const QString aside = path + QStringLiteral(".bad");
        // Any earlier .bad copy is replaced by the newest unreadable file.
        QFile::remove(aside);
        QFile::rename(path, aside);
        diagnostic(QStringLiteral("state file %1 unreadable (%2), moved to %3, factory settings used")
                       .arg(path, error.errorString(), aside));
        return;
    }
    const QJsonObject root = doc.object();
    // Settings and log are restored from the same object; missing keys reach fromJson() and
    // restore() as empty values.
    m_settings = PrinterSettings::fromJson(root.value(QLatin1String("settings")).toObject());
    m_log.restore(root.value(QLatin1String("log")).toString().toLatin1(),
                  root.value(QLatin1String("logNumber")).toInt());
}

void VirtualPrinter::saveState()
{
    const QString path = stateFilePath();
    if (path.isEmpty())
        return;
    // The folder is created on demand before each write.
    QDir().mkpath(m_options.stateFolder);
    QJsonObject root;
    root["settings"] = m_settings.toJson();
    root["log"] = QString::fromLatin1(m_log.text());
    root["logNumber"] = m_log.lastNumber();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        diagnostic(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// ---------------------------------------------------------------------------------------
// Controls

void VirtualPrinter::setPageSink(std::function<void(Page &&)> sink)
{
    std::lock_guard lock(m_mutex);
    // Pages are handed to the sink; with no sink, printText() and printLine() lay out nothing.
    m_pages.setSink(std::move(sink));
}

void VirtualPrinter::setBarcodeSink(std::function<void(const BarcodeRecord &)> sink)
{
    std::lock_guard lock(m_mutex);
    m_barcodes = std::move(sink);
}

void VirtualPrinter::setDiagnosticSink(std::function<void(const QString &)> sink)
{
    std::lock_guard lock(m_mutex);
    m_diagnostics = std::move(sink);
    // Held messages are delivered in order, once, when a non-empty sink is installed.
    if (m_diagnostics) {
        for (const QString &text : std::exchange(m_earlyDiagnostics, {}))
            m_diagnostics(text);
    }
}

void VirtualPrinter::flush()
{
    std::lock_guard lock(m_mutex);
    // Pushes out what has been laid out, as the "flush" control does.
    m_pages.flush(lineLayout());
}

void VirtualPrinter::setCoverOpen(bool open)
{
    std::lock_guard lock(m_mutex);
    // Logged only on a real change, so repeated calls do not fill the log; the same holds for the
    // setters below.
    if (m_faults.coverOpen != open)
        logEvent(open ? "Cover open" : "Cover closed");
    m_faults.coverOpen = open;
}

void VirtualPrinter::setPaper(PaperLevel level)
{
    std::lock_guard lock(m_mutex);
    if (m_faults.paper != level)
        logEvent(level == PaperLevel::Ok ? "Paper ok" : level == PaperLevel::NearEnd ? "Paper near end" : "Paper out");
    m_faults.paper = level;
}

void VirtualPrinter::setOffline(bool offline)
{
    std::lock_guard lock(m_mutex);
    if (m_faults.offline != offline)
        logEvent(offline ? "Off-line" : "On-line");
    m_faults.offline = offline;
}

void VirtualPrinter::setCutterError(bool error)
{
    std::lock_guard lock(m_mutex);
    if (m_faults.cutterError != error)
        logEvent(error ? "Cutter error" : "Cutter recovered");
    m_faults.cutterError = error;
}

void VirtualPrinter::setHighTemperature(bool high)
{
    std::lock_guard lock(m_mutex);
    if (m_faults.highTemperature != high)
        logEvent(high ? "Head temperature high" : "Head temperature normal");
    m_faults.highTemperature = high;
}

void VirtualPrinter::setDrawerHigh(bool high)
{
    std::lock_guard lock(m_mutex);
    // The drawer level and kanji fonts change without logging an event.
    m_faults.drawerHigh = high;
}

void VirtualPrinter::setKanjiFonts(bool present)
{
    std::lock_guard lock(m_mutex);
    m_faults.kanjiFonts = present;
}

void VirtualPrinter::discardPartialInput()
{
    std::lock_guard lock(m_mutex);
    dropHalfReceived();
}

void VirtualPrinter::dropHalfReceived()
{
    // Drops everything half received, including a tail in m_pending, a pending skip, an image in
    // progress and a firmware block, while leaving modes and settings untouched.
    m_pending.clear();
    m_skip = 0;
    m_image.reset();
    m_firmware.abandonBlock();
}

void VirtualPrinter::setPowered(bool on)
{
    std::lock_guard lock(m_mutex);
    // Setting the same power state again does nothing, so no duplicate events are logged.
    if (m_faults.poweredOn == on)
        return;
    m_faults.poweredOn = on;
    // Whatever was half received is lost with the power.
    dropHalfReceived();
    // The downloaded image is lost in both directions.
    m_downloaded.reset();
    if (on)
        restart("Power on");
    else
        logEvent("Power off");
}

void VirtualPrinter::setReplyDelayMs(int ms)
{
    std::lock_guard lock(m_mutex);
    // Negative delays are clamped to 0.
    m_replyDelayMs = std::max(ms, 0);
}

int VirtualPrinter::replyDelayMs() const
{
    std::lock_guard lock(m_mutex);
    // The firmware acknowledge delay is added only when the last receive() produced a firmware
    // answer.
    return m_replyDelayMs + (m_firmwareAnswered ? m_firmware.ackDelayMs() : 0);
}

ControlResult VirtualPrinter::control(const QString &line)
{
    std::lock_guard lock(m_mutex);
    return controlLocked(line);
}

ControlResult VirtualPrinter::controlLocked(const QString &line)
{
    const QStringList asTyped = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Firmware lines keep their original case for the firmware receiver; success is read from an
    // answer starting with "ok".
    if (!asTyped.isEmpty() && asTyped.at(0).compare(QLatin1String("firmware"), Qt::CaseInsensitive) == 0) {
        const QString answer = m_firmware.control(asTyped.mid(1));
        return ControlResult{answer.startsWith(QLatin1String("ok")), answer, ControlResult::Action::None};
    }
    // Every other line is lower-cased and split into at most two words: "Cover  OPEN" becomes
    // cover/open and opens the cover.
    const QStringList words = line.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto fail = [](const QString &why) { return ControlResult{false, QStringLiteral("error ") + why, ControlResult::Action::None}; };
    auto ok = []() { return ControlResult{true, QStringLiteral("ok"), ControlResult::Action::None}; };
    if (words.isEmpty())
        return fail(QStringLiteral("empty control line"));
    const QString &cmd = words.at(0);
    const QString arg = words.size() > 1 ? words.at(1) : QString();
    if (words.size() > 2)
        return fail(QStringLiteral("too many words: %1").arg(line.simplified()));

    // The first keyword applies true and the second false; anything else answers the usage text
    // for the command.
    auto choice = [&](const char *yes, const char *no, auto apply) -> ControlResult {
        if (arg == QLatin1String(yes))
            apply(true);
        else if (arg == QLatin1String(no))
            apply(false);
        else
            return fail(QStringLiteral("usage: %1 %2|%3").arg(cmd, QLatin1String(yes), QLatin1String(no)));
        return ok();
    };

    if (cmd == QLatin1String("cover"))
        return choice("open", "closed", [this](bool v) { setCoverOpen(v); });
    if (cmd == QLatin1String("offline"))
        return choice("on", "off", [this](bool v) { setOffline(v); });
    if (cmd == QLatin1String("cutter"))
        return choice("error", "ok", [this](bool v) { setCutterError(v); });
    if (cmd == QLatin1String("temperature"))
        return choice("high", "normal", [this](bool v) { setHighTemperature(v); });
    if (cmd == QLatin1String("drawer"))
        return choice("high", "low", [this](bool v) { setDrawerHigh(v); });
    if (cmd == QLatin1String("kanji"))
        return choice("on", "off", [this](bool v) { setKanjiFonts(v); });
    if (cmd == QLatin1String("power"))
        return choice("on", "off", [this](bool v) { setPowered(v); });
    if (cmd == QLatin1String("paper")) {
        if (arg == QLatin1String("ok"))
            setPaper(PaperLevel::Ok);
        else if (arg == QLatin1String("near-end"))
            setPaper(PaperLevel::NearEnd);
        else if (arg == QLatin1String("out"))
            setPaper(PaperLevel::Out);
        else
            return fail(QStringLiteral("usage: paper ok|near-end|out"));
        return ok();
    }
    if (cmd == QLatin1String("delay")) {
        bool valid = false;
        const int ms = arg.toInt(&valid);
        // Accepts 0..600000 ms; non-numbers and values out of range are rejected without changing
        // the delay.
        if (!valid || ms < 0 || ms > 600000)
            return fail(QStringLiteral("usage: delay MS (0..600000)"));
        setReplyDelayMs(ms);
        return ok();
    }
    // These commands reject an argument rather than ignoring it.
    if (words.size() > 1 && (cmd == QLatin1String("drop") || cmd == QLatin1String("quit")
                             || cmd == QLatin1String("flush") || cmd == QLatin1String("status")))
        return fail(QStringLiteral("%1 takes no argument").arg(cmd));
    // Drop and Quit are only reported as actions; the caller performs them.
    if (cmd == QLatin1String("drop"))
        return ControlResult{true, QStringLiteral("ok"), ControlResult::Action::Drop};
    if (cmd == QLatin1String("quit"))
        return ControlResult{true, QStringLiteral("ok"), ControlResult::Action::Quit};
    if (cmd == QLatin1String("flush")) {
        m_pages.flush(lineLayout());
        return ok();
    }
    // "images" with an argument falls through to the unknown-control answer.
    if (cmd == QLatin1String("images") && words.size() == 1)
        return ControlResult{true, imagesLine(), ControlResult::Action::None};
    if (cmd == QLatin1String("wireless") && words.size() == 1) // what 1D F9 57 stored
        return ControlResult{true,
                             QStringLiteral("ok mode=%1 security=%2 channel=%3 ssid=%4 passphrase=%5")
                                 .arg(m_settings.wirelessMode)
                                 .arg(m_settings.wirelessSecurity)
                                 .arg(m_settings.wirelessChannel)
                                 .arg(QString::fromLatin1(m_settings.wirelessSsid.toHex()).toUpper(),
                                      QString::fromLatin1(m_settings.wirelessPassphrase.toHex()).toUpper()),
                             ControlResult::Action::None};
    if (cmd == QLatin1String("status")) {
        const QByteArray s = extendedStatus();
        // With no faults this answers "ok 12 80 00 03".
        return ControlResult{true, QStringLiteral("ok ") + QString::fromLatin1(s.toHex(' ')).toUpper(),
                             ControlResult::Action::None};
    }
    return fail(QStringLiteral("unknown control: %1").arg(cmd));
}

// ---------------------------------------------------------------------------------------
// Firmware transfer (the protocol itself is FirmwareReceiver)

size_t VirtualPrinter::firmwareFrame(const uint8_t *p, size_t n)
{
    QByteArray answer;
    // The frame's protocol lives in the firmware receiver; 0 means the frame is not complete yet.
    const size_t used = m_firmware.frame(p, n, answer);
    if (used == 0)
        return 0;
    if (!answer.isEmpty()) {
        m_firmwareAnswered = true;
        reply(answer);
    }
    // When the store changes, the change is logged and the store is written to the flash file if a
    // state folder is configured. A failed write only produces a diagnostic.
    if (m_firmware.takeStoreChanged()) {
        logEvent("Firmware updated " + m_firmware.store().version);
        const QString path = flashFilePath();
        QString error;
        if (!path.isEmpty() && !m_firmware.store().save(path, &error))
            diagnostic(error);
    }
    return used;
}

QString VirtualPrinter::flashFilePath() const
{
    if (m_options.stateFolder.isEmpty())
        return {};
    // Kept next to the state file, in the same folder.
    return QDir(m_options.stateFolder).filePath(QStringLiteral("flash-store.dat"));
}

void VirtualPrinter::loadFlash()
{
    const QString path = flashFilePath();
    if (path.isEmpty())
        return;
    QDir().mkpath(m_options.stateFolder);
    FlashStore store;
    QString error;
    // On success the loaded store replaces the receiver's own.
    if (store.load(path, &error)) {
        m_firmware.setStore(std::move(store));
        return;
    }
    // A store that fails to load is moved aside, replacing any older .bad copy, and the receiver
    // keeps its factory flash.
    const QString aside = path + QStringLiteral(".bad");
    QFile::remove(aside);
    QFile::rename(path, aside);
    diagnostic(QStringLiteral("%1, moved to %2, factory flash used").arg(error, aside));
}

FlashStore VirtualPrinter::flashStore() const
{
    std::lock_guard lock(m_mutex);
    return m_firmware.store();
}

bool VirtualPrinter::takeDropRequest()
{
    std::lock_guard lock(m_mutex);
    // Taken under the lock; the receiver decides whether a drop was requested.
    return m_firmware.takeDropRequest();
}

} // namespace vprinter
