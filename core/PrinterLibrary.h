#pragma once

#include <QByteArray>

// The utility's only door to the printer. Method names are the operations of the
// printer communication library (libvarnholtprinters). Texts cross this boundary as the
// single-byte (Latin-1) bytes the library receives; buffers are passed in prepared by
// the caller (usually filled with spaces) and overwritten by the library, exactly as the
// library's C interface does. Results are the library's integer codes.
//
// Two implementations: LibraryPrinter (production, calls the shared library) and the
// recording double of the tests.
class PrinterLibrary
{
public:
    virtual ~PrinterLibrary() = default;

    // Port
    virtual int IniciaPorta(const QByteArray &port) = 0;
    virtual int FechaPorta() = 0;
    virtual int ConfiguraTaxaSerial(int baud) = 0;
    virtual int ConfigFlowControl(int code) = 0;
    virtual int ForceUnidirectional(int on) = 0;
    virtual int GetParallelMode() = 0;
    virtual int SetPaperWidth(int mm) = 0;
    virtual int ConfiguraModeloImpressora(int model) = 0;
    virtual int ForceUSBPortOpen(int n) = 0;
    virtual int UpdateUsbDevice(const QByteArray &deviceCode) = 0;

    // Discovery. `buffer` holds spaces on entry; its size is the room the library may use.
    virtual int FoundSerialVirtual(QByteArray &buffer, int mode) = 0;
    virtual int GetProductCode(QByteArray &buffer, int length) = 0;

    // Raw bytes. ComandoTX sends all of `bytes` (its size is the explicit length, 00 is
    // content). ComandoRX overwrites the first bytes of `buffer` with up to `length`
    // reply bytes and returns how many it placed (0 when none came in time).
    virtual int ComandoTX(const QByteArray &bytes) = 0;
    virtual int ComandoRX(QByteArray &buffer, int length) = 0;

    // Temporary command set
    virtual int TempCommandSet(int n) = 0;
    virtual int TempCommandRestore() = 0;

    // Status. `status4` must hold 4 bytes (zeroed by the caller); `buffer` 700 bytes.
    virtual int LeituraStatusEstendido(QByteArray &status4) = 0;
    virtual int Le_Status() = 0;
    virtual int Le_Status_Gaveta() = 0;
    virtual int LerLogInformacao(QByteArray &buffer) = 0;

    // Paper, drawer, text
    virtual int AcionaGuilhotina(int mode) = 0;
    virtual int OpenDrawer(int nativeMode, int drawer) = 0;
    virtual int PrintFile(const QByteArray &path) = 0;

    // The library's own text for the last failure (permission denied, no such device...).
    virtual QString lastError() const = 0;
};
