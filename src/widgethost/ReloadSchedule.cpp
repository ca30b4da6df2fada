#include "widgethost/ReloadSchedule.h"

#include <QtCore/QSocketNotifier>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

namespace pennrook::widgethost {

ReloadSchedule::ReloadSchedule(Clock clock, QObject* parent) : QObject(parent), m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReloadSchedule::recheck);
}

void ReloadSchedule::setDue(const QDateTime& moment)
{
    m_due = moment;
    if (!m_due.isValid()) {
        m_timer.stop();
        return;
    }
    recheck();
}

void ReloadSchedule::recheck()
{
    if (!m_due.isValid()) return;
    const qint64 left = m_clock().msecsTo(m_due);
    if (left <= 0) {
        m_due = QDateTime();
        m_timer.stop();
        Q_EMIT due();  // receivers set the next moment
        return;
    }
    // A little past the moment, so the clock has surely reached it when the timer fires.
    m_timer.start(int(std::min<qint64>(left + 50, kLongestWaitMs)));
}

SystemClockWatch::SystemClockWatch(QObject* parent) : QObject(parent)
{
    m_fd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0) return;
    arm();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SystemClockWatch::onReadable);
}

SystemClockWatch::~SystemClockWatch()
{
    delete m_notifier;
    if (m_fd >= 0) ::close(m_fd);
}

void SystemClockWatch::arm()
{
    // An absolute moment far away that never comes: the read only ever wakes for a cancellation.
    itimerspec spec{};
    spec.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr);
}

void SystemClockWatch::onReadable()
{
    quint64 expirations = 0;
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
        arm();
        Q_EMIT clockChanged();
    }
}

}  // namespace pennrook::widgethost

#include "moc_ReloadSchedule.cpp"
