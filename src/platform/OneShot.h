#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace pennrook::platform {

// A value that arrives once, from whichever source is first (a reply, a cancellation), awaited by
// one coroutine. The waiting coroutine resumes through the event loop, never inside the call that
// set the value, so a setter is never re-entered by the code that was waiting. Copies share the
// value. GUI thread only.
template <typename T>
class OneShot {
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    OneShot() : m_state(std::make_shared<State>()) {}

    bool isSet() const { return m_state->value.has_value(); }
    // Whether both are copies of one value.
    bool operator==(const OneShot& other) const { return m_state == other.m_state; }

    // False when a value was already set (this one is dropped).
    bool set(T value) const
    {
        if (m_state->value) return false;
        m_state->value = std::move(value);
        if (const auto waiter = std::exchange(m_state->waiter, nullptr))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); },
                                      Qt::QueuedConnection);
        return true;
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        bool await_ready() const noexcept { return m_state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { m_state->waiter = waiter; }
        T await_resume() { return std::move(*m_state->value); }

    private:
        std::shared_ptr<State> m_state;
    };
    Awaiter operator co_await() const { return Awaiter(m_state); }

private:
    std::shared_ptr<State> m_state;
};

}  // namespace pennrook::platform
