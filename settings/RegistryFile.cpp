/*
 * Reads and writes the REGEDIT4 text that serves as the settings file. parse() takes the lines
 * from logicalLines(), which first joins wrapped hex lines, and skips blank and ';' lines. It
 * checks the header on the first remaining line and accepts values only under the section whose
 * name matches kKeyPath. For each such value it reads the quoted name with quoted() and the data
 * with data(), which rely on hexBytes() and hexDigit(). serialize() goes the other way: for each
 * variant it writes a quoted string, a dword or a wrapped hex list from hexLine(). The helpers
 * keep no state; parse() collects everything into one Parsed.
 */
#include "RegistryFile.h"

#include <optional>

namespace RegistryFile {

namespace {

// Gives 0–15 for a hex digit in either case and -1 for anything else, so every caller checks for a
// negative result before using the value.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A quoted string starting at `at` (on its opening quote): its unescaped bytes, and `at`
// moved past the closing quote. Only \\ and \" are escapes; any other backslash is kept.
std::optional<QByteArray> quoted(const QByteArray &line, qsizetype &at)
{
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    QByteArray out;
    // The `++i` on an escape consumes the escaped character, so an escaped quote never ends the
    // string.
    for (qsizetype i = at + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '\\' || line[i + 1] == '"')) {
            out += line[++i];
        } else if (c == '"') {
            at = i + 1;
            return out;
        } else {
            out += c;
        }
    }
    // With no closing quote the result is nullopt and `at` is left unchanged.
    return std::nullopt;
}

// "01,02,ff": two hex digits per byte, commas between, blanks allowed around them.
std::optional<QByteArray> hexBytes(QByteArray list)
{
    QByteArray out;
    list = list.trimmed();
    // An empty list is an empty byte string rather than a failure, so a bare "hex:" reads as zero
    // bytes.
    if (list.isEmpty())
        return out;
    for (const QByteArray &part : list.split(',')) {
        const QByteArray t = part.trimmed();
        // Each part must be exactly two digits; "f", "0ff" or the empty part between ",," makes
        // the whole list unreadable.
        if (t.size() != 2 || hexDigit(t[0]) < 0 || hexDigit(t[1]) < 0)
            return std::nullopt;
        // For example, "ff" gives 15*16+15 = 255 and "0a" gives 10.
        out += char(hexDigit(t[0]) * 16 + hexDigit(t[1]));
    }
    return out;
}

QString textOfBytes(QByteArray bytes)
{
    // Only one trailing NUL is removed, the one that serialize() appends to hex(1) and hex(2)
    // texts.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

std::optional<Data> data(const QByteArray &rest)
{
    const QByteArray t = rest.trimmed();
    if (t.startsWith('"')) {
        qsizetype at = 0;
        const auto text = quoted(t, at);
        // Anything after the closing quote, as in `"a" x`, makes the value unreadable.
        if (!text || at != t.size())
            return std::nullopt;
        return Data(QString::fromUtf8(*text));
    }
    if (t.startsWith("dword:")) {
        const QByteArray digits = t.mid(6);
        // At most 8 digits, so the value fits 32 bits without overflowing; "ffffffff" builds
        // 4294967295, which is stored as -1.
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        quint32 v = 0;
        for (char c : digits) {
            if (hexDigit(c) < 0)
                return std::nullopt;
            v = v * 16 + quint32(hexDigit(c));
        }
        return Data(qint32(v));
    }
    if (t.startsWith("hex:")) {
        auto bytes = hexBytes(t.mid(4));
        if (!bytes)
            return std::nullopt;
        return Data(*bytes);
    }
    if (t.startsWith("hex(1):") || t.startsWith("hex(2):")) {
        auto bytes = hexBytes(t.mid(7));
        if (!bytes)
            return std::nullopt;
        const QString text = textOfBytes(*bytes);
        // t[4] is the digit inside "hex(n)"; '2' selects an expandable text.
        if (t[4] == '2')
            return Data(ExpandText{text});
        return Data(text);
    }
    // Any other prefix, such as another hex(n) type, is unreadable.
    return std::nullopt;
}

// The logical lines of the file: CR LF or LF ends a line; a line ending in "\" continues on
// the next one (the export's way of wrapping long hex lists). Each keeps its first line's number.
QList<std::pair<int, QByteArray>> logicalLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<std::pair<int, QByteArray>> lines;
    const QList<QByteArray> physical = bytes.split('\n');
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray line = physical[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const int number = int(i) + 1;
        // Lines are joined only when they contain "=hex", so a quoted text ending in a backslash
        // is never joined. The loop can join several physical lines, and the number stays the
        // first one's.
        while (line.trimmed().endsWith('\\') && line.contains("=hex") && i + 1 < physical.size()) {
            line = line.trimmed();
            line.chop(1);
            QByteArray next = physical[++i];
            if (next.endsWith('\r'))
                next.chop(1);
            // The next line is trimmed, which drops the two-space indent that hexLine() writes.
            line += next.trimmed();
        }
        lines.append({number, line});
    }
    return lines;
}

QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (char c : text.toUtf8()) {
        // Escaping works on the UTF-8 bytes; the bytes of a multibyte character never equal '\\'
        // or '"', so they pass through unchanged.
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Any character below 0x20, or DEL, forces hex(1); a memo containing CR LF is therefore written as
// hex.
bool plainText(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

// `prefix` then the bytes as hex pairs, wrapped after about 76 columns like the export does.
QByteArray hexLine(const QByteArray &prefix, const QByteArray &bytes)
{
    QByteArray out = prefix;
    qsizetype column = out.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Each byte becomes two lowercase digits; 10 becomes "0a".
        out += QByteArray::number(quint8(bytes[i]), 16).rightJustified(2, '0');
        column += 2;
        if (i + 1 < bytes.size()) {
            out += ',';
            ++column;
            // A wrap comes only after a comma between bytes, as backslash, CR LF and a two-space
            // indent; the column then restarts at the indent's 2.
            if (column > 76) {
                out += "\\\r\n  ";
                column = 2;
            }
        }
    }
    return out;
}

} // namespace

Parsed parse(const QByteArray &bytes)
{
    Parsed p;
    bool sawHeader = false;
    bool headerLine = false;
    bool sawKey = false;
    bool inKey = false;
    for (const auto &[number, raw] : logicalLines(bytes)) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        const auto problem = [&p, number = number](const char *what) {
            p.problems << QStringLiteral("line %1: %2").arg(number).arg(QLatin1String(what));
        };
        // Only the first remaining line is tested for the header. If it is not REGEDIT4, a problem
        // is noted and the same line is still handled below, for example as the key.
        if (!sawHeader) {
            sawHeader = true;
            headerLine = line == "REGEDIT4";
            if (headerLine)
                continue;
            problem("no REGEDIT4 header");
        }
        if (line.startsWith('[')) {
            // The brackets are required and the name is compared without regard to case. Any other
            // section clears inKey, so its values are skipped.
            inKey = line.endsWith(']')
                    && QString::fromUtf8(line.mid(1, line.size() - 2)).compare(QLatin1String(kKeyPath), Qt::CaseInsensitive) == 0;
            sawKey = sawKey || inKey;
            if (!inKey)
                problem("another key, skipped");
            continue;
        }
        if (!inKey) {
            problem("value outside the key, skipped");
            continue;
        }
        qsizetype at = 0;
        const auto name = quoted(line, at);
        // The '=' must follow the closing quote directly; an empty name is refused as well.
        if (!name || name->isEmpty() || at >= line.size() || line[at] != '=') {
            problem("no value name, skipped");
            continue;
        }
        const auto value = data(line.mid(at + 1));
        if (!value) {
            problem("unreadable value, skipped");
            continue;
        }
        const QString n = QString::fromUtf8(*name);
        bool replaced = false;
        // A repeated name, compared without regard to case, replaces the data but keeps its first
        // position.
        for (Value &v : p.values) {
            if (v.name.compare(n, Qt::CaseInsensitive) == 0) {
                v.data = *value;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            p.values.append({n, *value});
    }
    // The header is good only when both the REGEDIT4 line came first and the key was found.
    p.headerOk = headerLine && sawKey;
    return p;
}

QByteArray serialize(const QList<Value> &values)
{
    QByteArray out = "REGEDIT4\r\n\r\n[";
    out += kKeyPath;
    out += "]\r\n";
    for (const Value &v : values) {
        const QByteArray prefix = '"' + escaped(v.name) + "\"=";
        if (const auto *text = std::get_if<QString>(&v.data)) {
            if (plainText(*text))
                out += prefix + '"' + escaped(*text) + '"';
            else
                out += hexLine(prefix + "hex(1):", text->toUtf8() + '\0');
        } else if (const auto *expand = std::get_if<ExpandText>(&v.data)) {
            out += hexLine(prefix + "hex(2):", expand->text.toUtf8() + '\0');
        } else if (const auto *number = std::get_if<qint32>(&v.data)) {
            out += prefix + "dword:" + QByteArray::number(quint32(*number), 16).rightJustified(8, '0');
        } else {
            out += hexLine(prefix + "hex:", std::get<QByteArray>(v.data));
        }
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

} // namespace RegistryFile
