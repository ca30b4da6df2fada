#pragma once

#include "platform/Cancellation.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <expected>

namespace pennrook::platform {

namespace detail {

class SleepWaiter;

// Awaitable behind sleepFor: resumes the awaiting coroutine on its own thread when the time is
// up or the token is cancelled, whichever comes first, exactly once.
class SleepAwaiter {
public:
    SleepAwaiter(std::chrono::milliseconds duration, CancellationToken token)
        : m_duration(duration), m_token(std::move(token))
    {
    }

    bool await_ready() const noexcept { return m_token.isCancelled(); }
    void await_suspend(std::coroutine_handle<> awaiting);
    std::expected<void, Cancelled> await_resume() const noexcept
    {
        if (m_elapsed) return {};
        return std::unexpected(Cancelled{});
    }

private:
    friend class SleepWaiter;
    std::chrono::milliseconds m_duration;
    CancellationToken m_token;
    bool m_elapsed = false;
};

}  // namespace detail

// Waits `duration` on the steady clock without blocking the event loop. Fails with Cancelled when
// the token is cancelled before or during the wait (the wait then ends at once).
inline detail::SleepAwaiter sleepFor(std::chrono::milliseconds duration, CancellationToken token = {})
{
    return detail::SleepAwaiter(duration, std::move(token));
}

}  // namespace pennrook::platform
