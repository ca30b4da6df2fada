#include "model/reminders/ReminderTimes.h"

#include <QtCore/QTimeZone>

#include <algorithm>

namespace pennrook::model::reminders {

std::optional<QDateTime> atLocalHour(QDate day, int hour, const QTimeZone& zone)
{
    if (!day.isValid() || hour < 0 || hour > 23) return std::nullopt;
    // Work from the wall time as if it were UTC and try the zone's offsets around it: a moment
    // whose own offset matches is a real occurrence of that wall time. Zones change offset at most
    // once in such a short span, so the offsets a day before and after cover every case.
    const QDateTime wall(day, QTime(hour, 0), QTimeZone::utc());
    if (!wall.isValid()) return std::nullopt;
    const int before = zone.offsetFromUtc(wall.addDays(-1));
    const int after = zone.offsetFromUtc(wall.addDays(1));
    std::optional<QDateTime> first;
    for (const int offset : {before, after}) {
        const QDateTime candidate = wall.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) != offset) continue;
        if (!first || candidate < *first) first = candidate;
    }
    if (!first) {
        // The hour falls into a gap: the first moment after it is the change itself.
        const QTimeZone::OffsetData change = zone.nextTransition(wall.addSecs(-std::max(before, after)));
        if (!change.atUtc.isValid()) return std::nullopt;
        first = change.atUtc;
    }
    return first->toTimeZone(zone);
}

std::optional<QDateTime> fireDate(qint64 days, int hour, const calendar::Clock& clock)
{
    if (days < 0) return std::nullopt;
    const QDate day = clock.today().addDays(days);
    return atLocalHour(day, hour, clock.timeZone());
}

double eventDelay(const calendar::Clock& clock)
{
    constexpr double kShortEventDelay = 2;
    const QTimeZone zone = clock.timeZone();
    const QDateTime now = clock.now().toTimeZone(zone);
    const int hour = now.time().hour();
    if (hour >= 8 && hour <= 20) return kShortEventDelay;
    // Quiet hours: wait for the morning rather than wake anybody.
    const QDate morning = hour < 8 ? now.date() : now.date().addDays(1);
    const auto at = atLocalHour(morning, 8, zone);
    if (!at) return kShortEventDelay;
    return std::max(kShortEventDelay, double(now.secsTo(*at)));
}

}  // namespace pennrook::model::reminders
