/*
 * Implements PrinterLibrary by forwarding each call to the C function of the same name, turning Qt
 * byte arrays into the pointers and lengths the C side takes. Every wrapper except lastError first
 * runs checkThread, which counts calls made on the application's main thread and warns once. Texts
 * go over as zero-terminated copies made by texto. Buffers the library fills are grown, copied or
 * cut here so that their size bounds what it may write and the caller's array holds what came
 * back.
 */
#include "app/LibraryPrinter.h"

#include "VarnholtPrinters.h"

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Atomic because the wrappers and callsOnWindowThread may run on different threads.
std::atomic<int> g_callsOnWindowThread{0};

// Every call belongs on the printer thread; one made on the window's thread is counted and
// reported (tests assert that none happen).
void checkThread()
{
    // Without an application object there is no window thread to compare with, so nothing is
    // counted.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        // fetch_add returns the count before the increment, so only the first such call warns;
        // later ones are counted silently.
        if (g_callsOnWindowThread.fetch_add(1) == 0)
            qWarning("printer library called on the window's thread");
    }
}

// A zero-terminated copy of a text for the C interface.
QByteArray texto(const QByteArray &t)
{
    // The zero becomes part of the copy's contents, so constData() ends in it; a text with an
    // inner zero byte reaches the library cut at that byte.
    QByteArray c = t;
    c.append('\0');
    return c;
}

} // namespace

// Each wrapper that takes a text passes texto's temporary copy, which lives until the end of the
// full expression and so through the library call.
int LibraryPrinter::IniciaPorta(const QByteArray &port) { checkThread(); return ::IniciaPorta(texto(port).constData()); }
int LibraryPrinter::FechaPorta() { checkThread(); return ::FechaPorta(); }
int LibraryPrinter::ConfiguraTaxaSerial(int baud) { checkThread(); return ::ConfiguraTaxaSerial(baud); }
int LibraryPrinter::ConfigFlowControl(int code) { checkThread(); return ::ConfigFlowControl(code); }
int LibraryPrinter::ForceUnidirectional(int on) { checkThread(); return ::ForceUnidirectional(on); }
int LibraryPrinter::GetParallelMode() { checkThread(); return ::GetParallelMode(); }
int LibraryPrinter::SetPaperWidth(int mm) { checkThread(); return ::SetPaperWidth(mm); }
int LibraryPrinter::ConfiguraModeloImpressora(int model) { checkThread(); return ::ConfiguraModeloImpressora(model); }
int LibraryPrinter::ForceUSBPortOpen(int n) { checkThread(); return ::ForceUSBPortOpen(n); }
int LibraryPrinter::UpdateUsbDevice(const QByteArray &code) { checkThread(); return ::UpdateUsbDevice(texto(code).constData()); }

int LibraryPrinter::FoundSerialVirtual(QByteArray &buffer, int mode)
{ checkThread();
    // The library measures its room with strlen: the buffer goes over zero-terminated and
    // comes back cut at the terminator it wrote.
    QByteArray b = texto(buffer);
    const int r = ::FoundSerialVirtual(b.data(), mode);
    // Example: an 8-byte buffer goes over as 9 bytes ending in a zero; if the library writes four
    // characters and a zero, indexOf gives 4 and the buffer comes back 4 bytes long. With no
    // earlier zero, fim is 8 and the size is kept.
    const qsizetype fim = std::min(b.indexOf('\0'), buffer.size());
    // A negative fim, which happens only when no zero is left anywhere in the copy, keeps the
    // caller's full size.
    buffer = b.left(fim < 0 ? buffer.size() : fim);
    return r;
}

int LibraryPrinter::GetProductCode(QByteArray &buffer, int length)
{ checkThread();
    // The scratch buffer holds at least length bytes plus one zero even when the caller's array is
    // shorter, and it starts with the caller's bytes. Example: an empty array with length 16 gives
    // 17 zero bytes.
    QByteArray b(std::max<qsizetype>(buffer.size(), length) + 1, '\0');
    std::copy(buffer.cbegin(), buffer.cend(), b.begin());
    const int r = ::GetProductCode(b.data(), length);
    // Only the overlap of the caller's size and length is copied back. With an empty array nothing
    // returns; with 20 bytes and length 16, the last 4 bytes keep their old values.
    for (qsizetype i = 0; i < buffer.size() && i < length; ++i)
        buffer[i] = b[i];
    return r;
}

int LibraryPrinter::ComandoTX(const QByteArray &bytes)
{ checkThread();
    // Sent with an explicit length, so the bytes need no terminator and may contain zeros.
    return ::ComandoTX(bytes.constData(), int(bytes.size()));
}

int LibraryPrinter::ComandoRX(QByteArray &buffer, int length)
{ checkThread();
    // The length asked for is cut to the array's size, so the library is never told it has more
    // room than the array holds.
    if (length > buffer.size())
        length = int(buffer.size());
    return ::ComandoRX(buffer.data(), length);
}

int LibraryPrinter::TempCommandSet(int n) { checkThread(); return ::TempCommandSet(n); }
int LibraryPrinter::TempCommandRestore() { checkThread(); return ::TempCommandRestore(); }

int LibraryPrinter::LeituraStatusEstendido(QByteArray &status4)
{ checkThread();
    // The status is four bytes: a shorter array is grown with zeros, and a longer one is passed as
    // it is.
    if (status4.size() < 4)
        status4.resize(4, '\0');
    // The array's bytes are handed over as unsigned char, the type the C function takes.
    return ::LeituraStatusEstendido(reinterpret_cast<unsigned char *>(status4.data()));
}

int LibraryPrinter::Le_Status() { checkThread(); return ::Le_Status(); }
int LibraryPrinter::Le_Status_Gaveta() { checkThread(); return ::Le_Status_Gaveta(); }

int LibraryPrinter::LerLogInformacao(QByteArray &buffer)
{ checkThread();
    // The library gets at least 700 bytes to write into; the array is not cut back afterwards.
    if (buffer.size() < 700)
        buffer.resize(700, '\0');
    return ::LerLogInformacao(buffer.data());
}

int LibraryPrinter::AcionaGuilhotina(int mode) { checkThread(); return ::AcionaGuilhotina(mode); }
int LibraryPrinter::OpenDrawer(int nativeMode, int drawer) { checkThread(); return ::OpenDrawer(nativeMode, drawer); }
int LibraryPrinter::PrintFile(const QByteArray &path) { checkThread(); return ::PrintFile(texto(path).constData()); }

// ----- barcodes -----

int LibraryPrinter::ConfiguraCodigoBarras(int height, int width, int textPosition, int font, int alignment)
{ checkThread(); return ::ConfiguraCodigoBarras(height, width, textPosition, font, alignment); }
int LibraryPrinter::ImprimeCodigoBarrasCODABAR(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasCODABAR(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasCODE128(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasCODE128(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasCODE39(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasCODE39(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasCODE93(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasCODE93(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasEAN13(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasEAN13(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasEAN8(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasEAN8(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasISBN(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasISBN(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasITF(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasITF(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasMSI(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasMSI(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasPLESSEY(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasPLESSEY(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasUPCA(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasUPCA(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasUPCE(const QByteArray &data) { checkThread(); return ::ImprimeCodigoBarrasUPCE(texto(data).constData()); }
int LibraryPrinter::ImprimeCodigoBarrasPDF417(int columns, int rowHeight, int moduleWidth, int errorLevel,
                                              const QByteArray &data)
{ checkThread(); return ::ImprimeCodigoBarrasPDF417(columns, rowHeight, moduleWidth, errorLevel, texto(data).constData()); }

// ----- bitmaps and logos -----

int LibraryPrinter::SelectDithering(int method) { checkThread(); return ::SelectDithering(method); }
int LibraryPrinter::ImprimeBitmap(const QByteArray &path, int landscape)
{ checkThread(); return ::ImprimeBitmap(texto(path).constData(), landscape); }
int LibraryPrinter::ImprimeBmpEspecial(const QByteArray &path, int widthPercent, int heightPercent, int rotation)
{ checkThread(); return ::ImprimeBmpEspecial(texto(path).constData(), widthPercent, heightPercent, rotation); }
int LibraryPrinter::VerifyFileExist(const QByteArray &path) { checkThread(); return ::VerifyFileExist(texto(path).constData()); }

int LibraryPrinter::DefineNVBitmap(const QList<QByteArray> &paths, int reserved)
{ checkThread();
    // The terminated copies stay in their own list until the call returns, so every pointer in
    // `pointers` stays valid for the call.
    QList<QByteArray> terminated;
    std::vector<const char *> pointers;
    terminated.reserve(paths.size());
    for (const QByteArray &p : paths)
        terminated << texto(p);
    for (const QByteArray &p : terminated)
        pointers.push_back(p.constData());
    // The count passed is the number of paths, which is 0 for an empty list.
    return ::DefineNVBitmap(int(pointers.size()), pointers.data(), reserved);
}

int LibraryPrinter::PrintNVBitmap(int n, int mode) { checkThread(); return ::PrintNVBitmap(n, mode); }
int LibraryPrinter::ClearNVBitmaps() { checkThread(); return ::ClearNVBitmaps(); }
int LibraryPrinter::DefineDLBitmap(const QByteArray &path) { checkThread(); return ::DefineDLBitmap(texto(path).constData()); }
int LibraryPrinter::PrintDLBitmap(int mode) { checkThread(); return ::PrintDLBitmap(mode); }

// ----- firmware -----

int LibraryPrinter::AtualizaFirmware2(const QByteArray &imagePath, int *progress)
{ checkThread(); return ::AtualizaFirmware2(texto(imagePath).constData(), progress); }
int LibraryPrinter::QuorvaneInitFilesTransmit(int totalBytes) { checkThread(); return ::QuorvaneInitFilesTransmit(totalBytes); }
// The progress pointers of the firmware wrappers are passed through untouched; whatever the
// library stores there is for the caller to read.
int LibraryPrinter::QuorvaneSendFile(const QByteArray &localPath, const QByteArray &targetName, int reserved,
                                     int *progress)
{ checkThread(); return ::QuorvaneSendFile(texto(localPath).constData(), texto(targetName).constData(), reserved, progress); }
int LibraryPrinter::QuorvaneMountBootFile(const QByteArray &targetName)
{ checkThread(); return ::QuorvaneMountBootFile(texto(targetName).constData()); }
int LibraryPrinter::QuorvaneEOT() { checkThread(); return ::QuorvaneEOT(); }

QString LibraryPrinter::lastError() const
{
    // lastError skips checkThread, so reading the message from the window's thread is not counted.
    const char *e = ::VarnholtLastError();
    // A null pointer from the library gives an empty string; otherwise the bytes are decoded with
    // the local 8-bit encoding.
    return e ? QString::fromLocal8Bit(e) : QString();
}

int LibraryPrinter::callsOnWindowThread()
{
    // The count is never reset here, so it covers the whole run.
    return g_callsOnWindowThread.load();
}
