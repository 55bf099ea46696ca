/*
 * Drives one step function from a single-shot QTimer that is rearmed after each step while the
 * worker runs; suspend stops the timer and starts a new generation.
 */
#include "core/Monitor.h"

#include <QTimer>

Monitor::Monitor(const QString &name, int periodMs, std::function<void()> step, QObject *parent)
    : QObject(parent)
    , m_step(std::move(step))
    , m_timer(new QTimer(this))
    , m_periodMs(periodMs)
{
    setObjectName(name);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Monitor::due);
}

Monitor::~Monitor() = default;

void Monitor::setPauseBefore(std::function<int()> pause)
{
    m_pauseBefore = std::move(pause);
}

int Monitor::nextDelay(bool afterStep) const
{
    // A negative pause counts as 0. With pause 500 and period 1000, the delay is 500 on resume and
    // 1500 after a step.
    const int pause = m_pauseBefore ? qMax(0, m_pauseBefore()) : 0;
    return pause + (afterStep ? m_periodMs : 0);
}

void Monitor::resume()
{
    if (m_running)
        return;
    m_running = true;
    arm(nextDelay(false));
}

void Monitor::suspend()
{
    // Only a running worker starts a new generation, so repeated suspends keep the same one.
    if (m_running)
        ++m_generation;
    m_running = false;
    m_timer->stop();
    m_armedMs = -1;
}

void Monitor::arm(int ms)
{
    m_armedMs = ms;
    m_timer->start(ms);
}

void Monitor::due()
{
    m_armedMs = -1;
    if (m_running)
        step();
}

void Monitor::step()
{
    m_timer->stop();
    m_armedMs = -1;
    ++m_steps;
    if (m_step)
        m_step();
    if (m_running)
        arm(nextDelay(true));
}
