#pragma once

#include "NativeModeFlag.h"

class PrinterLibrary;
class Host;

// What the main window and every page share for the whole run: the printer library, the
// host seam, and the connection's values (set by the connect routine, read by the pages).
// Interface thread only.
class Session
{
public:
    Session(PrinterLibrary &library, Host &host) : m_library(library), m_host(host) {}

    PrinterLibrary &library() const { return m_library; }
    Host &host() const { return m_host; }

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
};
