/*
 * Answers the present moment, zone and day, either live from the system or from values stored in a
 * stopped clock, and writes days and instants as text. The three getters prefer their stored
 * optional and fall back to the system, so the process clock leaves all of them empty. The zone
 * conversion sits in dayOf, which today and the dayKey of an instant both go through.
 */
#include "model/calendar/Clock.h"

#include "platform/SystemTimeZone.h"

namespace pennrook::model::calendar {

const Clock& Clock::system()
{
    static const Clock clock;
    return clock;
}

Clock Clock::fixed(const QDateTime& now, const QTimeZone& zone)
{
    Clock c;
    c.m_now = now;
    // Must be set before the dayOf call below, which would otherwise take the system's zone.
    c.m_zone = zone;
    // A stopped clock's day is found once: a count over many records asks for it per record.
    c.m_today = c.dayOf(now);
    return c;
}

Clock Clock::atDay(QDate day, const QTimeZone& zone)
{
    return fixed(QDateTime(day, QTime(12, 0), zone), zone);
}

QDateTime Clock::now() const
{
    return m_now ? *m_now : QDateTime::currentDateTimeUtc();
}

QTimeZone Clock::timeZone() const
{
    return m_zone ? *m_zone : platform::systemTimeZone();
}

QDate Clock::today() const
{
    return m_today ? *m_today : dayOf(now());
}

QDate Clock::dayOf(const QDateTime& instant) const
{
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
    // One calendar conversion instead of three, and the digits written directly: schedules and
    // histories write thousands of keys per redraw.
    int year = 0, month = 0, dayOfMonth = 0;
    day.getDate(&year, &month, &dayOfMonth);
    // A year outside 0 to 9999 needs a sign or a fifth digit, which the ten fixed cells below have
    // no room for.
    if (year < 0 || year > 9999) return QString::asprintf("%04d-%02d-%02d", year, month, dayOfMonth);
    QString key(10, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    // Fills the cells from last to first, which pads with zeros: 7 with a count of 2 writes "7",
    // then "0" before it.
    const auto digits = [](char16_t* at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = char16_t(u'0' + value % 10);
    };
    digits(out, year, 4);
    out[4] = u'-';
    digits(out + 5, month, 2);
    out[7] = u'-';
    digits(out + 8, dayOfMonth, 2);
    return key;
}

QString dayKey(const QDateTime& instant, const Clock& clock)
{
    return dayKey(clock.dayOf(instant));
}

QString isoStamp(const QDateTime& instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

}  // namespace pennrook::model::calendar
