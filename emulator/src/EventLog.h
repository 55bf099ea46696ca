#pragma once

#include <QByteArray>

namespace vprinter {

// The printer's own event log: lines "NNNN text" ending CR LF, newest last, at most
// `capacity` bytes; when an entry does not fit, the oldest lines are dropped.
// NNNN is a running event number 0001..9999 that wraps to 0001.
class EventLog
{
public:
    static constexpr int capacity = 700;

    void add(const QByteArray &text);
    const QByteArray &text() const { return m_text; }
    int lastNumber() const { return m_lastNumber; }

    // Restores a stored log; text that is too long or not made of whole lines is trimmed.
    void restore(const QByteArray &text, int lastNumber);

private:
    void trim();

    QByteArray m_text;
    int m_lastNumber = 0;
};

} // namespace vprinter
