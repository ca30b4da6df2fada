#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>

class QSocketNotifier;

namespace pennrook::widgethost {

// Wakes the host when the earliest widget wants its next reload (a wall-clock moment, just after
// local midnight). A timer counts monotonic time, which stops while the computer sleeps and does
// not follow a change of the clock, so the timer is only a hint: each time it fires, and whenever
// the clock was set or the computer woke (`recheck`), the moment is compared with the clock again.
// The timer never waits longer than a few minutes at a time, so a change nobody reported is seen
// soon too.
class ReloadSchedule : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    static constexpr int kLongestWaitMs = 5 * 60 * 1000;

    explicit ReloadSchedule(Clock clock, QObject* parent = nullptr);

    // The next moment; an invalid one disarms.
    void setDue(const QDateTime& moment);
    QDateTime dueAt() const { return m_due; }
    // Compares the moment with the clock: emits `due` when it has come, else waits again.
    void recheck();
    // Milliseconds the timer waits now; -1 when disarmed (tests).
    int waitingMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }

Q_SIGNALS:
    void due();

private:
    Clock m_clock;
    QDateTime m_due;
    QTimer m_timer;
};

// Tells when the system clock was set (by hand, by time synchronisation or a time-zone change
// that moves local time), through a timer descriptor that the kernel cancels on every such change.
class SystemClockWatch : public QObject {
    Q_OBJECT
public:
    explicit SystemClockWatch(QObject* parent = nullptr);
    ~SystemClockWatch() override;

    bool isWatching() const { return m_fd >= 0; }

Q_SIGNALS:
    void clockChanged();

private:
    void arm();
    void onReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace pennrook::widgethost
