#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

namespace pennrook::platform {

// One pending timer; destroying the handle cancels it (its callback is then never called).
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
};

// Where delayed work gets its time from. The system source uses Qt's timers on the steady clock;
// tests hand in a ManualTimers and move its time on by hand, so a 60-second delay takes no time
// and cannot race a loaded machine.
class Timers {
public:
    virtual ~Timers() = default;

    // Calls `fn` once, on the calling thread's event loop, `delay` from now. The returned handle
    // must be kept: dropping it cancels the timer.
    [[nodiscard]] virtual std::unique_ptr<TimerHandle> start(std::chrono::milliseconds delay,
                                                             std::function<void()> fn) = 0;
    // The wall-clock time, for work due at a date (reminders).
    virtual QDateTime now() const = 0;

    static Timers& system();
};

// Time that moves only when told. Callbacks run inside `advance`, in the order they fall due (ties
// in the order they were started); a callback may start or cancel timers, and one that falls due
// within the same advance runs too.
class ManualTimers final : public Timers {
public:
    explicit ManualTimers(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    ~ManualTimers() override;

    std::unique_ptr<TimerHandle> start(std::chrono::milliseconds delay, std::function<void()> fn) override;
    QDateTime now() const override;

    void advance(std::chrono::milliseconds by);
    int pendingCount() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace pennrook::platform
