#pragma once

#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{";
    for (const QString &s : l)
        *os << "\n  " << s.toStdString();
    *os << " }";
}
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << b.toHex(' ').toUpper().toStdString(); }

// "1D F9 43 00" -> bytes
inline QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

// Every library call as "Name(args) BYTES", in order.
inline QStringList trace(const RecordingPrinterLibrary &lib)
{
    QStringList out;
    for (const auto &c : lib.calls)
        out << c.toString();
    return out;
}

// "ComandoTX(n) BYTES" for a send of the given hex bytes.
inline QString tx(const char *hexBytes)
{
    const QByteArray b = hex(hexBytes);
    return QStringLiteral("ComandoTX(%1) %2").arg(b.size()).arg(QString::fromLatin1(b.toHex(' ').toUpper()));
}
