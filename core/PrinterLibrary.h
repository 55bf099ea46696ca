#pragma once

#include <QByteArray>
#include <QList>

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

    // Barcodes: 1 printed, 0 communication failure, -1 not printed, -2 invalid (nothing sent).
    // Data are single-byte (Latin-1) texts.
    virtual int ConfiguraCodigoBarras(int height, int width, int textPosition, int font, int alignment) = 0;
    virtual int ImprimeCodigoBarrasCODABAR(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasCODE128(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasCODE39(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasCODE93(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasEAN13(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasEAN8(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasISBN(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasITF(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasMSI(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasPLESSEY(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasUPCA(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasUPCE(const QByteArray &data) = 0;
    virtual int ImprimeCodigoBarrasPDF417(int columns, int rowHeight, int moduleWidth, int errorLevel,
                                          const QByteArray &data) = 0;

    // Bitmaps and logos: 1 done, 0 communication failure, -1 refused or not stored, -2 file
    // not found, invalid or too large, -3 cannot be read or decoded. Paths are file system
    // bytes (QFile::encodeName).
    virtual int SelectDithering(int method) = 0;
    virtual int ImprimeBitmap(const QByteArray &path, int landscape) = 0;
    virtual int ImprimeBmpEspecial(const QByteArray &path, int widthPercent, int heightPercent, int rotation) = 0;
    virtual int VerifyFileExist(const QByteArray &path) = 0;
    virtual int DefineNVBitmap(const QList<QByteArray> &paths, int reserved) = 0;
    virtual int PrintNVBitmap(int n, int mode) = 0;
    virtual int ClearNVBitmaps() = 0;
    virtual int DefineDLBitmap(const QByteArray &path) = 0;
    virtual int PrintDLBitmap(int mode) = 0;

    // Firmware: 1 done, 0 communication failure, -1 refused (or an earlier step failed), -2 not
    // found or invalid, -3 cannot be read. `progress` (may be null) receives 0..100, written
    // with atomic stores on the printer thread; read it with std::atomic_ref<int>.
    virtual int AtualizaFirmware2(const QByteArray &imagePath, int *progress) = 0;
    virtual int QuorvaneInitFilesTransmit(int totalBytes) = 0;
    virtual int QuorvaneSendFile(const QByteArray &localPath, const QByteArray &targetName, int reserved,
                                 int *progress) = 0;
    virtual int QuorvaneMountBootFile(const QByteArray &targetName) = 0;
    virtual int QuorvaneEOT() = 0;

    // The library's own text for the last failure (permission denied, no such device...).
    virtual QString lastError() const = 0;
};
