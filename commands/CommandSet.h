#pragma once

#include <QByteArray>
#include <QString>

// The printer's command vocabulary: one function per command, each returning the exact
// bytes that go out in one ComandoTX call. Parameter encodings:
//   byte n  -> one byte holding the low 8 bits of n (300 -> 2C, -1 -> FF);
//   digit d -> the ASCII digit '0' + d (low 8 bits);
//   text    -> the bytes as given.
// Several commands end in 00; the 00 is part of the command and is always sent.
namespace CommandSet {

char byteOf(int n);  // low 8 bits of n
char digitOf(int d); // '0' + d, low 8 bits

// --- Queries (the only commands whose reply is read) ---
QByteArray queryCommandSet();          // 1D F9 43 00 -> 1 byte: 00 native, else ESC/POS
QByteArray queryPrintConfiguration();  // 1D F9 43 01 -> 34 bytes
QByteArray queryKanjiSupport();        // 1D F9 41 00 -> 1 byte: 'E' = kanji fonts present

// --- Extension family 1D F9 c ... ---
QByteArray endCutTest();                      // 1D F9 1F 31
QByteArray beginCutTest();                    // 1D F9 20 00
QByteArray paperWidth(int index);             // 1D F9 21 b   (index of the paper width list)
QByteArray partialCutTiming(int value);       // 1D F9 23 b   (0..100)
QByteArray printConfiguration();              // 1D F9 29 30  (printer prints its setup)
QByteArray printIntensity(int level);         // 1D F9 2B d   (0 Low .. 4 Highest)
QByteArray paperNearEndSensor(bool enable);   // 1D F9 2C d   (1 enable, 0 disable)
QByteArray printPriority(int priority);       // 1D F9 2D d   (0 speed, 1 quality)
QByteArray selectCommandSet(bool native);     // 1D F9 35 b   (00 native, 01 ESC/POS)
QByteArray selectCodeTable(int value);        // 1D F9 37 b
// 1D F9 44 m t: mode 0 off, 1 internal, 2 external; tenths = beep length in 100 ms units.
QByteArray buzzerAfterCut(int mode, int tenths);
// 1D F9 57 mode sec ch ls lp name pass. accessMode 0 access point / 1 ad-hoc; security
// 0 none .. 4 WPA2; channelIndex is the channel list index (ignored for access point).
// Name and pass phrase are sent as given, their lengths as one byte each.
QByteArray wirelessSettings(int accessMode, int security, int channelIndex,
                            const QByteArray &ssid, const QByteArray &passPhrase);

// --- Further vendor commands ---
QByteArray restartPrinter();                  // 1D F8 46
QByteArray printerLanguage(int language);     // 1D FA d (0 English, 1 Portuguese, 2 Spanish)

// --- ESC/POS-family sequences ---
QByteArray buzzer(int beeps, int onTenths, int offTenths); // 1B 28 41 05 00 61 64 n t1 t2
QByteArray initializePrinter();               // 1B 40
QByteArray feed();                            // 1B 41 FF
QByteArray printUnicodeSupportedCharSet();    // 1B 5A
QByteArray printUnicodeCharSet(int code);     // 1B 5B c
QByteArray panelKeysEscPos(bool enable);      // 1B 63 35 d (0 enable, 1 disable)
QByteArray panelKeysNative(bool enable);      // 1B 79 d    (1 enable, 0 disable)
QByteArray panelKeys(bool nativeMode, bool enable); // the one of the two for the mode
QByteArray kanjiModeOn();                     // 1C 26
QByteArray kanjiModeOff();                    // 1C 2E
QByteArray kanjiCodeSystem(int system);       // 1C 43 b (0 JIS/GB2312, 1 SHIFT JIS/EUC-CN)
QByteArray kanjiCharacterSpacing(int right, int left); // 1C 53 r l (right first)
QByteArray cutTestBody();                     // the 16 bytes of the cut test, one send

// --- Text printing ---
QByteArray selectCharacterTable(int table);   // 1B 74 n (the text page uses 8)
QByteArray pitchNormal();                     // 1B 48
QByteArray pitchCondensed();                  // 1B 0F
QByteArray printMode(bool doubleWidth, bool doubleHeight); // 1B 21 n (n = 20|10)
QByteArray boldOn();                          // 1B 45
QByteArray boldOff();                         // 1B 46
QByteArray italicOn();                        // 1B 34
QByteArray italicOff();                       // 1B 35
QByteArray underlineOn();                     // 1B 2D 01
QByteArray underlineOff();                    // 1B 2D 00
QByteArray quadrupleOn();                     // 1B 56
QByteArray quadrupleOff();                    // 1B 57 00
QByteArray endDoubleWidth();                  // 1B 21 05 00
QByteArray endDoubleHeight();                 // 1B 21 04 00
QByteArray textLine(const QString &line);     // the line's UTF-8 bytes + 0A

// --- Values the pages choose from ---
// Default code page list item ("437", "850", ..., "EUC-CN") -> Select code table value;
// 0 for no item or an unknown one.
int defaultCodePageValue(const QString &item);
// Printer language for a language file name: "ptbr.vh" 1, "es.vh" 2, anything else 0.
int printerLanguageFor(const QString &languageFile);
// Flow-control list item -> ConfigFlowControl code: "DTR/DSR" 2, "XON/XOFF" 3, "None" 0,
// anything else (CTS/RTS) 1.
int flowControlCode(const QString &item);
// Typed milliseconds -> units of 100 ms (integer division, truncating).
int tenthsOf(int milliseconds);
// Beep length of the buzzer after cut: typed milliseconds / 100, negative becomes 0.
int buzzerAfterCutTenths(int milliseconds);
// How long the buzzer sounds, waited after its send: (on + off) * 100 * beeps + 100 ms.
int buzzerWaitMs(int beeps, int onTenths, int offTenths);

constexpr int kConfigurationReplyLength = 34;

} // namespace CommandSet
