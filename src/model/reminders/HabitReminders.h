#pragma once

#include "model/reminders/ReminderContext.h"
#include "model/reminders/ReminderRequest.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::reminders {

// The notes that keep a user recording: a daily entry reminder (a streak reminder when a streak is
// at stake), a win-back note, weekly and monthly recaps, a payday note and three first-days notes.
// At most one of them per day: on each of the coming days the kind with the highest priority wins.

inline constexpr int kHabitDaysAhead = 7;
inline constexpr qint64 kMaxStreak = 365;

// The days ("yyyy-MM-dd") on which the user recorded a spending entry or a card transaction: the
// local day of its creation stamp, else the day written on it.
QSet<QString> activityDays(const AppData& document, const calendar::Clock& clock);

// Consecutive recorded days counted back from `startOffset` days before today (0 counts from
// today), at most 365.
qint64 streakLength(qint64 startOffset, const QSet<QString>& days, const calendar::Clock& clock);

// The habit requests of the coming days, ordered by day. `firstSeen` is when this account was
// first seen on this computer (none: no first-days notes).
QList<ReminderRequest> habitReminders(const ReminderContext& context, const std::optional<QDateTime>& firstSeen);

}  // namespace pennrook::model::reminders
