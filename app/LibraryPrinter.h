/*
 * Declares the production binding of PrinterLibrary: one override per library entry, each a thin
 * wrapper, plus a static counter of calls made on the window's thread that tests can read.
 */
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
    // The array's current size is the room given, and it comes back shortened to the text the
    // library wrote.
    int FoundSerialVirtual(QByteArray &buffer, int mode) override;
    // Only the first min(array size, length) bytes come back, so the caller must size the array
    // beforehand.
    int GetProductCode(QByteArray &buffer, int length) override;
    int ComandoTX(const QByteArray &bytes) override;
    // length is cut to the array's size before the call.
    int ComandoRX(QByteArray &buffer, int length) override;
    int TempCommandSet(int n) override;
    int TempCommandRestore() override;
    // The array is grown to at least 4 bytes.
    int LeituraStatusEstendido(QByteArray &status4) override;
    int Le_Status() override;
    int Le_Status_Gaveta() override;
    // The array is grown to at least 700 bytes before the library fills it.
    int LerLogInformacao(QByteArray &buffer) override;
    int AcionaGuilhotina(int mode) override;
    int OpenDrawer(int nativeMode, int drawer) override;
    int PrintFile(const QByteArray &path) override;

    int ConfiguraCodigoBarras(int height, int width, int textPosition, int font, int alignment) override;
    int ImprimeCodigoBarrasCODABAR(const QByteArray &data) override;
    int ImprimeCodigoBarrasCODE128(const QByteArray &data) override;
    int ImprimeCodigoBarrasCODE39(const QByteArray &data) override;
    int ImprimeCodigoBarrasCODE93(const QByteArray &data) override;
    int ImprimeCodigoBarrasEAN13(const QByteArray &data) override;
    int ImprimeCodigoBarrasEAN8(const QByteArray &data) override;
    int ImprimeCodigoBarrasISBN(const QByteArray &data) override;
    int ImprimeCodigoBarrasITF(const QByteArray &data) override;
    int ImprimeCodigoBarrasMSI(const QByteArray &data) override;
    int ImprimeCodigoBarrasPLESSEY(const QByteArray &data) override;
    int ImprimeCodigoBarrasUPCA(const QByteArray &data) override;
    int ImprimeCodigoBarrasUPCE(const QByteArray &data) override;
    int ImprimeCodigoBarrasPDF417(int columns, int rowHeight, int moduleWidth, int errorLevel,
                                  const QByteArray &data) override;
    int SelectDithering(int method) override;
    int ImprimeBitmap(const QByteArray &path, int landscape) override;
    int ImprimeBmpEspecial(const QByteArray &path, int widthPercent, int heightPercent, int rotation) override;
    int VerifyFileExist(const QByteArray &path) override;
    // All paths go over in one call, as an array of zero-terminated texts with their count.
    int DefineNVBitmap(const QList<QByteArray> &paths, int reserved) override;
    int PrintNVBitmap(int n, int mode) override;
    int ClearNVBitmaps() override;
    int DefineDLBitmap(const QByteArray &path) override;
    int PrintDLBitmap(int mode) override;
    // The progress pointer is passed to the library unchanged.
    int AtualizaFirmware2(const QByteArray &imagePath, int *progress) override;
    int QuorvaneInitFilesTransmit(int totalBytes) override;
    int QuorvaneSendFile(const QByteArray &localPath, const QByteArray &targetName, int reserved,
                         int *progress) override;
    int QuorvaneMountBootFile(const QByteArray &targetName) override;
    int QuorvaneEOT() override;
    // Does not run the thread check, unlike every other override.
    QString lastError() const override;
};
