/*
 * Fakes the printer library for tests: every operation funnels through record, which logs its
 * name, arguments and bytes, counts overlapping and window-thread calls, optionally sleeps, and
 * returns the next scripted result for that name, else its default, else 1. Operations that hand
 * back data then call fill, which copies the next scripted reply for a key into the caller's
 * buffer. Tests script results and replies before the code under test runs, then read calls,
 * names, sent or count afterwards.
 */
#include "RecordingPrinterLibrary.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

QString RecordingPrinterLibrary::Call::toString() const
{
    // Renders a call for failure messages, e.g. a ComandoTX of bytes 1B 40 becomes "ComandoTX(2)
    // 1B 40"; each argument goes through QVariant::toString.
    QStringList parts;
    for (const QVariant &a : args)
        parts << a.toString();
    QString s = name + "(" + parts.join(", ") + ")";
    if (!bytes.isEmpty())
        s += " " + QString::fromLatin1(bytes.toHex(' ').toUpper());
    return s;
}

void RecordingPrinterLibrary::script(const QString &op, const QList<int> &results)
{
    // Appends to whatever is still queued, so two script calls for one operation are consumed back
    // to back.
    m_results[op] += results;
}

void RecordingPrinterLibrary::setDefault(const QString &op, int result)
{
    // Applies once the operation's scripted results run out; an operation with no default returns
    // 1.
    m_defaults[op] = result;
}

void RecordingPrinterLibrary::scriptReply(const QString &op, const QByteArray &reply)
{
    // Replies queue per key, and FoundSerialVirtual's key carries its mode, so
    // "FoundSerialVirtual1" feeds mode 1 only.
    m_replies[op].append(reply);
}

void RecordingPrinterLibrary::clear()
{
    // Forgets calls, scripts, defaults and replies, but leaves callDelayMs, the atomic counters
    // and m_lastError as they are.
    calls.clear();
    m_results.clear();
    m_defaults.clear();
    m_replies.clear();
}

QStringList RecordingPrinterLibrary::names() const
{
    QStringList n;
    for (const Call &c : calls)
        n << c.name;
    return n;
}

QList<QByteArray> RecordingPrinterLibrary::sent() const
{
    QList<QByteArray> out;
    for (const Call &c : calls)
        if (c.name == QLatin1String("ComandoTX"))
            out << c.bytes;
    return out;
}

int RecordingPrinterLibrary::count(const QString &op) const
{
    return int(std::count_if(calls.begin(), calls.end(), [&](const Call &c) { return c.name == op; }));
}

// The inside counter is raised before the delay and lowered only after the result is chosen, so
// the whole call, sleep included, counts as inside the library.
int RecordingPrinterLibrary::record(const QString &op, const QVariantList &args, const QByteArray &bytes)
{
    // A call that starts while another is still inside the library is an overlap.
    if (m_inside.fetch_add(1) > 0)
        overlaps.fetch_add(1);
    // Without an application object every call counts as off the window thread.
    if (QCoreApplication *app = QCoreApplication::instance(); app && QThread::currentThread() == app->thread())
        callsOnWindowThread.fetch_add(1);
    else
        callsOffWindowThread.fetch_add(1);
    // Sleeping inside the counted span means a slow printer makes any concurrent caller show up in
    // overlaps.
    if (const int ms = callDelayMs.load(); ms > 0)
        QThread::msleep(ulong(ms));
    int r;
    {
        // The mutex guards the call list and result queues against calls from several threads; the
        // counters are atomics.
        QMutexLocker lock(&m_mutex);
        calls.append({op, args, bytes});
        QList<int> &queue = m_results[op];
        // Result order: next scripted value, else the operation's default, else 1; e.g.
        // script("Le_Status", {0}) with default 5 gives 0, then 5 on every later call.
        r = !queue.isEmpty() ? queue.takeFirst() : m_defaults.value(op, 1);
    }
    m_inside.fetch_sub(1);
    return r;
}

// Copies the next scripted reply into the caller's buffer; returns the bytes placed.
int RecordingPrinterLibrary::fill(const QString &op, QByteArray &buffer, int room)
{
    QList<QByteArray> &queue = m_replies[op];
    // With no queued reply the buffer is left untouched and 0 bytes are reported.
    if (queue.isEmpty())
        return 0;
    const QByteArray reply = queue.takeFirst();
    // Copies the smallest of reply size, room and buffer size: a 10-byte reply into a 4-byte
    // buffer with room 700 places 4 bytes, and the rest of that reply is dropped.
    const int n = std::min<int>({int(reply.size()), room, int(buffer.size())});
    for (int i = 0; i < n; ++i)
        buffer[i] = reply[i];
    return n;
}

int RecordingPrinterLibrary::IniciaPorta(const QByteArray &port) { return record("IniciaPorta", {QString::fromLatin1(port)}, port); }
int RecordingPrinterLibrary::FechaPorta() { return record("FechaPorta", {}); }
int RecordingPrinterLibrary::ConfiguraTaxaSerial(int baud) { return record("ConfiguraTaxaSerial", {baud}); }
int RecordingPrinterLibrary::ConfigFlowControl(int code) { return record("ConfigFlowControl", {code}); }
int RecordingPrinterLibrary::ForceUnidirectional(int on) { return record("ForceUnidirectional", {on}); }
int RecordingPrinterLibrary::GetParallelMode() { return record("GetParallelMode", {}); }
int RecordingPrinterLibrary::SetPaperWidth(int mm) { return record("SetPaperWidth", {mm}); }
int RecordingPrinterLibrary::ConfiguraModeloImpressora(int model) { return record("ConfiguraModeloImpressora", {model}); }
int RecordingPrinterLibrary::ForceUSBPortOpen(int n) { return record("ForceUSBPortOpen", {n}); }
int RecordingPrinterLibrary::UpdateUsbDevice(const QByteArray &code) { return record("UpdateUsbDevice", {QString::fromLatin1(code)}, code); }

int RecordingPrinterLibrary::FoundSerialVirtual(QByteArray &buffer, int mode)
{
    const int r = record("FoundSerialVirtual", {mode});
    // The reply may fill the whole buffer; its byte count is discarded and the scripted result
    // returned instead.
    fill("FoundSerialVirtual" + QString::number(mode), buffer, int(buffer.size()));
    return r;
}

int RecordingPrinterLibrary::GetProductCode(QByteArray &buffer, int length)
{
    const int r = record("GetProductCode", {length});
    // The reply is capped at the requested length as well as at the buffer size.
    fill("GetProductCode", buffer, length);
    return r;
}

int RecordingPrinterLibrary::ComandoTX(const QByteArray &bytes)
{
    return record("ComandoTX", {int(bytes.size())}, bytes);
}

int RecordingPrinterLibrary::ComandoRX(QByteArray &buffer, int length)
{
    // Results scripted for ComandoRX are consumed but ignored: the return is the number of reply
    // bytes placed, so an unscripted read returns 0.
    record("ComandoRX", {length});
    calls.last().bytes.clear();
    return fill("ComandoRX", buffer, length);
}

int RecordingPrinterLibrary::TempCommandSet(int n) { return record("TempCommandSet", {n}); }
int RecordingPrinterLibrary::TempCommandRestore() { return record("TempCommandRestore", {}); }

int RecordingPrinterLibrary::LeituraStatusEstendido(QByteArray &status4)
{
    const int r = record("LeituraStatusEstendido", {});
    // The status buffer is filled only on success; a result other than 1 leaves it as the caller
    // prepared it and keeps the queued reply for a later call.
    if (r == 1)
        fill("LeituraStatusEstendido", status4, 4);
    return r;
}

int RecordingPrinterLibrary::Le_Status() { return record("Le_Status", {}); }
int RecordingPrinterLibrary::Le_Status_Gaveta() { return record("Le_Status_Gaveta", {}); }

int RecordingPrinterLibrary::LerLogInformacao(QByteArray &buffer)
{
    const int r = record("LerLogInformacao", {});
    // Same rule as the status read, with the log reply capped at 700 bytes and at the buffer size.
    if (r == 1)
        fill("LerLogInformacao", buffer, 700);
    return r;
}

int RecordingPrinterLibrary::AcionaGuilhotina(int mode) { return record("AcionaGuilhotina", {mode}); }
int RecordingPrinterLibrary::OpenDrawer(int nativeMode, int drawer) { return record("OpenDrawer", {nativeMode, drawer}); }
int RecordingPrinterLibrary::PrintFile(const QByteArray &path) { return record("PrintFile", {QString::fromLatin1(path)}, path); }

int RecordingPrinterLibrary::ConfiguraCodigoBarras(int height, int width, int textPosition, int font, int alignment)
{
    return record("ConfiguraCodigoBarras", {height, width, textPosition, font, alignment});
}
int RecordingPrinterLibrary::ImprimeCodigoBarrasCODABAR(const QByteArray &data) { return record("ImprimeCodigoBarrasCODABAR", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasCODE128(const QByteArray &data) { return record("ImprimeCodigoBarrasCODE128", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasCODE39(const QByteArray &data) { return record("ImprimeCodigoBarrasCODE39", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasCODE93(const QByteArray &data) { return record("ImprimeCodigoBarrasCODE93", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasEAN13(const QByteArray &data) { return record("ImprimeCodigoBarrasEAN13", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasEAN8(const QByteArray &data) { return record("ImprimeCodigoBarrasEAN8", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasISBN(const QByteArray &data) { return record("ImprimeCodigoBarrasISBN", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasITF(const QByteArray &data) { return record("ImprimeCodigoBarrasITF", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasMSI(const QByteArray &data) { return record("ImprimeCodigoBarrasMSI", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasPLESSEY(const QByteArray &data) { return record("ImprimeCodigoBarrasPLESSEY", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasUPCA(const QByteArray &data) { return record("ImprimeCodigoBarrasUPCA", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasUPCE(const QByteArray &data) { return record("ImprimeCodigoBarrasUPCE", {QString::fromLatin1(data)}, data); }
int RecordingPrinterLibrary::ImprimeCodigoBarrasPDF417(int columns, int rowHeight, int moduleWidth, int errorLevel,
                                                       const QByteArray &data)
{
    return record("ImprimeCodigoBarrasPDF417", {columns, rowHeight, moduleWidth, errorLevel, QString::fromLatin1(data)}, data);
}

int RecordingPrinterLibrary::SelectDithering(int method) { return record("SelectDithering", {method}); }
int RecordingPrinterLibrary::ImprimeBitmap(const QByteArray &path, int landscape)
{
    // Bitmap paths are decoded as UTF-8 in the arguments, while port and barcode texts are decoded
    // as Latin-1.
    return record("ImprimeBitmap", {QString::fromUtf8(path), landscape}, path);
}
int RecordingPrinterLibrary::ImprimeBmpEspecial(const QByteArray &path, int widthPercent, int heightPercent, int rotation)
{
    return record("ImprimeBmpEspecial", {QString::fromUtf8(path), widthPercent, heightPercent, rotation}, path);
}
int RecordingPrinterLibrary::VerifyFileExist(const QByteArray &path)
{
    return record("VerifyFileExist", {QString::fromUtf8(path)}, path);
}
int RecordingPrinterLibrary::DefineNVBitmap(const QList<QByteArray> &paths, int reserved)
{
    // Arguments are the path count, each path, then reserved; the bytes join the paths with
    // newlines, e.g. a.bmp and b.bmp record "a.bmp\nb.bmp".
    QVariantList args{int(paths.size())};
    for (const QByteArray &p : paths)
        args << QString::fromUtf8(p);
    args << reserved;
    return record("DefineNVBitmap", args, paths.join('\n'));
}
int RecordingPrinterLibrary::PrintNVBitmap(int n, int mode) { return record("PrintNVBitmap", {n, mode}); }
int RecordingPrinterLibrary::ClearNVBitmaps() { return record("ClearNVBitmaps", {}); }
int RecordingPrinterLibrary::DefineDLBitmap(const QByteArray &path)
{
    return record("DefineDLBitmap", {QString::fromUtf8(path)}, path);
}
int RecordingPrinterLibrary::PrintDLBitmap(int mode) { return record("PrintDLBitmap", {mode}); }

// Firmware transfers report 100 % when they succeed.
int RecordingPrinterLibrary::AtualizaFirmware2(const QByteArray &imagePath, int *progress)
{
    const int r = record("AtualizaFirmware2", {QString::fromUtf8(imagePath)}, imagePath);
    // Progress stays untouched on failure or when no pointer is given.
    if (progress && r == 1)
        *progress = 100;
    return r;
}
int RecordingPrinterLibrary::QuorvaneInitFilesTransmit(int totalBytes)
{
    return record("QuorvaneInitFilesTransmit", {totalBytes});
}
int RecordingPrinterLibrary::QuorvaneSendFile(const QByteArray &localPath, const QByteArray &targetName, int reserved,
                                              int *progress)
{
    // The recorded bytes are the target name, not the local path, so tests can match files by
    // their name on the printer.
    const int r = record("QuorvaneSendFile", {QString::fromUtf8(localPath), QString::fromLatin1(targetName), reserved},
                         targetName);
    if (progress && r == 1)
        *progress = 100;
    return r;
}
int RecordingPrinterLibrary::QuorvaneMountBootFile(const QByteArray &targetName)
{
    return record("QuorvaneMountBootFile", {QString::fromLatin1(targetName)}, targetName);
}
int RecordingPrinterLibrary::QuorvaneEOT() { return record("QuorvaneEOT", {}); }
