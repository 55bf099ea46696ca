/*
 * Turns the 34-byte configuration reply into labelled report text and reads the event log as text
 * lines. A table built once gives each byte position a label and a decoding rule. report walks the
 * positions in order, uses labelKey to skip hidden ones and valueText to decode the rest.
 * reportLines and textLines split text the way a multi-line text box would. readLog fills a
 * spaces-initialised buffer from the library and converts it with textLines.
 */
#include "commands/ConfigReport.h"

#include "commands/CommandSet.h"
#include "core/Host.h"
#include "LanguageTable.h"
#include "core/PrinterLibrary.h"

namespace ConfigReport {

namespace {

// Hidden is the default, so any position the table never assigns is left out of the report.
enum class Kind { Hidden, Number, YesNo, Table };

struct Field
{
    const char *label = nullptr;
    Kind kind = Kind::Hidden;
    QList<const char *> values; // Kind::Table
};

const QList<Field> &fields()
{
    // Built on the first call as a function-local static. All 34 entries start Hidden; positions
    // 17, 18, 21 to 26 and 28 stay that way.
    static const QList<Field> table = [] {
        QList<Field> f(CommandSet::kConfigurationReplyLength);
        f[0] = {"Line spacing", Kind::Number, {}};
        f[1] = {"Font", Kind::Number, {}};
        f[2] = {"Underlined", Kind::YesNo, {}};
        f[3] = {"Bold", Kind::YesNo, {}};
        f[4] = {"Italic", Kind::YesNo, {}};
        f[5] = {"Double width", Kind::YesNo, {}};
        f[6] = {"Double height", Kind::YesNo, {}};
        f[7] = {"one Line Double Width", Kind::YesNo, {}};
        f[8] = {"one Line Double Height", Kind::YesNo, {}};
        // A table byte is an index into its list: byte 2 here gives "CODEPAGE_860", and 15 or
        // above gives empty text.
        f[9] = {"Code page", Kind::Table,
                {"CODEPAGE_437", "CODEPAGE_850", "CODEPAGE_860", "CODEPAGE_858", "CODEPAGE_866",
                 "CODEPAGE_864", "INTERNATIONAL", "UNICODE", "BIG5", "EUC_CN", "SHIFT_JIS", "JIS",
                 "UNICODE_24x24", "GB2312", "CODEPAGE_862"}};
        f[10] = {"Type script", Kind::Table, {"Sobre", "Sub", "Normal"}};
        f[11] = {"Intensity", Kind::Table, {"Low", "Medium", "Normal", "High", "Highest"}};
        f[12] = {"Align", Kind::Table, {"Left", "Center", "Rigth"}};
        f[13] = {"Direction page mode", Kind::Table,
                 {"Left to right", "Bottom to top", "Right to left", "Top to bottom"}};
        f[14] = {"Print downloaded bit image", Kind::Table,
                 {"Normal", "Double width", "Double heigth", "Quadruple"}};
        f[15] = {"90 Rotation On", Kind::YesNo, {}};
        f[16] = {"180 Rotation On", Kind::YesNo, {}};
        f[19] = {"Reverse user defined char On", Kind::YesNo, {}};
        f[20] = {"Smoothing On", Kind::YesNo, {}};
        f[27] = {"Kanji char", Kind::YesNo, {}};
        f[29] = {"Kanji double width", Kind::YesNo, {}};
        f[30] = {"Kanji double height", Kind::YesNo, {}};
        f[31] = {"Kanji underline", Kind::YesNo, {}};
        f[32] = {"Kanji right side char spacing", Kind::Number, {}};
        f[33] = {"Kanji left side char spacing", Kind::Number, {}};
        return f;
    }();
    return table;
}

} // namespace

QString yesNo(quint8 value)
{
    // Only the byte 1 reads as Yes; 0, 2 and the padding space (20) all read as No.
    QString text = translate(value == 1 ? QStringLiteral("&Yes") : QStringLiteral("&No"));
    text.remove(QLatin1Char('&'));
    return text;
}

QString labelKey(int position)
{
    // An empty key is the signal report uses to skip a position.
    if (position < 0 || position >= fields().size() || fields()[position].kind == Kind::Hidden)
        return {};
    return QString::fromLatin1(fields()[position].label);
}

QString valueText(int position, quint8 value)
{
    if (position < 0 || position >= fields().size())
        return {};
    const Field &f = fields()[position];
    switch (f.kind) {
    case Kind::Hidden:
        return {};
    case Kind::Number:
        return QString::number(value);
    case Kind::YesNo:
        return yesNo(value);
    case Kind::Table:
        // Table entries are translated; numbers print unsigned in decimal, 0 to 255.
        return value < f.values.size() ? translate(QString::fromLatin1(f.values[value])) : QString();
    }
    return {};
}

QString report(const QByteArray &reply)
{
    // Pads with spaces to 34 bytes or cuts longer replies. A padded byte (32) shows as "32", as
    // No, or as empty for a table.
    const QByteArray bytes = reply.leftJustified(CommandSet::kConfigurationReplyLength, ' ', true);
    QStringList items;
    for (int i = 0; i < CommandSet::kConfigurationReplyLength; ++i) {
        const QString key = labelKey(i);
        if (key.isEmpty())
            continue;
        // Only the first item gets the spaced separator.
        const QLatin1String separator(items.isEmpty() ? " : " : ": ");
        items << translate(key) + separator + valueText(i, quint8(bytes.at(i)));
    }
    // Joining with LF CR and then deleting every LF leaves exactly one CR between items and none
    // after the last.
    QString text = items.join(QLatin1String("\n\r"));
    text.remove(QLatin1Char('\n'));
    return text;
}

QStringList reportLines(const QByteArray &reply)
{
    const QString text = report(reply);
    // The report holds no 00 byte; split it the way the text box does.
    QStringList lines = text.split(QLatin1Char('\r'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList textLines(const QByteArray &buffer)
{
    QByteArray bytes = buffer;
    // The text is cut at the first 00 before line feeds are removed. For example, "a\r\nb\0c"
    // gives "a" and "b".
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    bytes.replace("\n", "");
    QStringList lines;
    for (const QByteArray &line : bytes.split('\r'))
        lines << QString::fromUtf8(line);
    // A trailing CR leaves one empty last entry, which is dropped; empty lines earlier are kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

LogRead readLog(PrinterLibrary &lib, Host &host)
{
    LogRead out;
    // The buffer starts as 700 spaces, so a failed read still yields lines of spaces. left() trims
    // anything past 700 bytes, and the wait follows whatever the result.
    QByteArray buffer(kLogLength, ' ');
    out.result = lib.LerLogInformacao(buffer);
    out.lines = textLines(buffer.left(kLogLength));
    host.wait(100);
    return out;
}

} // namespace ConfigReport
