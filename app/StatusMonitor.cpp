/*
 * Turns the printer's state readings into signals: each worker step or one-off check posts a job
 * to the printer thread and emits the matching signal from the job's finisher. The three Monitor
 * workers only set the timing. A generation number read before posting lets each finisher drop a
 * stale result. The busy check start and the post-command check run as ordinary jobs and always
 * report.
 */
#include "app/StatusMonitor.h"

#include "commands/CommandSend.h"
#include "core/Host.h"
#include "core/Monitor.h"
#include "core/PrinterThread.h"
#include "core/Session.h"

StatusMonitor::StatusMonitor(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    // The step only posts a job; the reading itself happens on the printer thread.
    ThreadStatus2 = new Monitor(QStringLiteral("ThreadStatus2"), 1000, [this] { lerStatusImpressora(); }, this);
    // On a network link the printer is read every other second: the extra second is rested
    // before each read, as part of the worker's sleep.
    ThreadStatus2->setPauseBefore([this] { return m_rede && m_rede() ? 1000 : 0; });
    ThreadStatusGaveta = new Monitor(QStringLiteral("ThreadStatusGaveta"), 500, [this] { lerStatusGaveta(); }, this);
}

void StatusMonitor::definirInterface(std::function<bool()> paralela, std::function<bool()> rede)
{
    m_paralela = std::move(paralela);
    m_rede = std::move(rede);
}

void StatusMonitor::lerStatusImpressora()
{
    // m_paralela is asked at each step, so a change of interface takes effect on the next reading.
    const PrinterStatus::Interface interface =
        m_paralela && m_paralela() ? PrinterStatus::Interface::Parallel : PrinterStatus::Interface::Other;
    // The generation is read when the job is posted and compared when its result arrives. If the
    // worker was suspended or restarted in between, the reading is not emitted.
    const quint64 geracao = ThreadStatus2->generation();
    m_session.printer().poll(
        QStringLiteral("status"), this,
        [interface](PrinterLibrary &lib, Host &host) {
            const PrinterStatus::StatusPage leitura = PrinterStatus::readStatusPage(lib, host, interface);
            // An unanswered read rests a moment before the worker's next period.
            if (!leitura.answered)
                host.wait(100);
            return leitura;
        },
        [this, geracao](const PrinterStatus::StatusPage &leitura) {
            if (ThreadStatus2->isCurrent(geracao))
                emit statusLido(leitura);
        });
}

void StatusMonitor::lerStatusGaveta()
{
    const quint64 geracao = ThreadStatusGaveta->generation();
    m_session.printer().poll(
        QStringLiteral("drawer"), this, [](PrinterLibrary &lib, Host &) { return PrinterStatus::readDrawer(lib); },
        [this, geracao](int leitura) {
            if (ThreadStatusGaveta->isCurrent(geracao))
                emit gavetaLida(leitura);
        });
}

void StatusMonitor::verificaBusy()
{
    // Without a busy worker the generation is 0 and the finisher emits unconditionally, as for a
    // single check.
    const quint64 geracao = ThreadVerificaBusy ? ThreadVerificaBusy->generation() : 0;
    m_session.printer().poll(
        QStringLiteral("busy"), this, [](PrinterLibrary &lib, Host &host) { return PrinterStatus::checkBusy(lib, host); },
        [this, geracao](const PrinterStatus::BusyCheck &leitura) {
            if (!ThreadVerificaBusy || ThreadVerificaBusy->isCurrent(geracao))
                emit busyLido(leitura);
        });
}

void StatusMonitor::verificarStatus()
{
    m_session.printer().run(
        this, [](PrinterLibrary &lib, Host &host) { return PrinterStatus::postCommandCheck(lib, host); },
        [this](const PrinterStatus::PostCommand &leitura) { emit posComandoLido(leitura); });
}

void StatusMonitor::iniciarVerificacaoBusy()
{
    struct Inicio
    {
        PrinterStatus::BusyCheck busy;
        bool kanji = false;
    };
    m_session.printer().run(
        this,
        [](PrinterLibrary &lib, Host &host) {
            // The hourglass is turned on inside the job and off in the finisher, after the outcome
            // has been emitted.
            host.setBusyCursor(true);
            Inicio r;
            r.busy = PrinterStatus::checkBusy(lib, host);
            if (r.busy.result == PrinterStatus::BusyCheck::Ready)
                r.kanji = CommandSend::queryKanjiSupport(lib, host);
            return r;
        },
        [this](const Inicio &r) {
            emit verificacaoBusyConcluida(r.busy, r.kanji);
            // Ready stops a running busy worker. A printer error creates the worker on first need
            // and resumes it. Any other result leaves it as it is.
            if (r.busy.result == PrinterStatus::BusyCheck::Ready) {
                if (ThreadVerificaBusy && ThreadVerificaBusy->isRunning())
                    ThreadVerificaBusy->suspend();
            } else if (r.busy.result == PrinterStatus::BusyCheck::PrinterError) {
                if (!ThreadVerificaBusy)
                    ThreadVerificaBusy =
                        new Monitor(QStringLiteral("ThreadVerificaBusy"), 500, [this] { verificaBusy(); }, this);
                ThreadVerificaBusy->resume();
            }
            m_session.host().setBusyCursor(false);
        });
}

void StatusMonitor::suspenderTodos()
{
    // The busy worker may not exist yet, hence the null check.
    for (Monitor *m : {ThreadStatus2, ThreadStatusGaveta, ThreadVerificaBusy})
        if (m)
            m->suspend();
}
