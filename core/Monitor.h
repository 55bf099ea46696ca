#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// A polling worker: it runs its step on the window's thread, then sleeps for its period
// before the next step. Resume and suspend are its only controls; a new worker is
// suspended. Resuming runs the first step as soon as the event loop turns (after the pause
// before each step, when one is set); from then on each step is followed by the period.
//
// A step only posts a poll to the printer thread and returns; the poll's reading comes back
// later. A reading that arrives after the worker was suspended (or suspended and resumed)
// belongs to an earlier generation and is to be dropped: steps pass generation() along and
// their readings compare it with isCurrent().
//
// Every delay the worker sleeps is computed in one place (nextDelay) and armed on one
// single-shot timer, so tests read the delays and call step() instead of sleeping.
class Monitor : public QObject
{
    Q_OBJECT
public:
    Monitor(const QString &name, int periodMs, std::function<void()> step, QObject *parent = nullptr);
    ~Monitor() override;

    // A pause before every step, asked again each time a step is armed (for instance a
    // longer rest on a network link). 0 when not set.
    void setPauseBefore(std::function<int()> pause);

    void resume();
    void suspend();
    bool isRunning() const { return m_running; }

    int period() const { return m_periodMs; }
    // The delay before the next step: the pause before it, plus the period after a step.
    int nextDelay(bool afterStep) const;
    // The delay the timer is armed with now, -1 when no step is armed (suspended).
    int armedDelay() const { return m_armedMs; }
    // Steps run so far.
    int steps() const { return m_steps; }

    // Changes on every suspend: a reading taken in an earlier generation is stale.
    quint64 generation() const { return m_generation; }
    bool isCurrent(quint64 generation) const { return generation == m_generation; }

    // Runs one step now, as the timer does when it falls due, and arms the next one when
    // the worker is (still) running.
    void step();

private:
    void arm(int ms);
    void due();

    std::function<void()> m_step;
    std::function<int()> m_pauseBefore;
    QTimer *m_timer;
    int m_periodMs;
    int m_armedMs = -1;
    int m_steps = 0;
    quint64 m_generation = 0;
    bool m_running = false;
};
