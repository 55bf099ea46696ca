/*
 * Converts PrinterSettings to and from JSON and maps paper width indexes to printable widths.
 * toJson writes every field, storing the two byte-array fields as hexadecimal text. fromJson reads
 * each key through small helpers that fall back to the default-constructed value when a key is
 * missing, has the wrong JSON type or is out of range. As a result, a partial or damaged settings
 * object still yields usable settings.
 */
#include "PrinterSettings.h"

#include "CodeTables.h"

namespace vprinter {

namespace {

// Only JSON numbers are accepted. toInt also returns the fallback for a non-integral number, and
// the bounds are inclusive: for example, intensity 7 against 0..4 yields the default 2.
int intIn(const QJsonObject &json, const char *key, int fallback, int low, int high)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble())
        return fallback;
    const int v = value.toInt(fallback);
    return (v < low || v > high) ? fallback : v;
}

// Only true JSON booleans count; a number such as 1 keeps the fallback.
bool boolIn(const QJsonObject &json, const char *key, bool fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

// A missing key gives an empty string and so empty bytes. fromHex skips characters that are not
// hex digits, and the result is cut to maxLength bytes.
QByteArray bytesIn(const QJsonObject &json, const char *key, int maxLength)
{
    const QByteArray hex = json.value(QLatin1String(key)).toString().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(hex);
    return bytes.left(maxLength);
}

} // namespace

// Index 3 gives 76 mm; index 10 or any negative index gives -1.
int printableWidthMm(int paperWidthIndex)
{
    // Each index selects the printable width in millimetres at that position of the paper width
    // list.
    static constexpr int widths[] = {48, 72, 72, 76, 72, 76, 80, 64, 64, 64};
    if (paperWidthIndex < 0 || paperWidthIndex >= int(std::size(widths)))
        return -1;
    return widths[paperWidthIndex];
}

QJsonObject PrinterSettings::toJson() const
{
    QJsonObject o;
    o["commandSet"] = commandSet;
    o["intensity"] = intensity;
    o["paperWidthIndex"] = paperWidthIndex;
    o["priority"] = priority;
    o["cutTiming"] = cutTiming;
    o["nearEndSensor"] = nearEndSensor;
    o["panelKeys"] = panelKeys;
    o["codeTable"] = codeTable;
    o["kanjiMode"] = kanjiMode;
    o["kanjiCodeSystem"] = kanjiCodeSystem;
    o["kanjiRightSpacing"] = kanjiRightSpacing;
    o["kanjiLeftSpacing"] = kanjiLeftSpacing;
    o["language"] = language;
    o["buzzerAfterCutMode"] = buzzerAfterCutMode;
    o["buzzerAfterCutTime"] = buzzerAfterCutTime;
    o["wirelessMode"] = wirelessMode;
    o["wirelessSecurity"] = wirelessSecurity;
    o["wirelessChannel"] = wirelessChannel;
    o["wirelessSsid"] = QString::fromLatin1(wirelessSsid.toHex());
    o["wirelessPassphrase"] = QString::fromLatin1(wirelessPassphrase.toHex());
    return o;
}

PrinterSettings PrinterSettings::fromJson(const QJsonObject &json)
{
    // d holds the factory defaults that each failed field falls back to.
    const PrinterSettings d;
    PrinterSettings s;
    s.commandSet = intIn(json, "commandSet", d.commandSet, 0, 1);
    s.intensity = intIn(json, "intensity", d.intensity, 0, 4);
    s.paperWidthIndex = intIn(json, "paperWidthIndex", d.paperWidthIndex, 0, 9);
    s.priority = intIn(json, "priority", d.priority, 0, 1);
    s.cutTiming = intIn(json, "cutTiming", d.cutTiming, 0, 255);
    s.nearEndSensor = boolIn(json, "nearEndSensor", d.nearEndSensor);
    s.panelKeys = boolIn(json, "panelKeys", d.panelKeys);
    // The range check alone would admit numbers that CodeTables does not know, so kind() rejects
    // those and the default table 3 is used instead.
    s.codeTable = intIn(json, "codeTable", d.codeTable, 0, CodeTables::International);
    if (CodeTables::kind(s.codeTable) == CodeTables::Kind::Unknown)
        s.codeTable = d.codeTable;
    s.kanjiMode = boolIn(json, "kanjiMode", d.kanjiMode);
    s.kanjiCodeSystem = intIn(json, "kanjiCodeSystem", d.kanjiCodeSystem, 0, 255);
    s.kanjiRightSpacing = intIn(json, "kanjiRightSpacing", d.kanjiRightSpacing, 0, 255);
    s.kanjiLeftSpacing = intIn(json, "kanjiLeftSpacing", d.kanjiLeftSpacing, 0, 255);
    s.language = intIn(json, "language", d.language, 0, 9);
    s.buzzerAfterCutMode = intIn(json, "buzzerAfterCutMode", d.buzzerAfterCutMode, 0, 255);
    s.buzzerAfterCutTime = intIn(json, "buzzerAfterCutTime", d.buzzerAfterCutTime, 0, 255);
    s.wirelessMode = intIn(json, "wirelessMode", d.wirelessMode, 0, 255);
    s.wirelessSecurity = intIn(json, "wirelessSecurity", d.wirelessSecurity, 0, 255);
    s.wirelessChannel = intIn(json, "wirelessChannel", d.wirelessChannel, 0, 255);
    // Hex text is decoded back to raw bytes, at most 255 of them.
    s.wirelessSsid = bytesIn(json, "wirelessSsid", 255);
    s.wirelessPassphrase = bytesIn(json, "wirelessPassphrase", 255);
    return s;
}

} // namespace vprinter
