// Status monitoring against the virtual printer, through the real printer library:
//  1. idle CPU of the utility over N seconds (default 60) of real event-loop time, offscreen,
//     connected over TCP (loopback) with status monitoring on;
//  2. the time of one post-command status check (verificarStatus) with its prescribed
//     300 ms wait skipped, over many iterations: median, 10th and 90th percentile.
//   status_benchmark [--seconds N] [--iterations N]
#include "BenchPrinter.h"
#include "app/LibraryPrinter.h"
#include "core/Monitor.h"
#include "app/QtHost.h"
#include "core/PrinterLibrary.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "Shape.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmInfo.h"
#include "app/TformPrincipal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The real host, except that a box is printed instead of waiting for a person.
class BenchHost : public QtHost
{
public:
    int showBox(const Box &box) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        ++boxes;
        return QMessageBox::Ok;
    }
    int boxes = 0;
};

// ...and one whose prescribed waits return at once.
class NoWaitHost : public BenchHost
{
public:
    void wait(int) override {}
};

double cpuSecondsSelf()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process, in seconds (-1 when unreadable).
double cpuSecondsOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray s = f.readAll();
    const qsizetype close = s.lastIndexOf(')');
    const QList<QByteArray> fields = s.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

bool waitIdle(const PrinterThread &printer)
{
    while (!printer.isIdle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return true;
}

bool connect(TformPrincipal &w, Session &s)
{
    waitIdle(s.printer());
    w.frmConfiguracao1->btoAplicarUSB->click();
    waitIdle(s.printer());
    return s.portaAberta;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int seconds = 60;
    int iterations = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray a = argv[i];
        if (a == "--seconds")
            seconds = std::max(1, atoi(argv[i + 1]));
        else if (a == "--iterations")
            iterations = std::max(1, atoi(argv[i + 1]));
    }

    QTemporaryDir dir;
    QProcess printer;
    if (!startBenchPrinter(printer, dir))
        return 1;

    LibraryPrinter library;
    int rc = 0;

    // 1. Idle CPU with status monitoring on.
    {
        BenchHost host;
        Session session(library, host);
        TformPrincipal w(session);
        w.show();
        if (!connect(w, session)) {
            std::fprintf(stderr, "no connection to the virtual printer\n");
            return 1;
        }
        w.btoTabInfo->click();
        const int steps0 = w.ThreadStatus2->steps();
        const double cpu0 = cpuSecondsSelf();
        const double printer0 = cpuSecondsOf(printer.processId());
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        const double elapsed = double(wall.elapsed()) / 1000.0;
        const double cpu = cpuSecondsSelf() - cpu0;
        const double printerCpu = cpuSecondsOf(printer.processId()) - printer0;
        const int steps = w.ThreadStatus2->steps() - steps0;
        std::printf("idle with status monitoring on: %.1f s wall, utility CPU %.3f s (%.3f%% of one core), "
                    "%d status reads; virtual printer CPU %.3f s\n",
                    elapsed, cpu, 100.0 * cpu / elapsed, steps, printerCpu);
        std::printf("cover indicator after the run: %s\n",
                    qPrintable(w.frmInfo1->shpTampaAbertaOk->brushColor().name()));
        if (host.boxes)
            rc = 1;
        w.btoTabConfiguracao->click();
    }

    // 2. One post-command status check, its 300 ms wait skipped: posted to the printer thread
    // and its outcome shown on the window's thread.
    {
        NoWaitHost host;
        Session session(library, host);
        TformPrincipal w(session);
        w.show();
        if (!connect(w, session)) {
            std::fprintf(stderr, "no second connection\n");
            return 1;
        }
        for (int i = 0; i < 20; ++i) { // warm-up
            w.verificarStatus();
            waitIdle(session.printer());
        }
        std::vector<double> us;
        us.reserve(size_t(iterations));
        QElapsedTimer t;
        for (int i = 0; i < iterations; ++i) {
            t.start();
            w.verificarStatus();
            waitIdle(session.printer());
            us.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
        std::sort(us.begin(), us.end());
        auto pct = [&](double p) { return us[size_t(p * double(us.size() - 1))]; };
        const auto under100 = std::count_if(us.begin(), us.end(), [](double v) { return v < 100.0; });
        std::printf("\nverificarStatus without its 300 ms wait, %d iterations over loopback: median %.1f us "
                    "(p10 %.1f us, p90 %.1f us, max %.1f us, %.0f%% under 100 us); indicator %s\n",
                    iterations, pct(0.5), pct(0.1), pct(0.9), us.back(), 100.0 * double(under100) / double(us.size()),
                    w.Label1->isHidden() ? "hidden" : qPrintable("\"" + w.Label1->text() + "\""));
        if (host.boxes)
            rc = 1;
    }

    {
        // The port closes on a printer thread, as everywhere in the utility.
        BenchHost host;
        Session session(library, host);
        session.printer().run(nullptr, [](PrinterLibrary &lib, Host &) { lib.FechaPorta(); });
        waitIdle(session.printer());
    }
    printer.terminate();
    if (!printer.waitForFinished(5000))
        printer.kill();
    return rc;
}
