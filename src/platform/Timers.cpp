/*
 * Two sources of delayed calls behind one interface: one hands each delay to a QTimer, the other
 * keeps callbacks in a map ordered by due time and runs them as its clock is moved on. In both,
 * start returns a handle whose destructor withdraws the callback. The manual handles share the
 * map's state weakly, so they may outlive their source.
 */
#include "platform/Timers.h"

#include <QtCore/QTimer>

namespace pennrook::platform {

namespace {

class QtTimerHandle final : public TimerHandle {
public:
    QtTimerHandle(std::chrono::milliseconds delay, std::function<void()> fn) : m_timer(new QTimer)
    {
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::CoarseTimer);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(fn));
        m_timer->start(delay);
    }
    // The callback may drop its own handle; the timer then goes once its signal has returned.
    ~QtTimerHandle() override
    {
        m_timer->stop();
        m_timer->disconnect();
        m_timer->deleteLater();
    }

private:
    QTimer* m_timer;
};

class SystemTimers final : public Timers {
public:
    std::unique_ptr<TimerHandle> start(std::chrono::milliseconds delay, std::function<void()> fn) override
    {
        return std::make_unique<QtTimerHandle>(delay, std::move(fn));
    }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

}  // namespace

Timers& Timers::system()
{
    static SystemTimers timers;
    return timers;
}

// ---- by hand ----

struct ManualTimers::State {
    QDateTime start;
    std::chrono::milliseconds elapsed{0};
    quint64 nextSerial = 0;
    // Due time and serial: the order of firing.
    std::map<std::pair<std::chrono::milliseconds, quint64>, std::function<void()>> pending;
};

namespace {

class ManualTimerHandle final : public TimerHandle {
public:
    using Key = std::pair<std::chrono::milliseconds, quint64>;
    ManualTimerHandle(std::weak_ptr<void> state, std::function<void(const Key&)> cancel, Key key)
        : m_state(std::move(state)), m_cancel(std::move(cancel)), m_key(key)
    {
    }
    ~ManualTimerHandle() override
    {
        // The cancel function holds a bare pointer to the state, valid only while the state lives,
        // so this test must come first.
        if (!m_state.expired()) m_cancel(m_key);
    }

private:
    std::weak_ptr<void> m_state;
    std::function<void(const Key&)> m_cancel;
    Key m_key;
};

}  // namespace

ManualTimers::ManualTimers(QDateTime start) : m_state(std::make_shared<State>())
{
    m_state->start = std::move(start);
}

ManualTimers::~ManualTimers() = default;

std::unique_ptr<TimerHandle> ManualTimers::start(std::chrono::milliseconds delay, std::function<void()> fn)
{
    // A negative delay counts as zero. The serial keeps keys unique, so two timers due at 3 s both
    // stay, the earlier started first.
    const auto key = std::make_pair(m_state->elapsed + std::max(delay, std::chrono::milliseconds(0)),
                                    m_state->nextSerial++);
    m_state->pending.emplace(key, std::move(fn));
    State* raw = m_state.get();
    return std::make_unique<ManualTimerHandle>(
        std::weak_ptr<void>(m_state), [raw](const ManualTimerHandle::Key& k) { raw->pending.erase(k); }, key);
}

QDateTime ManualTimers::now() const
{
    return m_state->start.addMSecs(m_state->elapsed.count());
}

void ManualTimers::advance(std::chrono::milliseconds by)
{
    const auto target = m_state->elapsed + by;
    while (!m_state->pending.empty() && m_state->pending.begin()->first.first <= target) {
        // Taken out of the map before the call, so a callback that drops its own handle erases
        // nothing and is not destroyed while it runs.
        auto node = m_state->pending.extract(m_state->pending.begin());
        // Delays started in the callback count from its due time: in advance(10 s) from zero, one
        // firing at 3 s that starts a 4 s timer sees it run at 7 s.
        m_state->elapsed = node.key().first;
        node.mapped()();
    }
    m_state->elapsed = target;
}

int ManualTimers::pendingCount() const { return int(m_state->pending.size()); }

}  // namespace pennrook::platform
