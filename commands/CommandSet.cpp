/*
 * Builds the exact byte sequences for each printer command and maps page choices to the codes
 * those commands carry. Each command lists its bytes as ints, and the anonymous bytes helper
 * passes every one through byteOf, so negative or oversized arguments keep only their low 8 bits.
 * The functions share no state and send nothing. A caller takes one result and hands it to a
 * single send. The value mappers at the end turn list items, file names and typed milliseconds
 * into the numbers the commands take.
 */
#include "commands/CommandSet.h"

#include <initializer_list>

namespace CommandSet {

namespace {

// Reserves exactly one byte per value and appends them in list order. An empty list gives an empty
// array.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    out.reserve(int(values.size()));
    for (int v : values)
        out.append(byteOf(v));
    return out;
}

} // namespace

char byteOf(int n)
{
    // The cast to unsigned comes before the mask so negative values wrap predictably: 256 gives
    // 00, -2 gives FE.
    return char(static_cast<unsigned int>(n) & 0xFFu);
}

char digitOf(int d)
{
    // Nothing limits d to 0..9, so the range is left to the caller. For example, printIntensity(4)
    // yields '4'.
    return byteOf('0' + d);
}

QByteArray queryCommandSet() { return bytes({0x1D, 0xF9, 0x43, 0x00}); }
QByteArray queryPrintConfiguration() { return bytes({0x1D, 0xF9, 0x43, 0x01}); }
QByteArray queryKanjiSupport() { return bytes({0x1D, 0xF9, 0x41, 0x00}); }

QByteArray endCutTest() { return bytes({0x1D, 0xF9, 0x1F, 0x31}); }
QByteArray beginCutTest() { return bytes({0x1D, 0xF9, 0x20, 0x00}); }
QByteArray paperWidth(int index) { return bytes({0x1D, 0xF9, 0x21, index}); }
QByteArray partialCutTiming(int value) { return bytes({0x1D, 0xF9, 0x23, value}); }
QByteArray printConfiguration() { return bytes({0x1D, 0xF9, 0x29, 0x30}); }
QByteArray printIntensity(int level) { return bytes({0x1D, 0xF9, 0x2B, '0' + level}); }
QByteArray paperNearEndSensor(bool enable) { return bytes({0x1D, 0xF9, 0x2C, enable ? '1' : '0'}); }
QByteArray printPriority(int priority) { return bytes({0x1D, 0xF9, 0x2D, '0' + priority}); }
QByteArray selectCommandSet(bool native) { return bytes({0x1D, 0xF9, 0x35, native ? 0x00 : 0x01}); }
QByteArray selectCodeTable(int value) { return bytes({0x1D, 0xF9, 0x37, value}); }
QByteArray buzzerAfterCut(int mode, int tenths) { return bytes({0x1D, 0xF9, 0x44, mode, tenths}); }

QByteArray wirelessSettings(int accessMode, int security, int channelIndex,
                            const QByteArray &ssid, const QByteArray &passPhrase)
{
    // In access-point mode (0) the channel byte is 0 whatever index is passed. Otherwise the list
    // index is shifted up by one, so index 0 sends 1 and index 5 sends 6.
    const int channel = accessMode == 0 ? 0 : channelIndex + 1;
    QByteArray out = bytes({0x1D, 0xF9, 0x57, accessMode, security, channel,
                            int(ssid.size()), int(passPhrase.size())});
    // The name and pass phrase are appended byte for byte after the eight header bytes, without
    // masking or a terminator.
    out += ssid;
    out += passPhrase;
    return out;
}

QByteArray restartPrinter() { return bytes({0x1D, 0xF8, 0x46}); }
QByteArray printerLanguage(int language) { return bytes({0x1D, 0xFA, '0' + language}); }

QByteArray buzzer(int beeps, int onTenths, int offTenths)
{
    // The three caller values follow the fixed seven-byte prefix, each reduced to one byte by
    // byteOf.
    return bytes({0x1B, 0x28, 0x41, 0x05, 0x00, 0x61, 0x64, beeps, onTenths, offTenths});
}

QByteArray initializePrinter() { return bytes({0x1B, 0x40}); }
QByteArray feed() { return bytes({0x1B, 0x41, 0xFF}); }
QByteArray printUnicodeSupportedCharSet() { return bytes({0x1B, 0x5A}); }
QByteArray printUnicodeCharSet(int code) { return bytes({0x1B, 0x5B, code}); }
QByteArray panelKeysEscPos(bool enable) { return bytes({0x1B, 0x63, 0x35, enable ? '0' : '1'}); }
QByteArray panelKeysNative(bool enable) { return bytes({0x1B, 0x79, enable ? '1' : '0'}); }

QByteArray panelKeys(bool nativeMode, bool enable)
{
    // The two encodings use opposite digits for the same request, so callers must pick by mode
    // rather than reuse one sequence.
    return nativeMode ? panelKeysNative(enable) : panelKeysEscPos(enable);
}

QByteArray kanjiModeOn() { return bytes({0x1C, 0x26}); }
QByteArray kanjiModeOff() { return bytes({0x1C, 0x2E}); }
QByteArray kanjiCodeSystem(int system) { return bytes({0x1C, 0x43, system}); }
QByteArray kanjiCharacterSpacing(int right, int left) { return bytes({0x1C, 0x53, right, left}); }

QByteArray cutTestBody()
{
    return bytes({0x1B, 0x6D, 0x1B, 0x56, 0x1B, 0x40, 0x1B, 0x6D,
                  0x1B, 0x0F, 0x1B, 0x56, 0x1B, 0x40, 0x1B, 0x77});
}

QByteArray selectCharacterTable(int table) { return bytes({0x1B, 0x74, table}); }
QByteArray pitchNormal() { return bytes({0x1B, 0x48}); }
QByteArray pitchCondensed() { return bytes({0x1B, 0x0F}); }

QByteArray printMode(bool doubleWidth, bool doubleHeight)
{
    // The flags are OR'ed into one byte: both true gives 30, width alone 20, neither 00.
    return bytes({0x1B, 0x21, (doubleWidth ? 0x20 : 0) | (doubleHeight ? 0x10 : 0)});
}

QByteArray boldOn() { return bytes({0x1B, 0x45}); }
QByteArray boldOff() { return bytes({0x1B, 0x46}); }
QByteArray italicOn() { return bytes({0x1B, 0x34}); }
QByteArray italicOff() { return bytes({0x1B, 0x35}); }
QByteArray underlineOn() { return bytes({0x1B, 0x2D, 0x01}); }
QByteArray underlineOff() { return bytes({0x1B, 0x2D, 0x00}); }
QByteArray quadrupleOn() { return bytes({0x1B, 0x56}); }
QByteArray quadrupleOff() { return bytes({0x1B, 0x57, 0x00}); }
QByteArray endDoubleWidth() { return bytes({0x1B, 0x21, 0x05, 0x00}); }
QByteArray endDoubleHeight() { return bytes({0x1B, 0x21, 0x04, 0x00}); }

QByteArray textLine(const QString &line)
{
    // Ends with a single 0A and no carriage return; an empty line sends just 0A.
    return line.toUtf8() + '\n';
}

int defaultCodePageValue(const QString &item)
{
    // Lookup is an exact, case-sensitive match scanned in table order. For example, "858" gives 05
    // and "utf8" gives 0.
    static const struct { const char *item; int value; } table[] = {
        {"437", 0x03}, {"850", 0x02}, {"858", 0x05}, {"860", 0x04}, {"862", 0x15},
        {"864", 0x07}, {"866", 0x06}, {"UTF8", 0x08}, {"Big-5E", 0x09}, {"JIS", 0x0A},
        {"SHIFT JIS", 0x0B}, {"GB2312", 0x0C}, {"EUC-CN", 0x0E},
    };
    for (const auto &row : table)
        if (item == QLatin1String(row.item))
            return row.value;
    return 0;
}

int printerLanguageFor(const QString &languageFile)
{
    // Exact, case-sensitive comparison, so "PTBR.vh" falls through to 0.
    if (languageFile == QLatin1String("ptbr.vh"))
        return 1;
    if (languageFile == QLatin1String("es.vh"))
        return 2;
    return 0;
}

int flowControlCode(const QString &item)
{
    // Any text other than the three names, including an empty item, ends in the final return of 1.
    if (item == QLatin1String("DTR/DSR"))
        return 2;
    if (item == QLatin1String("XON/XOFF"))
        return 3;
    if (item == QLatin1String("None"))
        return 0;
    return 1;
}

int tenthsOf(int milliseconds)
{
    // C++ division truncates toward zero: 250 gives 2, 99 gives 0, -150 gives -1.
    return milliseconds / 100;
}

int buzzerAfterCutTenths(int milliseconds)
{
    const int t = milliseconds / 100;
    // Only the low side is clamped: -150 becomes -1 and then 0, while 350 gives 3.
    return t < 0 ? 0 : t;
}

int buzzerWaitMs(int beeps, int onTenths, int offTenths)
{
    // Worked example: 3 beeps of 2 on and 1 off give (200 + 100) * 3 + 100 = 1000 ms. Zero beeps
    // still wait 100 ms.
    return (onTenths * 100 + offTenths * 100) * beeps + 100;
}

} // namespace CommandSet
