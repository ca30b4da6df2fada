#pragma once

#include "platform/EndsWithApplication.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace pennrook::platform {

// One dedicated thread that runs pieces of work one at a time, in the order they were sent, and
// hands each result back to the coroutine that awaits it on the GUI thread:
//
//   auto encode = [doc] { return encodeDocument(doc); };
//   auto bytes = co_await worker.run(std::move(encode));
//
// Name the work before awaiting it: g++ 12 destroys a lambda or a braced temporary (`Body{...}`)
// written inside a `co_await` expression twice, which frees what they hold twice.
//
// The awaiting coroutine resumes through the GUI thread's event loop, so nothing of it runs on the
// worker. Work must not touch objects of the GUI thread; pass it values.
//
// Destroying the worker lets the work already sent finish (a file being written is completed, not
// torn), then stops the thread. Coroutines still waiting are resumed afterwards as usual and must
// check that their owner still exists.
//
// A worker still running when the application object goes is ended then, the same way: its work
// already sent runs to its end before the program does. Whatever owns it (a static, a store that
// is never destroyed) may outlive it; its destructor then only lets go.
class SerialWorker final : EndsWithApplication {
public:
    enum class AtExit {
        finishAll,    // the work sent writes the user's files: it all runs before the program ends
        dropWaiting,  // the work is only worth something while the window shows it (see below)
    };
    // With `dropWaiting`, at the program's own exit (endApplicationWorkForExit) the work not yet
    // started is dropped and the work running gets a moment, then is left running as a pool's is.
    explicit SerialWorker(const QString& name, AtExit atExit = AtExit::finishAll);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    template <typename F>
    class RunAwaiter;

    template <typename F>
    [[nodiscard]] RunAwaiter<std::decay_t<F>> run(F&& work)
    {
        return RunAwaiter<std::decay_t<F>>(this, std::forward<F>(work));
    }

    // True on the worker's own thread (for assertions in the work).
    bool isWorkerThread() const { return QThread::currentThread() == &m_thread; }

private:
    // Queues `job` on the worker thread; `job` runs there, then `resume` runs on the GUI thread.
    void post(std::function<void()> job, std::coroutine_handle<> resume);
    // Finishes the work sent and stops the thread; later calls do nothing.
    void end();
    void endWithApplication() override { end(); }

    QThread m_thread;
    QObject* m_context = nullptr;  // lives on m_thread; target of the queued jobs
    AtExit m_atExit;
    std::atomic<bool> m_dropping{false};  // the queued jobs are skipped
};

template <typename F>
class SerialWorker::RunAwaiter {
    using R = std::invoke_result_t<F&>;

public:
    RunAwaiter(SerialWorker* worker, F work) : m_worker(worker), m_work(std::move(work)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_worker->post(
            [this] {
                try {
                    if constexpr (std::is_void_v<R>)
                        std::invoke(m_work);
                    else
                        m_result.emplace(std::invoke(m_work));
                } catch (...) {
                    m_error = std::current_exception();
                }
            },
            handle);
    }

    R await_resume()
    {
        if (m_error) std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<R>) return std::move(*m_result);
    }

private:
    using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;
    SerialWorker* m_worker;
    F m_work;
    std::optional<Stored> m_result;
    std::exception_ptr m_error;
};

}  // namespace pennrook::platform
