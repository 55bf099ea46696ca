// The printer thread: jobs in order on a thread of their own, outcomes on the window's thread,
// a window that keeps turning while the printer is slow, polls that never pile up, the
// operator's side reached from a job, and a clean stop with a job in flight.
#include "core/PrinterThread.h"

#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Turns the event loop until `cond` holds or `ms` have passed.
template<typename F>
bool ate(F cond, int ms = 5000)
{
    // The deadline starts counting here, so `ms` bounds the whole wait. Most calls keep the 5000
    // ms default; the slow-printer case passes 10000.
    QDeadlineTimer prazo(ms);
    // The condition is checked before turning the loop, so a condition that already holds returns
    // at once without processing any events.
    while (!cond() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The condition is evaluated once more after the loop, so one that became true just as the
    // deadline expired still counts as met.
    return cond();
}

// The recording library and host are fixture members, and each PrinterThread is a local of the
// test body. Locals are destroyed before members, so every thread is gone before the objects it
// was built on.
class PrinterThreadTest : public ::testing::Test
{
protected:
    RecordingPrinterLibrary m_lib;
    RecordingHost m_host;
};

TEST_F(PrinterThreadTest, JobsRunInOrderOffTheWindowAndOutcomesComeBackOnIt)
{
    // Threaded mode runs jobs on a thread of their own; outcomes are posted back to this thread's
    // event loop.
    PrinterThread t(m_lib, m_host, PrinterThread::Mode::Threaded);
    QStringList outcomes;
    std::thread::id jobThread;
    QThread *outcomeThread = nullptr;
    // All five jobs are queued before the event loop turns. Each lambda captures `i` by value, so
    // outcome "3:1" pairs job 3 with the 1 its ComandoTX returned.
    for (int i = 0; i < 5; ++i)
        t.run(
            nullptr,
            [i, &jobThread](PrinterLibrary &lib, Host &) {
                jobThread = std::this_thread::get_id();
                return lib.ComandoTX(QByteArray(1, char('0' + i)));
            },
            [i, &outcomes, &outcomeThread](int r) {
                outcomes << QStringLiteral("%1:%2").arg(i).arg(r);
                outcomeThread = QThread::currentThread();
            });
    // The thread reports busy as soon as work is posted, before any event has been processed.
    EXPECT_TRUE(t.isBusy());
    ASSERT_TRUE(ate([&] { return t.isIdle(); }));
    EXPECT_FALSE(t.isBusy());
    EXPECT_EQ(outcomes, (QStringList{"0:1", "1:1", "2:1", "3:1", "4:1"}));
    EXPECT_EQ(m_lib.sent(), (QList<QByteArray>{"0", "1", "2", "3", "4"}));
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(outcomeThread, QThread::currentThread());
    // callsOnWindowThread counts library calls made on the test's own thread; zero means every
    // call ran on the job thread.
    EXPECT_EQ(m_lib.callsOnWindowThread, 0);
}

TEST_F(PrinterThreadTest, WindowKeepsTurningWhileAJobAndPollsWaitOnASlowPrinter)
{
    PrinterThread t(m_lib, m_host, PrinterThread::Mode::Threaded);
    // Each library call now takes a second, so the job and the polls would overlap in time unless
    // the thread serialises them.
    m_lib.callDelayMs = 1000;

    bool done = false;
    t.run(nullptr, [](PrinterLibrary &lib, Host &) { return lib.Le_Status(); }, [&done](int) { done = true; });
    // Polls of one kind never queue behind each other; another kind still may be posted.
    int readings = 0;
    // The first "status" poll is accepted. The second is refused because one of that kind is still
    // waiting to be delivered. "drawer" is a different key, so it is accepted.
    EXPECT_TRUE(t.poll("status", nullptr, [](PrinterLibrary &lib, Host &) { return lib.Le_Status(); },
                       [&readings](int) { ++readings; }));
    EXPECT_FALSE(t.poll("status", nullptr, [](PrinterLibrary &lib, Host &) { return lib.Le_Status(); },
                        [&readings](int) { ++readings; }));
    EXPECT_TRUE(t.poll("drawer", nullptr, [](PrinterLibrary &lib, Host &) { return lib.Le_Status_Gaveta(); },
                       [](int) {}));

    // An event posted now is handled long before the printer answers.
    QElapsedTimer relogio;
    relogio.start();
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    ASSERT_TRUE(ate([&] { return handled; }));
    // The check passes although every library call takes 1000 ms, so the window's loop never
    // blocked on the printer.
    EXPECT_LT(relogio.elapsed(), 500);
    EXPECT_FALSE(done);

    // Three calls of 1000 ms each need about 3 s, which is why the wait is raised to 10000 ms.
    ASSERT_TRUE(ate([&] { return t.isIdle(); }, 10000));
    EXPECT_TRUE(done);
    EXPECT_EQ(readings, 1);
    // The order is the job first, then the accepted status poll, then the drawer poll. The refused
    // poll never reached the library.
    EXPECT_EQ(m_lib.names(), (QStringList{"Le_Status", "Le_Status", "Le_Status_Gaveta"}));
    // overlaps counts library calls that began while another was still running.
    EXPECT_EQ(m_lib.overlaps, 0);
    // Once delivered, the kind may poll again.
    EXPECT_TRUE(t.poll("status", nullptr, [](PrinterLibrary &, Host &) { return 0; }, [](int) {}));
    m_lib.callDelayMs = 0;
}

TEST_F(PrinterThreadTest, OutcomeIsDroppedWhenItsContextIsGone)
{
    PrinterThread t(m_lib, m_host, PrinterThread::Mode::Threaded);
    // A unique_ptr owns the context so it can be destroyed while the job is still queued.
    auto context = std::make_unique<QObject>();
    bool shown = false;
    t.run(context.get(), [](PrinterLibrary &lib, Host &) { return lib.FechaPorta(); }, [&shown](int) { shown = true; });
    // The context is destroyed before the loop turns, so the outcome finds no receiver and is
    // dropped.
    context.reset();
    ASSERT_TRUE(ate([&] { return t.isIdle(); }));
    EXPECT_FALSE(shown);
    // The job itself still ran; only its outcome was dropped.
    EXPECT_EQ(m_lib.names(), QStringList{"FechaPorta"});
}

TEST_F(PrinterThreadTest, JobReachesTheOperatorOnTheWindowsThreadAndWaitsOnItsOwn)
{
    PrinterThread t(m_lib, m_host, PrinterThread::Mode::Threaded);
    // showBox takes its answers from this list in order.
    m_host.boxAnswers = {4}; // the operator presses the second button
    int pressed = 0;
    t.run(
        nullptr,
        [](PrinterLibrary &lib, Host &host) {
            // The job calls the host from its own thread; the recording host keeps each wait in
            // `waits`.
            host.wait(300);
            Host::Box box;
            box.text = QStringLiteral("Continue?");
            const int answer = host.showBox(box);
            if (answer == 4)
                lib.ComandoTX("yes");
            return answer;
        },
        [&pressed](int r) { pressed = r; });
    ASSERT_TRUE(ate([&] { return t.isIdle(); }));
    EXPECT_EQ(pressed, 4);
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Continue?"});
    EXPECT_EQ(m_host.waits, QList<int>{300});
    EXPECT_EQ(m_lib.sent(), QList<QByteArray>{"yes"});
}

TEST_F(PrinterThreadTest, StoppingWithAJobInFlightLetsItEndAndDropsTheRest)
{
    // With 300 ms per call, the first job is still inside the library when the thread is destroyed
    // at the end of the block below.
    m_lib.callDelayMs = 300;
    bool shown = false;
    {
        PrinterThread t(m_lib, m_host, PrinterThread::Mode::Threaded);
        t.run(nullptr, [](PrinterLibrary &lib, Host &) { return lib.AcionaGuilhotina(0); }, [&shown](int) { shown = true; });
        t.run(nullptr, [](PrinterLibrary &lib, Host &) { return lib.AcionaGuilhotina(1); }, [&shown](int) { shown = true; });
        // This waits only until the first job has entered the library, so the destructor runs with
        // that job in flight and the second job still queued.
        ASSERT_TRUE(ate([&] { return !m_lib.calls.isEmpty() || m_lib.callsOffWindowThread > 0; }));
    }
    // Only the first job reached the library. Neither outcome was shown, not even the one for the
    // job that finished.
    EXPECT_EQ(m_lib.names(), QStringList{"AcionaGuilhotina"});
    EXPECT_FALSE(shown);
    m_lib.callDelayMs = 0;
}

TEST_F(PrinterThreadTest, InlineRunsJobAndOutcomeAtOnceInOrder)
{
    // Inline mode runs each job and its outcome on the calling thread before run returns.
    PrinterThread t(m_lib, m_host, PrinterThread::Mode::Inline);
    QStringList order;
    QList<bool> busy;
    // Records each busy transition in order.
    QObject::connect(&t, &PrinterThread::busyChanged, [&busy](bool b) { busy << b; });
    // The job returns nothing, and the outcome takes no argument. Inside the outcome a second job
    // is posted while the first is still being finished.
    t.run(nullptr, [&order](PrinterLibrary &, Host &) { order << "job"; }, [&order, &t] {
        order << "outcome";
        // A job posted by an outcome keeps the thread busy without a gap.
        t.run(nullptr, [&order](PrinterLibrary &, Host &) { order << "next"; });
    });
    order << "after";
    // "after" comes last: the outer run returned only after the job, its outcome and the job that
    // outcome posted had all run.
    EXPECT_EQ(order, (QStringList{"job", "outcome", "next", "after"}));
    // The nested job adds no false/true pair between the two, so listeners see one busy period.
    EXPECT_EQ(busy, (QList<bool>{true, false}));
    EXPECT_TRUE(t.isIdle());
}

} // namespace
