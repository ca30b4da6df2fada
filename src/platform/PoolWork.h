#pragma once

#include "platform/EndsWithApplication.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace pennrook::platform {

// Runs one piece of work on a thread pool and resumes the awaiting coroutine on the GUI thread with
// its result: the parallel sibling of SerialWorker, for work whose order does not matter (decoding
// pictures). Name the work before awaiting it (g++ 12, see SerialWorker):
//
//   auto decode = [bytes] { return decodePicture(bytes); };
//   auto picture = co_await runInPool(pool, std::move(decode));
//
// The work must not touch objects of the GUI thread; pass it values. The awaiting coroutine must
// check afterwards that what it works for still exists.
template <typename F>
class PoolAwaiter {
    using R = std::invoke_result_t<F&>;
    using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;

public:
    PoolAwaiter(QThreadPool& pool, F work) : m_pool(pool), m_work(std::move(work)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject* app = QCoreApplication::instance();
        m_pool.start([this, handle, app] {
            try {
                if constexpr (std::is_void_v<R>)
                    std::invoke(m_work);
                else
                    m_result.emplace(std::invoke(m_work));
            } catch (...) {
                m_error = std::current_exception();
            }
            QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
        });
    }

    R await_resume()
    {
        if (m_error) std::rethrow_exception(m_error);
        if constexpr (!std::is_void_v<R>) return std::move(*m_result);
    }

private:
    QThreadPool& m_pool;
    F m_work;
    std::optional<Stored> m_result;
    std::exception_ptr m_error;
};

template <typename F>
[[nodiscard]] PoolAwaiter<std::decay_t<F>> runInPool(QThreadPool& pool, F&& work)
{
    return PoolAwaiter<std::decay_t<F>>(pool, std::forward<F>(work));
}

// A pool of our own that lasts as long as the application object. When that goes, the work still
// waiting is dropped or finished (as the pool was made to), and the work running is waited for: no
// work runs on into the program's exit, or hands its result to an application object that is gone.
// At the program's own exit (endApplicationWorkForExit), the running work of a pool that drops its
// waiting work gets a moment only, and is left running after it: the program then ends at once, so
// that quitting never waits on work nobody will see.
// Declared as a function's static and used from the GUI thread:
//
//   QThreadPool& readingPool()
//   {
//       static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::dropWaiting);
//       return pool.get();
//   }
class AppLifetimePool : EndsWithApplication {
public:
    enum class AtExit {
        dropWaiting,  // what waits is only worth something while the window shows it
        finishAll,    // what waits writes the user's files: it all runs before the program ends
    };
    AppLifetimePool(int maxThreads, AtExit atExit) : m_maxThreads(maxThreads), m_atExit(atExit) {}
    ~AppLifetimePool();
    AppLifetimePool(const AppLifetimePool&) = delete;
    AppLifetimePool& operator=(const AppLifetimePool&) = delete;

    // The pool, made on first use after the application object was made.
    QThreadPool& get();
    // Drops or finishes the waiting work, waits for the running work (see above) and lets the pool go.
    void end();

private:
    void endWithApplication() override { end(); }

    int m_maxThreads;
    AtExit m_atExit;
    QThreadPool* m_pool = nullptr;
};

}  // namespace pennrook::platform
