#include "platform/AsyncSleep.h"

#include <QtCore/QTimer>

namespace pennrook::platform::detail {

// Lives on the heap, apart from the coroutine frame: the coroutine may finish (and its frame go
// away) inside finish(), and the timer must not be destroyed inside its own signal.
class SleepWaiter : public QObject {
public:
    SleepWaiter(SleepAwaiter* awaiter, std::coroutine_handle<> awaiting) : m_awaiter(awaiter), m_awaiting(awaiting)
    {
        m_timer.setSingleShot(true);
        // Precise: the monotonic clock, to the millisecond; coarse timers may fire 5% early.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { finish(true); });
    }

    void start(std::chrono::milliseconds duration, const CancellationToken& token)
    {
        m_cancelConnection = token.onCancel(this, [this] { finish(false); });
        m_timer.start(duration);
    }

private:
    void finish(bool elapsed)
    {
        if (m_done) return;
        m_done = true;
        m_timer.stop();
        QObject::disconnect(m_cancelConnection);
        m_awaiter->m_elapsed = elapsed;
        deleteLater();
        m_awaiting.resume();
    }

    QTimer m_timer;
    QMetaObject::Connection m_cancelConnection;
    SleepAwaiter* m_awaiter;
    std::coroutine_handle<> m_awaiting;
    bool m_done = false;
};

void SleepAwaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    auto* waiter = new SleepWaiter(this, awaiting);
    waiter->start(m_duration, m_token);
}

}  // namespace pennrook::platform::detail
