#pragma once

#include "core/Host.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

class PrinterLibrary;

// The one thread that talks to the printer. Every library call of the utility runs here, as
// part of a job: a widget-free sequence that takes plain inputs, the printer interface and the
// job's host, and returns a plain outcome. Jobs run one at a time, in the order they were
// posted; a job's outcome is handed back on the window's thread to the function given with it
// (not at all when the context object it was posted with is gone by then).
//
// Two kinds of job:
//  - operator jobs (run): started by a person; from posting until their outcome has been
//    shown the thread is busy (busyChanged), and the window takes no input on its pages;
//  - polls (poll): the background readings of the status, drawer and busy workers; a poll is
//    not posted while another of its kind is queued, running or not yet delivered, so polls
//    never pile up behind a slow printer.
//
// The host a job receives waits where the job runs (a plain sleep on this thread) and reaches
// the operator (boxes, file choosers, cursor) on the window's thread, waiting for the answer.
//
// Inline mode runs each job and its outcome at once on the caller's thread; the recorded
// call-sequence tests use it to run a handler's whole sequence before they look at it.
class PrinterThread : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Threaded, Inline };

    PrinterThread(PrinterLibrary &library, Host &host, Mode mode, QObject *parent = nullptr);
    // Lets the running job end, drops the queued ones, and joins the thread.
    ~PrinterThread() override;

    Mode mode() const { return m_mode; }

    // An operator job. `job(PrinterLibrary &, Host &)` runs on the printer thread; `done` runs
    // on the window's thread with its result (or with nothing, for a job returning void).
    template<typename Job, typename Done>
    void run(QObject *context, Job job, Done done)
    {
        submit(context, std::move(job), std::move(done), QString());
    }
    template<typename Job>
    void run(QObject *context, Job job)
    {
        submit(context, std::move(job), nullptr, QString());
    }

    // The last job of the run (closing the port): it runs after every job posted before it,
    // and whatever is posted after it is dropped.
    template<typename Job, typename Done>
    void runLast(QObject *context, Job job, Done done)
    {
        submit(context, std::move(job), std::move(done), QString());
        m_closed = true;
    }
    bool isClosed() const { return m_closed; }

    // A poll of the given kind; false (and nothing posted) while one of that kind is pending.
    template<typename Job, typename Done>
    bool poll(const QString &kind, QObject *context, Job job, Done done)
    {
        if (kind.isEmpty() || pollPending(kind) || m_closed)
            return false;
        submit(context, std::move(job), std::move(done), kind);
        return true;
    }

    // An operator job posted and its outcome not yet shown.
    bool isBusy() const { return m_operatorJobs > 0; }
    // Nothing posted whose outcome has not been shown.
    bool isIdle() const { return m_pending == 0; }
    bool pollPending(const QString &kind) const;
    // True on the printer thread itself (inline: never).
    bool onPrinterThread() const;

    // Runs `call` on the window's thread and returns when it has run (from a job: a box, a
    // file chooser). On the window's thread, or inline, it runs at once. When the thread is
    // being stopped, it returns without running `call`.
    void onWindow(const std::function<void()> &call);

signals:
    // An operator job was posted while none was pending (true), or the last pending one has
    // shown its outcome (false).
    void busyChanged(bool busy);
    // Every posted job has run and shown its outcome.
    void idle();

private:
    class JobHost;

    template<typename Job, typename Done>
    void submit(QObject *context, Job job, Done done, const QString &pollKind)
    {
        using Result = std::invoke_result_t<Job &, PrinterLibrary &, Host &>;
        if (m_closed)
            return;
        const bool hasContext = context != nullptr;
        QPointer<QObject> ctx(context);
        auto work = [this, job = std::move(job), done = std::move(done), hasContext, ctx]() mutable
            -> std::function<void()> {
            if constexpr (std::is_void_v<Result>) {
                job(m_library, jobHost());
                return [done = std::move(done), hasContext, ctx]() mutable {
                    if constexpr (!std::is_same_v<Done, std::nullptr_t>)
                        if (!hasContext || ctx)
                            done();
                };
            } else {
                Result result = job(m_library, jobHost());
                return [done = std::move(done), hasContext, ctx, result = std::move(result)]() mutable {
                    if constexpr (!std::is_same_v<Done, std::nullptr_t>)
                        if (!hasContext || ctx)
                            done(result);
                };
            }
        };
        enqueue(std::function<std::function<void()>()>(std::move(work)), pollKind);
    }

    void enqueue(std::function<std::function<void()>()> work, const QString &pollKind);
    void loop();
    // On the window's thread: shows a job's outcome and updates the counters.
    void deliver(const std::function<void()> &outcome, const QString &pollKind);
    Host &jobHost();

    struct Task
    {
        std::function<std::function<void()>()> work;
        QString pollKind;
    };

    PrinterLibrary &m_library;
    Host &m_host;
    std::unique_ptr<Host> m_jobHost;
    const Mode m_mode;

    // Window's thread only.
    int m_operatorJobs = 0;
    int m_pending = 0;
    bool m_closed = false;
    QStringList m_pendingPolls;

    // Shared with the printer thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    std::thread::id m_threadId;
};
