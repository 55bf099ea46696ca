/*
 * Appends numbered entries to the log and drops whole oldest lines to stay within capacity;
 * restore clamps the stored number to 0..9999 and cuts a trailing partial line before trimming.
 */
#include "EventLog.h"

namespace vprinter {

void EventLog::add(const QByteArray &text)
{
    m_lastNumber = m_lastNumber >= 9999 ? 1 : m_lastNumber + 1;
    QByteArray line = QByteArray::number(m_lastNumber).rightJustified(4, '0');
    line += ' ';
    // An entry alone never exceeds the capacity and never holds a line break of its own.
    QByteArray body = text;
    body.replace('\r', ' ').replace('\n', ' ');
    // The 2 leaves room for CR LF, so an entry is at most capacity bytes: number and space take 5,
    // leaving 693 for the text.
    line += body.left(capacity - line.size() - 2);
    line += "\r\n";
    m_text += line;
    trim();
}

void EventLog::restore(const QByteArray &text, int lastNumber)
{
    m_text = text;
    m_lastNumber = (lastNumber >= 0 && lastNumber <= 9999) ? lastNumber : 0;
    const qsizetype end = m_text.lastIndexOf("\r\n");
    m_text.truncate(end < 0 ? 0 : end + 2);
    trim();
}

void EventLog::trim()
{
    while (m_text.size() > capacity) {
        const qsizetype end = m_text.indexOf("\r\n");
        if (end < 0) {
            m_text.clear();
            return;
        }
        m_text.remove(0, end + 2);
    }
}

} // namespace vprinter
