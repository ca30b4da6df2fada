#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Goal.h"

#include <QtCore/QTimeZone>

#include <functional>

namespace pennrook::model::goals {

// Makes the id of a new goal or history entry (a UUID text in the app; counted in tests).
using GoalIdMaker = std::function<QString()>;

// The moment a goal change is made: its creation stamp, its local day and the zone of that day.
struct GoalMoment {
    QString now;    // ISO 8601 UTC stamp
    QString today;  // "yyyy-MM-dd" in `zone`
    QTimeZone zone;
};

// Appends to `history` what makes it add up to the stored amount before a change is recorded: a
// start entry on the goal's start day (else `fallbackDay`) when it is empty, an update entry of the
// difference on `fallbackDay` when its sum is half a cent or more away.
void alignGoalHistory(const Goal& goal, double stored, QList<GoalEntry>& history, const QString& fallbackDay,
                      const GoalMoment& moment, const GoalIdMaker& newId);

// The document with `goal` in place of the first goal holding its id, or appended when none does.
AppData upsertingGoal(const AppData& data, const Goal& goal);

// Money added to or taken out of a typed goal, dated `day`.
struct GoalMoney {
    QString goalId;
    GoalEntryKind kind = GoalEntryKind::add;  // `add` or `take`
    double amount = 0;
    QString day;
    QString note;
};

// The document with the money recorded on the goal as it is stored now. Nothing (the change does not
// apply) when the goal is gone, no longer typed by hand, the amount is not a positive number, or a
// take-out would leave the goal below zero: the caller keeps what was typed instead of losing it.
std::optional<AppData> recordingGoalMoney(const AppData& data, const GoalMoney& money, const GoalMoment& moment,
                                          const GoalIdMaker& newId);

// The document without that history entry of the goal, its amount moved back by the entry's
// change; nothing when the goal is gone.
std::optional<AppData> removingGoalEntry(const AppData& data, const QString& goalId, const QString& entryId);

}  // namespace pennrook::model::goals
