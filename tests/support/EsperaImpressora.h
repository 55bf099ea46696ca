#pragma once

#include "core/PrinterThread.h"

#include <QEventLoop>
#include <QTimer>

// Waits in the event loop until every job posted to the printer thread has run and shown its
// outcome, at most `ms`; true when it is idle.
inline bool esperarImpressora(PrinterThread &printer, int ms = 20000)
{
    if (!printer.isIdle()) {
        QEventLoop loop;
        QObject::connect(&printer, &PrinterThread::idle, &loop, &QEventLoop::quit);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return printer.isIdle();
}
