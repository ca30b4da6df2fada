#pragma once

#include "platform/Cancellation.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennrook::platform {

// A handle to one running coroutine that any number of callers may await, before or after it has
// finished, each getting the same result; it also carries the coroutine's cancellation source.
// QCoro's Task can be awaited only once and has no cancellation, which is what "join the pull
// already running" and "cancel the heartbeat" need.
//
// Copies share the running work; two handles are equal when they name the same work. An empty
// handle names none. Confined to the thread that started it (the GUI thread).
template <typename T = void>
class SharedTask {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        std::optional<Stored> result;
        std::vector<std::coroutine_handle<>> waiters;
        CancellationSource cancellation;
    };

public:
    SharedTask() = default;

    // Starts `work(token)` at once; `work` returns a QCoro::Task<T>. The callable is kept alive
    // until the work ends, so a lambda coroutine may use its captures after its first wait.
    template <typename Work>
    static SharedTask start(Work&& work)
    {
        SharedTask handle;
        handle.m_state = std::make_shared<State>();
        auto callable = std::make_shared<std::decay_t<Work>>(std::forward<Work>(work));
        QCoro::Task<T> task = (*callable)(handle.m_state->cancellation.token());
        run(handle.m_state, std::move(callable), std::move(task));
        return handle;
    }

    bool isValid() const { return bool(m_state); }
    bool isFinished() const { return m_state && m_state->result.has_value(); }
    bool isRunning() const { return m_state && !m_state->result.has_value(); }

    // Asks the work to stop; it ends when it next looks at its token (awaiters still get its result).
    void cancel() const
    {
        if (m_state) m_state->cancellation.cancel();
    }
    bool isCancelled() const { return m_state && m_state->cancellation.isCancelled(); }
    CancellationToken token() const { return m_state ? m_state->cancellation.token() : CancellationToken(); }

    bool operator==(const SharedTask& other) const { return m_state == other.m_state; }

    // The result of finished work (empty while running and for an empty handle).
    const std::optional<Stored>& result() const
    {
        static const std::optional<Stored> none;
        return m_state ? m_state->result : none;
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        bool await_ready() const noexcept { return !m_state || m_state->result.has_value(); }
        void await_suspend(std::coroutine_handle<> awaiting) { m_state->waiters.push_back(awaiting); }
        auto await_resume() const
        {
            if constexpr (std::is_void_v<T>) return;
            else return *m_state->result;
        }

    private:
        std::shared_ptr<State> m_state;
    };

    // Awaiting an empty handle returns at once (for T = void) and must not be done for other T.
    Awaiter operator co_await() const { return Awaiter(m_state); }

private:
    static QCoro::Task<> run(std::shared_ptr<State> state, std::shared_ptr<void> keepAlive, QCoro::Task<T> work)
    {
        if constexpr (std::is_void_v<T>) {
            co_await work;
            state->result.emplace();
        } else {
            state->result.emplace(co_await work);
        }
        keepAlive.reset();
        auto waiters = std::exchange(state->waiters, {});
        for (auto waiter : waiters) waiter.resume();
    }

    std::shared_ptr<State> m_state;
};

}  // namespace pennrook::platform
