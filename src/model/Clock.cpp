/*
 * Supplies the current instant and time zone, and turns instants into calendar days and text. The
 * system clock leaves both stored values unset and asks Qt on every call, while a fixed clock
 * answers from what it was given. The day functions all go through timeZone(), so one clock gives
 * one consistent idea of "today".
 */
#include "model/Clock.h"

namespace pennrook::model {

const Clock& Clock::system()
{
    static const Clock clock;
    return clock;
}

Clock Clock::fixed(const QDateTime& now, const QTimeZone& zone)
{
    Clock c;
    c.m_now = now;
    c.m_zone = zone;
    return c;
}

Clock Clock::atDay(QDate day, const QTimeZone& zone)
{
    // Noon keeps the instant well away from both midnights, so today() gives back the same day in
    // this zone.
    return fixed(QDateTime(day, QTime(12, 0), zone), zone);
}

QDateTime Clock::now() const
{
    return m_now ? *m_now : QDateTime::currentDateTimeUtc();
}

QTimeZone Clock::timeZone() const
{
    return m_zone ? *m_zone : QTimeZone::systemTimeZone();
}

QDate Clock::today() const
{
    return dayOf(now());
}

QDate Clock::dayOf(const QDateTime& instant) const
{
    // An invalid instant gives a null date, which dayKey then writes as "0000-00-00".
    if (!instant.isValid()) return {};
    return instant.toTimeZone(timeZone()).date();
}

QDateTime Clock::startOfDay(QDate day) const
{
    return day.startOfDay(timeZone());
}

QString Clock::nowStamp() const
{
    return isoStamp(now());
}

QString dayKey(QDate day)
{
    if (!day.isValid()) return QStringLiteral("0000-00-00");
    // Zero padding makes keys with four-digit years sort as text in date order: 5 March gives
    // "03-05" after the year, which sorts before "03-12".
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QString dayKey(const QDateTime& instant, const Clock& clock)
{
    return dayKey(clock.dayOf(instant));
}

QString isoStamp(const QDateTime& instant)
{
    // The conversion to UTC has to come before the Z is appended, since the Z states that the time
    // is UTC. Fractions of a second are dropped.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

}  // namespace pennrook::model
