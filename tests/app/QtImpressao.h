/*
 * Google Test uses these PrintTo overloads to show QString, QByteArray and QStringList values in
 * failure messages as quoted text or spaced hex bytes.
 */
#pragma once

// Readable Qt values in test failure messages.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << "bytes[" << b.toHex(' ').toStdString() << ']';
}

// Each string goes on its own quoted line, so a list comparison that fails shows the differing
// entry at a glance.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{\n";
    for (const QString &s : l)
        *os << "  \"" << s.toStdString() << "\"\n";
    *os << '}';
}
