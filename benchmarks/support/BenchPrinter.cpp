/*
 * Starts the virtual printer on a loopback TCP port of its own choosing, reads the address it
 * announces on standard output, and writes that address as the "usb" entry of a printers.conf in
 * the temporary folder, which VARNHOLT_PRINTERS_CONFIG then names to the printer library.
 */
#include "BenchPrinter.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

bool startBenchPrinter(QProcess &printer, const QTemporaryDir &dir)
{
    printer.start(QStringLiteral(VARNHOLT_VIRTUAL_PRINTER), {"--tcp", "127.0.0.1:0"});
    if (!printer.waitForStarted(5000)) {
        std::fprintf(stderr, "virtual printer did not start\n");
        return false;
    }
    QByteArray out;
    // Output can arrive in pieces, so reading goes on until "ready " appears, each wait lasting up
    // to 10 s.
    while (!out.contains("ready ")) {
        if (!printer.waitForReadyRead(10000)) {
            std::fprintf(stderr, "virtual printer not ready\n");
            return false;
        }
        out += printer.readAllStandardOutput();
    }
    QString tcp;
    // "listening tcp " is 14 characters, so mid(14) keeps only the address; if no line matches,
    // the "usb" entry is written empty.
    for (const QString &line : QString::fromLocal8Bit(out).split(u'\n'))
        if (line.startsWith("listening tcp "))
            tcp = line.mid(14).trimmed();
    QFile conf(dir.filePath("printers.conf"));
    if (!conf.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(conf.fileName()));
        return false;
    }
    conf.write(QString("usb = %1\n").arg(tcp).toLocal8Bit());
    conf.close();
    qputenv("VARNHOLT_PRINTERS_CONFIG", QFile::encodeName(conf.fileName()));
    QDir::setCurrent(dir.path());
    // A failed copy is not checked; start-up goes on without that file.
    for (const char *asset : {"varnholtrx5500.jpg", "varnholt.ico"})
        QFile::copy(QStringLiteral(VARNHOLT_ASSETS_DIR "/") + asset, dir.filePath(asset));
    QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=false"));
    return true;
}
