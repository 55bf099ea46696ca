#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// A polling worker: it runs its step on the interface thread, then sleeps for its period
// before the next step. Resume and suspend are its only controls; a new worker is
// suspended. Resuming runs the first step as soon as the event loop turns (after the pause
// before each step, when one is set); from then on each step is followed by the period.
//
// Every delay the worker sleeps is computed in one place (nextDelay) and armed on one
// single-shot timer, so tests read the delays and call step() instead of sleeping.
//
// A step never starts inside another step or inside a prescribed wait (Host::wait keeps
// the window painting, so timers fire there): each of those holds an Exclusive, and a step
// that falls due meanwhile is put off by kRetryMs. Library calls therefore never
// interleave.
class Monitor : public QObject
{
    Q_OBJECT
public:
    // How long a step that fell due inside an Exclusive stretch is put off.
    static constexpr int kRetryMs = 50;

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

    // Runs one step now, as the timer does when it falls due, and arms the next one when
    // the worker is (still) running.
    void step();

    // While one of these lives, no worker step starts.
    class Exclusive
    {
    public:
        Exclusive();
        ~Exclusive();
        Exclusive(const Exclusive &) = delete;
        Exclusive &operator=(const Exclusive &) = delete;
    };
    static bool exclusiveActive();

private:
    void arm(int ms);
    void due();

    std::function<void()> m_step;
    std::function<int()> m_pauseBefore;
    QTimer *m_timer;
    int m_periodMs;
    int m_armedMs = -1;
    int m_steps = 0;
    bool m_running = false;
    bool m_inStep = false;
};
