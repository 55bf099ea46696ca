#pragma once

#include "core/PrinterLibrary.h"

#include <QHash>
#include <QMutex>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>

// Records every library call with its arguments and bytes; answers with scripted
// results and reply bytes. Unscripted calls succeed (result 1; ComandoRX places nothing
// and returns 0; buffers stay as the caller prepared them).
class RecordingPrinterLibrary : public PrinterLibrary
{
public:
    struct Call
    {
        QString name;
        QVariantList args;
        QByteArray bytes; // bytes sent (ComandoTX), port or path texts, buffers as passed in
        QString toString() const;
    };

    QList<Call> calls;

    // Every call sleeps this long inside the library (a slow or absent printer).
    std::atomic<int> callDelayMs{0};
    // Calls that started while another was still inside the library: there must be none.
    std::atomic<int> overlaps{0};
    // Where the calls were made.
    std::atomic<int> callsOnWindowThread{0};
    std::atomic<int> callsOffWindowThread{0};

    // Next results of one operation, consumed in order; afterwards the default applies.
    void script(const QString &op, const QList<int> &results);
    void setDefault(const QString &op, int result);
    // Next reply bytes of one operation (ComandoRX, GetProductCode, FoundSerialVirtual,
    // LeituraStatusEstendido, LerLogInformacao; FoundSerialVirtual replies are scripted per
    // mode as "FoundSerialVirtual0" / "FoundSerialVirtual1"), consumed in order. The bytes are copied
    // into the caller's buffer, never past its size or the requested length.
    void scriptReply(const QString &op, const QByteArray &reply);
    void clear();

    QStringList names() const;                 // operation names in call order
    QList<QByteArray> sent() const;            // bytes of every ComandoTX in order
    int count(const QString &op) const;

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
    int DefineNVBitmap(const QList<QByteArray> &paths, int reserved) override;
    int PrintNVBitmap(int n, int mode) override;
    int ClearNVBitmaps() override;
    int DefineDLBitmap(const QByteArray &path) override;
    int PrintDLBitmap(int mode) override;
    int AtualizaFirmware2(const QByteArray &imagePath, int *progress) override;
    int QuorvaneInitFilesTransmit(int totalBytes) override;
    int QuorvaneSendFile(const QByteArray &localPath, const QByteArray &targetName, int reserved,
                         int *progress) override;
    int QuorvaneMountBootFile(const QByteArray &targetName) override;
    int QuorvaneEOT() override;
    QString lastError() const override { return m_lastError; }

    QString m_lastError;

private:
    int record(const QString &op, const QVariantList &args, const QByteArray &bytes = {});
    int fill(const QString &op, QByteArray &buffer, int room);

    std::atomic<int> m_inside{0};
    QMutex m_mutex;
    QHash<QString, QList<int>> m_results;
    QHash<QString, int> m_defaults;
    QHash<QString, QList<QByteArray>> m_replies;
};
