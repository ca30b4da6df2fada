#pragma once

#include "model/calendar/Clock.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

#include <optional>

namespace pennrook::model::reminders {

// The wall-clock moments of reminders, in the clock's time zone.

// `hour`:00 on `day`. A time the zone skips (the hour a clock springs forward) gives the first
// moment after the gap; a time that occurs twice gives the first. None when no moment can be formed.
std::optional<QDateTime> atLocalHour(QDate day, int hour, const QTimeZone& zone);

// `hour`:00 on the day `days` after today; none for a negative count. Callers still check that
// the moment lies ahead.
std::optional<QDateTime> fireDate(qint64 days, int hour, const calendar::Clock& clock);

// Seconds before a once-only notice may show: 2 in the day hours (08:00 to 20:59), else until the
// next 08:00, at least 2.
double eventDelay(const calendar::Clock& clock);

}  // namespace pennrook::model::reminders
