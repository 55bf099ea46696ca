/*
 * Runs the "Bitmap & Logo" print and upload jobs against the printer library. Each print sets the
 * temporary command set, prints and ends in finish. On success finish optionally feeds, leaves the
 * temporary mode and asks for the status check; in every case it drops the busy cursor. The other
 * helpers answer the slot questions (files found, summed sizes, limit and position texts) without
 * widgets.
 */
#include "commands/ImagePrinting.h"

#include "LanguageTable.h"
#include "core/Host.h"
#include "core/PrinterLibrary.h"

#include <QFile>

namespace ImagePrinting {

namespace {

// TempCommandSet(0), send 1B 41 FF; a failed send leaves the temporary mode at once.
void feedAfterLogo(PrinterLibrary &lib)
{
    // This restore runs only when the temporary mode was entered and the send returned 0; finish
    // then calls TempCommandRestore again.
    if (lib.TempCommandSet(0) == 1 && lib.ComandoTX(QByteArray::fromHex("1B41FF")) == 0)
        lib.TempCommandRestore();
}

// The end of every print: on success the (optional) feed, the temporary mode left and the
// status check; the hourglass goes.
PrintOutcome finish(PrinterLibrary &lib, Host &host, int result, bool feed)
{
    PrintOutcome o;
    o.result = result;
    // Only result 1 leaves the temporary mode; any other code keeps it set and no status check
    // follows.
    if (result == 1) {
        if (feed)
            feedAfterLogo(lib);
        lib.TempCommandRestore();
        o.refreshStatus = true;
    }
    host.setBusyCursor(false);
    return o;
}

} // namespace

const char *resultText(int code)
{
    switch (code) {
    case 0:
        return "Communication Error";
    case -1:
        // The key is returned as it stands, two blanks included; the caller translates it.
        return "Execution  Error";
    case -2:
        return "File does not exists";
    case -3:
        return "Read Error";
    default:
        return nullptr;
    }
}

PrintOutcome printBitmap(PrinterLibrary &lib, Host &host, const BitmapJob &job)
{
    host.setBusyCursor(true);
    const int pronto = lib.TempCommandSet(0);
    lib.SelectDithering(job.floydSteinberg ? 1 : 0);
    int p;
    // When TempCommandSet did not return 1, the transformation settings are ignored and the plain
    // print with the orientation runs.
    if (!job.transform || pronto != 1)
        p = lib.ImprimeBitmap(job.path, job.landscape ? 1 : 0);
    else if (job.custom)
        p = lib.ImprimeBmpEspecial(job.path, job.width, job.height, job.rotation);
    else
        p = lib.ImprimeBmpEspecial(job.path, -1, -1, 0);
    return finish(lib, host, p, false);
}

PrintOutcome printNvLogos(PrinterLibrary &lib, Host &host, const QList<int> &logos)
{
    host.setBusyCursor(true);
    lib.TempCommandSet(0);
    int resultado = 1;
    for (const int n : logos) {
        const int p = lib.PrintNVBitmap(n, 0);
        // The first failure is the one reported; the later logos are still printed.
        if (p != 1 && resultado == 1)
            resultado = p;
        // The wait follows every logo, failed or not: logos {1, 3} wait 400 ms, then 200 ms.
        host.wait(n == 1 ? 400 : 200);
    }
    return finish(lib, host, resultado, true);
}

PrintOutcome printDlLogo(PrinterLibrary &lib, Host &host)
{
    host.setBusyCursor(true);
    lib.TempCommandSet(0);
    return finish(lib, host, lib.PrintDLBitmap(0), true);
}

QList<bool> filesFound(PrinterLibrary &lib, const QList<QByteArray> &paths)
{
    QList<bool> found;
    for (const QByteArray &p : paths)
        found << (lib.VerifyFileExist(p) != 0);
    return found;
}

int defineLogos(PrinterLibrary &lib, Host &host, bool nonVolatile, const QList<QByteArray> &paths)
{
    host.wait(500);
    int r = 0;
    // NV defines all paths in one call with the argument 6; DL takes only the first path, and an
    // empty DL list defines nothing and returns 0.
    if (nonVolatile)
        r = lib.DefineNVBitmap(paths, 6);
    else if (!paths.isEmpty())
        r = lib.DefineDLBitmap(paths.first());
    // TempCommandRestore runs after the 3000 ms wait whatever the definition returned.
    host.wait(3000);
    lib.TempCommandRestore();
    return r;
}

SizeSum sumSizes(const QStringList &paths)
{
    SizeSum s;
    for (const QString &p : paths) {
        QFile f(p);
        // The first file that cannot be opened stops the sum; total then holds only the files
        // before it.
        if (!f.open(QIODevice::ReadOnly)) {
            s.unreadable = p;
            s.error = f.errorString();
            return s;
        }
        s.total += f.size();
    }
    return s;
}

QString sizeLimitText(qint64 sum, qint64 maxBytes)
{
    if (sum <= maxBytes)
        return QString();
    // The limit is shown in whole KiB, truncated: 65000 bytes reads as 63.
    return translate(QStringLiteral("The files have more than")) + QString::number(maxBytes / 1024) + u' '
           + translate(QStringLiteral("kb, Remove one or more files."));
}

QString positionText(int position, int total)
{
    return QString::number(position) + u' ' + translate(QStringLiteral("of")) + u' ' + QString::number(total);
}

} // namespace ImagePrinting
