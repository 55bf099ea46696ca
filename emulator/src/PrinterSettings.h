#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace vprinter {

// The settings the printer keeps in its non-volatile memory. They survive a restart and,
// when the printer has a state folder, a restart of the program.
struct PrinterSettings
{
    int commandSet = 0;          // 0 native, 1 ESC/POS
    int intensity = 2;           // 0 Low .. 4 Highest
    int paperWidthIndex = 2;     // index of the paper width list (0..9)
    int priority = 0;            // 0 speed, 1 quality
    int cutTiming = 5;           // partial-cut timing 0..100
    bool nearEndSensor = true;
    bool panelKeys = true;
    int codeTable = 3;           // character table, numbered as by 1B 74 n (03 = code page 437)
    bool kanjiMode = false;      // kanji character mode (1C 26 / 1C 2E)
    int kanjiCodeSystem = 0;     // 1C 43: 0 JIS / GB2312, 1 Shift JIS / EUC-CN
    int kanjiRightSpacing = 0;
    int kanjiLeftSpacing = 0;
    int language = 0;            // 0 English, 1 Portuguese, 2 Spanish
    int buzzerAfterCutMode = 0;  // 0 off, 1 internal, 2 external
    int buzzerAfterCutTime = 0;  // units of 100 ms
    int wirelessMode = 0;
    int wirelessSecurity = 0;
    int wirelessChannel = 0;
    QByteArray wirelessSsid;
    QByteArray wirelessPassphrase;

    QJsonObject toJson() const;
    // Values missing from or out of range in `json` keep their factory defaults.
    static PrinterSettings fromJson(const QJsonObject &json);

    bool operator==(const PrinterSettings &) const = default;
};

// Printable width in millimetres for a paper width index; -1 for an index outside the list.
int printableWidthMm(int paperWidthIndex);

} // namespace vprinter
