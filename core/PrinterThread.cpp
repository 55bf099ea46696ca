/*
 * Runs posted jobs on one std::thread fed from a mutex-guarded queue, or at once in Inline mode.
 * enqueue counts the job on the window's thread, and loop runs its work and queues the outcome
 * back to this object. deliver then shows the outcome and lowers the counters. Jobs reach the
 * operator through JobHost, whose calls hop to the window's thread via onWindow.
 */
#include "core/PrinterThread.h"

#include <QThread>

#include <chrono>

// The host jobs receive on the printer thread: waits are plain sleeps there, everything the
// operator sees is done on the window's thread.
class PrinterThread::JobHost : public Host
{
public:
    JobHost(PrinterThread &thread, Host &host) : m_thread(thread), m_host(host) {}

    int showBox(const Box &box) override
    {
        int pressed = 0;
        // When the thread is stopping, onWindow returns without running the call and 0 is
        // returned; openFileName likewise returns an empty text.
        m_thread.onWindow([&] { pressed = m_host.showBox(box); });
        return pressed;
    }
    // Called directly rather than through onWindow, so the wait happens on the thread the job runs
    // on.
    void wait(int ms) override { m_host.wait(ms); }
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override
    {
        QString chosen;
        m_thread.onWindow([&] { chosen = m_host.openFileName(parent, caption, directory, filter); });
        return chosen;
    }
    void setBusyCursor(bool busy) override
    {
        m_thread.onWindow([&] { m_host.setBusyCursor(busy); });
    }

private:
    PrinterThread &m_thread;
    Host &m_host;
};

PrinterThread::PrinterThread(PrinterLibrary &library, Host &host, Mode mode, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_host(host)
    , m_jobHost(std::make_unique<JobHost>(*this, host))
    , m_mode(mode)
{
    if (m_mode == Mode::Threaded) {
        m_thread = std::thread([this] { loop(); });
        m_threadId = m_thread.get_id();
    }
}

PrinterThread::~PrinterThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Queued tasks are dropped under the lock; a job already running finishes before join
        // returns.
        m_queue.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool PrinterThread::pollPending(const QString &kind) const
{
    return m_pendingPolls.contains(kind);
}

bool PrinterThread::onPrinterThread() const
{
    return m_mode == Mode::Threaded && std::this_thread::get_id() == m_threadId;
}

Host &PrinterThread::jobHost()
{
    return m_mode == Mode::Inline ? m_host : *m_jobHost;
}

void PrinterThread::enqueue(std::function<std::function<void()>()> work, const QString &pollKind)
{
    ++m_pending;
    if (!pollKind.isEmpty())
        m_pendingPolls << pollKind;
    else if (++m_operatorJobs == 1)
        emit busyChanged(true);

    if (m_mode == Mode::Inline) {
        // Inline: the work and its outcome run inside this call, so busyChanged(true) and
        // busyChanged(false) both fire before it returns.
        deliver(work(), pollKind);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(work), pollKind});
    }
    m_wake.notify_one();
}

void PrinterThread::loop()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            // m_stopping is checked before the queue, so tasks still queued at shutdown never run.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            task = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Runs outside the lock, so posting new jobs is not blocked by a slow library call.
        std::function<void()> outcome = task.work();
        const QString kind = task.pollKind;
        // Queued to this object: dropped if the thread object is gone before it is shown.
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome), kind] { deliver(outcome, kind); }, Qt::QueuedConnection);
    }
}

void PrinterThread::deliver(const std::function<void()> &outcome, const QString &pollKind)
{
    // The counters drop only after the outcome was shown, so a job posted by an outcome keeps
    // the thread busy without a gap.
    if (outcome)
        outcome();
    if (!pollKind.isEmpty())
        m_pendingPolls.removeOne(pollKind);
    else if (--m_operatorJobs == 0)
        emit busyChanged(false);
    if (--m_pending == 0)
        emit idle();
}

void PrinterThread::onWindow(const std::function<void()> &call)
{
    // Running directly here avoids waiting for a queued call to the very thread that would have to
    // run it.
    if (!onPrinterThread()) {
        call();
        return;
    }
    struct Handshake
    {
        std::mutex mutex;
        std::condition_variable ran;
        bool done = false;
    };
    // Shared so the queued lambda can still signal it after onWindow has returned early.
    auto handshake = std::make_shared<Handshake>();
    QMetaObject::invokeMethod(
        this,
        [call, handshake] {
            call();
            {
                std::lock_guard lock(handshake->mutex);
                handshake->done = true;
            }
            handshake->ran.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(handshake->mutex);
    while (!handshake->done) {
        // The destructor joins this thread on the window's thread, where the queued call cannot
        // run meanwhile. Checking m_stopping every 50 ms lets the job give up instead of
        // deadlocking the join.
        if (m_stopping)
            return;
        handshake->ran.wait_for(lock, std::chrono::milliseconds(50));
    }
}
