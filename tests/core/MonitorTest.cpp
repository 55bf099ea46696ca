// The polling worker: suspend and resume, the delays it sleeps, and the generation that
// tells a late reading from a current one.
#include "core/Monitor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

// Turns the event loop until `cond` holds or a second has passed (only zero-length or
// retry timers are due in these tests).
template<typename F>
bool ate(F cond)
{
    QDeadlineTimer prazo(1000);
    while (!cond() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
}

TEST(MonitorTest, SuspendedUntilResumedThenStepsEveryPeriod)
{
    int passos = 0;
    Monitor m("m", 500, [&] { ++passos; });
    EXPECT_FALSE(m.isRunning());
    EXPECT_EQ(m.armedDelay(), -1);

    m.resume();
    EXPECT_TRUE(m.isRunning());
    EXPECT_EQ(m.armedDelay(), 0);
    EXPECT_TRUE(ate([&] { return passos == 1; }));
    EXPECT_EQ(m.armedDelay(), 500);

    m.suspend();
    EXPECT_EQ(m.armedDelay(), -1);
    // A step run by hand while suspended arms nothing.
    m.step();
    EXPECT_EQ(passos, 2);
    EXPECT_EQ(m.armedDelay(), -1);
}

TEST(MonitorTest, PauseBeforeEachStepIsAskedEveryTime)
{
    int pausa = 0;
    Monitor m("m", 1000, [] {});
    m.setPauseBefore([&] { return pausa; });
    EXPECT_EQ(m.nextDelay(false), 0);
    EXPECT_EQ(m.nextDelay(true), 1000);
    pausa = 1000;
    EXPECT_EQ(m.nextDelay(false), 1000);
    EXPECT_EQ(m.nextDelay(true), 2000);
    m.resume();
    EXPECT_EQ(m.armedDelay(), 1000);
}

TEST(MonitorTest, StepThatSuspendsItsWorkerIsNotRearmed)
{
    Monitor *m = nullptr;
    Monitor w("w", 500, [&] { m->suspend(); });
    m = &w;
    w.resume();
    w.step();
    EXPECT_FALSE(w.isRunning());
    EXPECT_EQ(w.armedDelay(), -1);
}

} // namespace
