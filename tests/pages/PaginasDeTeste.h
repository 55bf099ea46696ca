#pragma once

#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"
#include "core/Session.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{";
    for (const QString &s : l)
        *os << "\n  " << s.toStdString();
    *os << " }";
}

// One page over the recording library and host, handed the session as the main window hands
// it. The page's request for a status check leaves a mark among the library calls, so a test
// sees where it came.
template<typename Pagina>
class PaginaDeTeste : public ::testing::Test
{
protected:
    PaginaDeTeste() { nova(); }

    // A fresh page in its design state; calls and boxes forgotten.
    void nova()
    {
        m_pagina = std::make_unique<Pagina>();
        m_pagina->ligar(&m_session);
        QObject::connect(m_pagina.get(), &Pagina::verificacaoStatusPedida,
                         [this] { m_lib.calls.append({QStringLiteral("verificarStatus"), {}, {}}); });
        m_lib.clear();
        m_host.clear();
    }

    template<typename T>
    T *ctl(const char *nome) const
    {
        T *w = m_pagina->template findChild<T *>(QLatin1String(nome));
        if (!w)
            throw std::runtime_error(std::string("no control ") + nome);
        return w;
    }

    // Every library call as "Name(args) BYTES", the status check as "verificarStatus()".
    QStringList chamadas() const
    {
        QStringList r;
        for (const RecordingPrinterLibrary::Call &c : m_lib.calls)
            r << c.toString();
        return r;
    }

    RecordingPrinterLibrary m_lib;
    RecordingHost m_host;
    Session m_session{m_lib, m_host, PrinterThread::Mode::Inline};
    std::unique_ptr<Pagina> m_pagina;
};

// "ComandoTX(n) BYTES" for a send of the given hex bytes.
inline QString tx(const char *hexa)
{
    const QByteArray b = QByteArray::fromHex(hexa);
    return QStringLiteral("ComandoTX(%1) %2").arg(b.size()).arg(QString::fromLatin1(b.toHex(' ').toUpper()));
}

inline const QString kPossiveisCausas = QStringLiteral("Possible causes: Printer is off, off-line or without paper");
