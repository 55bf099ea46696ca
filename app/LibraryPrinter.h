#pragma once

#include "core/PrinterLibrary.h"

#include <QString>

// The production PrinterLibrary: every call goes to the shared printer library through its
// C interface. Buffers are handed over as they are (their size is the room the library may
// use) and texts as their Latin-1 bytes, zero-terminated.
class LibraryPrinter : public PrinterLibrary
{
public:
    // Calls made on the window's thread so far (there should be none: every call belongs to
    // a job on the printer thread).
    static int callsOnWindowThread();

    int IniciaPorta(const QByteArray &port) override;
    int FechaPorta() override;
    int ConfiguraTaxaSerial(int baud) override;
    int ConfigFlowControl(int code) override;
    int ForceUnidirectional(int on) override;
    int GetParallelMode() override;
    int SetPaperWidth(int mm) override;
    int ConfiguraModeloImpressora(int model) override;
    int ForceUSBPortOpen(int n) override;
    int UpdateUsbDevice(const QByteArray &deviceCode) override;
    int FoundSerialVirtual(QByteArray &buffer, int mode) override;
    int GetProductCode(QByteArray &buffer, int length) override;
    int ComandoTX(const QByteArray &bytes) override;
    int ComandoRX(QByteArray &buffer, int length) override;
    int TempCommandSet(int n) override;
    int TempCommandRestore() override;
    int LeituraStatusEstendido(QByteArray &status4) override;
    int Le_Status() override;
    int Le_Status_Gaveta() override;
    int LerLogInformacao(QByteArray &buffer) override;
    int AcionaGuilhotina(int mode) override;
    int OpenDrawer(int nativeMode, int drawer) override;
    int PrintFile(const QByteArray &path) override;
    QString lastError() const override;
};
