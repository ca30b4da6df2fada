#pragma once

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

namespace pennrook::model::calendar {

// The moment and the calendar settings that the date rules of the document read.
//
// Every computation on the document that needs "now", "today" or the user's time zone takes a
// Clock, defaulting to the system one. The system clock reads the current moment at every call and
// keeps the system's zone while nothing it is made from changes (`platform::systemTimeZone`), so a
// change of zone made while the app runs takes effect at the next computation (within a second for
// a change of the zone files); tests hand in a fixed clock so that every figure is reproducible,
// including in a zone with daylight saving.
//
// Days are calendar dates in the clock's zone (Gregorian, like QDate). Working on QDate rather than
// on instants keeps day counts exact across daylight-saving changes: a day with a 23- or 25-hour
// length still counts as one day, and a midnight that the zone skips cannot shift a date.
class Clock {
public:
    // The process clock: the current moment and the system's current time zone.
    static const Clock& system();
    // A clock stopped at `now` in `zone`.
    static Clock fixed(const QDateTime& now, const QTimeZone& zone);
    // A clock stopped at 12:00 of `day` in `zone` (the zone defaults to UTC).
    static Clock atDay(QDate day, const QTimeZone& zone = QTimeZone::utc());

    QDateTime now() const;
    QTimeZone timeZone() const;
    // The current calendar day in the clock's zone.
    QDate today() const;
    // The calendar day on which `instant` falls in the clock's zone (invalid for an invalid instant).
    QDate dayOf(const QDateTime& instant) const;
    // The first moment of `day` in the clock's zone (the next existing moment when the zone skips
    // midnight on that day).
    QDateTime startOfDay(QDate day) const;

    // "yyyy-MM-ddTHH:mm:ssZ" of the current moment: the creation stamp that records carry.
    QString nowStamp() const;

private:
    Clock() = default;
    std::optional<QDateTime> m_now;
    std::optional<QTimeZone> m_zone;
    std::optional<QDate> m_today;  // a stopped clock's, found when it is made
};

// The day key "yyyy-MM-dd" of a calendar day, years padded to four digits (a year below 1000 gives
// leading zeros). Every part of the system writes days through these two functions.
QString dayKey(QDate day);
// The day key of the local calendar day on which `instant` falls.
QString dayKey(const QDateTime& instant, const Clock& clock = Clock::system());

// The ISO 8601 creation stamp of an instant: UTC, whole seconds, ending in "Z".
QString isoStamp(const QDateTime& instant);

}  // namespace pennrook::model::calendar
