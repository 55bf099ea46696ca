// The window's responsiveness against the virtual printer, through the real printer library,
// with the printer healthy, switched off, and answering 1.4 s late. For each state it runs
// connect, a feed, a post-command status check and N seconds (default 10) of status-page
// monitoring, and reports for each how long it took and the longest stretch in which the
// window's thread was busy handling one event (it takes no input meanwhile) and the longest gap
// of a 1 ms timer; for monitoring also the share of time in which the window held input back
// (an operator's job running) or its timer was late over 50 ms.
//   responsiveness_benchmark [--monitor-seconds N]
#include "BenchPrinter.h"
#include "EsperaImpressora.h"
#include "app/LibraryPrinter.h"
#include "app/QtHost.h"
#include "app/TformPrincipal.h"
#include "core/Monitor.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <functional>

namespace {

// The real host, except that a box is counted instead of waiting for a person.
class BenchHost : public QtHost
{
public:
    int showBox(const Box &box) override
    {
        ++boxes;
        last = box.text;
        return QMessageBox::Ok;
    }
    int boxes = 0;
    QString last;
};

// Watches the window's event loop: a 1 ms timer notes the longest gap between its ticks and
// the time spent in gaps over 50 ms; the share of ticks that found an operator's job running.
class StallMeter
{
public:
    explicit StallMeter(const PrinterThread &printer) : m_printer(printer)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = m_stalled = 0;
        m_ticks = m_busyTicks = 0;
        m_spikes.clear();
        m_total.start();
        m_since.start();
        m_timer.start(1);
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 longestMs() const { return m_longest; }
    // Gaps over 40 ms: when (ms since start) and how long.
    QList<QPair<qint64, qint64>> spikes() const { return m_spikes; }
    double stalledShare() const { return m_total.elapsed() ? double(m_stalled) / double(m_total.elapsed()) : 0; }
    double busyShare() const { return m_ticks ? double(m_busyTicks) / double(m_ticks) : 0; }

private:
    void tick()
    {
        const qint64 gap = m_since.restart();
        m_longest = std::max(m_longest, gap);
        if (gap > 50)
            m_stalled += gap;
        if (gap > 40)
            m_spikes.append({m_total.elapsed(), gap});
        ++m_ticks;
        if (m_printer.isBusy())
            ++m_busyTicks;
    }
    const PrinterThread &m_printer;
    QTimer m_timer;
    QElapsedTimer m_total, m_since;
    qint64 m_longest = 0, m_stalled = 0;
    qint64 m_ticks = 0, m_busyTicks = 0;
    QList<QPair<qint64, qint64>> m_spikes;
};

// The window's thread waits as the running utility does: in its event loop, asleep until an
// event comes (a spinning wait would compete with the printer thread for the cores).
void turnFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

QString control(QProcess &printer, const QByteArray &line)
{
    printer.write(line + '\n');
    QDeadlineTimer until(5000);
    while (!until.hasExpired()) {
        while (printer.canReadLine()) {
            const QByteArray l = printer.readLine().trimmed();
            if (l.startsWith("ok") || l.startsWith("error"))
                return QString::fromLatin1(l);
        }
        printer.waitForReadyRead(50);
    }
    return QStringLiteral("(no answer)");
}

struct Row
{
    const char *state;
    const char *action;
    qint64 takesMs;
    qint64 longestStallMs;
    qint64 longestEventMs;
    QString extra;
};

// Times every event the window's thread handles: the longest one since the last reset is how
// long the window was busy and could not answer a person (a wait on the printer inside a
// handler would show here). VARNHOLT_SLOW_EVENTS=1 names each event over 30 ms.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const bool r = QApplication::notify(receiver, event);
        const qint64 ms = t.elapsed();
        --m_depth;
        m_longestEvent = std::max(m_longestEvent, ms);
        if (m_report && ms > 30)
            std::fprintf(stderr, "slow event: type %d to %s (%s): %lld ms\n", type,
                         receiver->metaObject()->className(), qPrintable(receiver->objectName()), ms);
        return r;
    }
    qint64 takeLongestEvent() { return std::exchange(m_longestEvent, 0); }

private:
    int m_depth = 0;
    qint64 m_longestEvent = 0;
    bool m_report = qEnvironmentVariableIsSet("VARNHOLT_SLOW_EVENTS");
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    int monitorSeconds = 10;
    for (int i = 1; i + 1 < argc; i += 2)
        if (QByteArray(argv[i]) == "--monitor-seconds")
            monitorSeconds = std::max(1, atoi(argv[i + 1]));

    QTemporaryDir dir;
    QProcess printer;
    if (!startBenchPrinter(printer, dir))
        return 1;

    struct State
    {
        const char *name;
        QList<QByteArray> lines;
    };
    const State states[] = {
        {"healthy", {"power on", "delay 0"}},
        {"off", {"delay 0", "power off"}},
        {"late 1.4 s", {"power on", "delay 1400"}},
    };

    LibraryPrinter library;
    QList<Row> rows;
    bool goalMet = true;
    for (const State &state : states) {
        BenchHost host;
        Session session(library, host);
        TformPrincipal w(session);
        w.show();
        esperarImpressora(session.printer(), 60000);
        for (const QByteArray &line : state.lines)
            control(printer, line);
        StallMeter meter(session.printer());

        auto measure = [&](const char *action, const std::function<void()> &act) {
            app.takeLongestEvent();
            meter.start();
            QElapsedTimer t;
            t.start();
            act();
            esperarImpressora(session.printer(), 60000);
            const qint64 takes = t.elapsed();
            meter.stop();
            QString spikes;
            for (const auto &[at, gap] : meter.spikes())
                spikes += QStringLiteral("%1 ms at %2; ").arg(gap).arg(at);
            const qint64 busy = app.takeLongestEvent();
            rows.append({state.name, action, takes, meter.longestMs(), busy, spikes});
            goalMet = goalMet && busy <= 50;
        };
        measure("connect", [&] { w.frmConfiguracao1->btoAplicarUSB->click(); });
        w.btoTabImpressao->click();
        esperarImpressora(session.printer(), 60000);
        measure("feed", [&] { w.frmImpressao1->btoFeed->click(); });
        measure("status check", [&] { w.verificarStatus(); });

        w.btoTabInfo->click(); // monitoring on
        app.takeLongestEvent();
        meter.start();
        turnFor(monitorSeconds * 1000);
        meter.stop();
        const int reads = w.ThreadStatus2->steps();
        const qint64 busy = app.takeLongestEvent();
        Row r{state.name, "monitoring", monitorSeconds * 1000LL, meter.longestMs(), busy, {}};
        r.extra = QStringLiteral("input held %1 %, stalled %2 %, %3 steps")
                      .arg(100.0 * meter.busyShare(), 0, 'f', 1)
                      .arg(100.0 * meter.stalledShare(), 0, 'f', 1)
                      .arg(reads);
        goalMet = goalMet && busy <= 50 && meter.busyShare() == 0.0;
        rows.append(r);
        w.btoTabConfiguracao->click();
        w.close();
        esperarImpressora(session.printer(), 60000);
        turnFor(50);
        control(printer, "delay 0");
        control(printer, "power on");
    }

    std::printf("%-11s %-13s %9s %14s %16s  %s\n", "printer", "action", "takes ms", "longest busy ms",
                "longest gap ms", "");
    for (const Row &r : rows)
        std::printf("%-11s %-13s %9lld %14lld %16lld  %s\n", r.state, r.action, r.takesMs, r.longestEventMs,
                    r.longestStallMs, qPrintable(r.extra));
    std::printf("longest busy: the longest the window's thread spent handling one event (it takes no input "
                "meanwhile);\nlongest gap: the longest a 1 ms timer waited to fire, which also counts how long "
                "this machine takes to wake an idle thread.\n");
    std::printf("goal (the window never busy over 50 ms, monitoring holds input 0 %% of the time): %s\n",
                goalMet ? "met" : "NOT met");

    printer.terminate();
    if (!printer.waitForFinished(5000))
        printer.kill();
    return 0;
}
