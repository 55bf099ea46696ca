#pragma once

#include "core/NativeModeFlag.h"
#include "core/PrinterThread.h"

#include <memory>

class PrinterLibrary;
class Host;

// What the main window and every page share for the whole run: the printer thread (the only
// way to the printer library), the host seam, and the connection's values.
//
// The connection's values are written by jobs on the printer thread (connect, detection,
// command set) and read by the window in the outcomes of jobs and between jobs: a job's
// writes are complete before its outcome is shown, and the window never reads them while a
// job that writes them runs (operator jobs take the window's input).
class Session
{
public:
    Session(PrinterLibrary &library, Host &host, PrinterThread::Mode mode = PrinterThread::Mode::Threaded)
        : m_library(library), m_host(host), m_printer(std::make_unique<PrinterThread>(library, host, mode))
    {
    }

    // The printer library itself: for jobs, which receive it as their argument, and for tests.
    PrinterLibrary &library() const { return m_library; }
    // The host on the window's thread (boxes, choosers, cursor).
    Host &host() const { return m_host; }
    PrinterThread &printer() const { return *m_printer; }

    // 5: RX7100/RX5500 family (the default), 6: RX7300.
    int modeloImpressora = 5;
    // The printer is reached through its virtual serial port.
    bool serialVirtual = false;
    // The last connect opened the port.
    bool portaAberta = false;
    // The printer runs its native command set ("ESC/Vexa"): the run's only such flag. Set
    // after every connect from the command-set query, changed by the command-set Apply;
    // the command-set functions take it by reference.
    NativeModeFlag modoNativo;

private:
    PrinterLibrary &m_library;
    Host &m_host;
    std::unique_ptr<PrinterThread> m_printer;
};
