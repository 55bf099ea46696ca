#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// The settings file: the registry's own text export format (REGEDIT4), holding one key.
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Varnholt\RX5500Reza]
//   "BitmapAltura"="100"
//   "Comunicacao"=dword:00000002
//   "ImpressaoMemo"=hex(1):6c,69,6e,68,61,0d,0a,00
//   "Blob"=hex:01,02,03
//
// The file is UTF-8. A text is written quoted (backslash and quote escaped) when it holds no
// control character; otherwise, so that it still fits one line, as hex(1): its UTF-8 bytes
// and a final 00. Expandable texts are hex(2):, integers dword: (32 bits, -1 is ffffffff),
// byte strings hex:. Long hex lists may continue on the next line after a trailing "\".
namespace RegistryFile {

inline constexpr char kKeyPath[] = "HKEY_LOCAL_MACHINE\\Software\\Varnholt\\RX5500Reza";

// One stored value. A text, an expandable text, a 32-bit integer, or a byte string.
struct ExpandText
{
    QString text;
    bool operator==(const ExpandText &) const = default;
};
using Data = std::variant<QString, ExpandText, qint32, QByteArray>;

struct Value
{
    QString name;
    Data data;
    bool operator==(const Value &) const = default;
};

// What a parse made of a file: the values it could read, in file order (a name given twice
// keeps its last value, at its first place), and what it had to skip.
struct Parsed
{
    QList<Value> values;
    // The file starts with the REGEDIT4 line and names the key.
    bool headerOk = false;
    // One line per skipped entry or section, with its line number, for the log.
    QStringList problems;
    bool damaged() const { return !headerOk || !problems.isEmpty(); }
};

// Reads a settings file. Never fails: whatever cannot be read is skipped and noted.
Parsed parse(const QByteArray &bytes);

// Writes the values as a whole settings file (header, key, one line per value).
QByteArray serialize(const QList<Value> &values);

} // namespace RegistryFile
