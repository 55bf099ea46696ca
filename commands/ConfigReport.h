#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Host;
class PrinterLibrary;

// The printer's configuration reply (34 bytes, one setting per byte) as the report the
// status page shows, and the event log buffer as text lines.
namespace ConfigReport {

// The report: one item per shown setting (25), each the translated label, a separator
// (" : " after the first label, ": " after the others) and the decoded value; items
// separated by a single carriage return. A reply shorter than 34 bytes is read as if
// padded with spaces (what a failed query leaves).
QString report(const QByteArray &reply);
// The report's lines, as the text box shows them.
QStringList reportLines(const QByteArray &reply);

// The decoded value of one setting byte (empty for a byte not shown or a value outside
// its table). Exposed for the page and the tests.
QString valueText(int position, quint8 value);
// The label key of a shown byte position, empty for a position that is not shown.
QString labelKey(int position);

// translate("&Yes") / translate("&No") with every "&" removed.
QString yesNo(quint8 value);

// Text lines of a buffer as a multi-line text box takes them: line feeds are dropped,
// carriage returns end lines, the text ends at the first 00 byte, and a last line without
// a carriage return is kept when it is not empty.
QStringList textLines(const QByteArray &buffer);

// The event log buffer: 700 bytes.
inline constexpr int kLogLength = 700;

struct LogRead
{
    int result = 0;    // LerLogInformacao's result
    QStringList lines; // the buffer's text lines (the spaces after a failed read)
    bool refreshStatus() const { return result == 1; }
};
// Reads the log into 700 spaces, then waits 100 ms; the status refresh follows only after
// a successful read (the page runs it).
LogRead readLog(PrinterLibrary &lib, Host &host);

} // namespace ConfigReport
