/*
 * Changes goals by value: each function copies the goal list, alters the first goal with the
 * wanted id and hands back a new document, leaving the one passed in as it was. Recording money
 * first squares the history with the stored amount through alignGoalHistory, then adds the entry
 * for the move and sets the new amount.
 */
#include "model/goals/GoalChanges.h"

#include "model/document/AppData.h"

#include <cmath>

namespace pennrook::model::goals {

namespace {

constexpr double kGoalHalfCent = 0.005;

}  // namespace

void alignGoalHistory(const Goal& goal, double stored, QList<GoalEntry>& history, const QString& fallbackDay,
                      const GoalMoment& moment, const GoalIdMaker& newId)
{
    if (!history.isEmpty()) {
        double sum = 0;
        // A NaN in the sum would make the comparison below false and skip the correction, so
        // changes that are not finite are left out.
        for (const GoalEntry& e : history)
            if (std::isfinite(e.change)) sum += e.change;
        if (std::fabs(stored - sum) >= kGoalHalfCent)
            history.append(GoalEntry{newId(), fallbackDay, stored - sum, GoalEntryKind::update, std::nullopt, moment.now});
        return;
    }
    if (std::fabs(stored) >= kGoalHalfCent)
        history.append(GoalEntry{newId(), goal.startDay(moment.zone).value_or(fallbackDay), stored, GoalEntryKind::start,
                                 std::nullopt, moment.now});
}

AppData upsertingGoal(const AppData& data, const Goal& goal)
{
    QList<Goal> goals = data.goals;
    for (Goal& g : goals) {
        if (g.id != goal.id) continue;
        g = goal;
        return data.withGoals(std::move(goals));
    }
    goals.append(goal);
    return data.withGoals(std::move(goals));
}

std::optional<AppData> recordingGoalMoney(const AppData& data, const GoalMoney& money, const GoalMoment& moment,
                                          const GoalIdMaker& newId)
{
    if (!std::isfinite(money.amount) || !(money.amount > 0)) return std::nullopt;
    QList<Goal> goals = data.goals;
    for (Goal& g : goals) {
        if (g.id != money.goalId) continue;
        if (g.source.kind != GoalSource::Kind::manual) return std::nullopt;
        const double stored = g.currentAmount.value_or(0.0);
        const double next = money.kind == GoalEntryKind::take ? stored - money.amount : stored + money.amount;
        // Taking out the whole amount is allowed: 100 less 100 is 0, which is not below zero.
        if (next < 0) return std::nullopt;
        QList<GoalEntry> history = g.history.value_or(QList<GoalEntry>());
        // This has to come before the new entry. With 100 stored and entries adding up to 70,
        // adding 50 appends an update of 30 and then the 50, so the history reaches the new amount
        // of 150.
        alignGoalHistory(g, stored, history, money.day, moment, newId);
        if (std::fabs(next - stored) >= kGoalHalfCent) {
            const QString note = money.note.trimmed();
            history.append(GoalEntry{newId(), money.day, next - stored, money.kind,
                                     note.isEmpty() ? std::nullopt : std::optional(note), moment.now});
        }
        // The amount moves even when the change was too small for an entry; a later alignment
        // picks up such differences once they add up to half a cent.
        g.currentAmount = next;
        g.history = std::move(history);
        return data.withGoals(std::move(goals));
    }
    return std::nullopt;
}

std::optional<AppData> removingGoalEntry(const AppData& data, const QString& goalId, const QString& entryId)
{
    QList<Goal> goals = data.goals;
    for (Goal& g : goals) {
        if (g.id != goalId) continue;
        g = g.removingHistoryEntry(entryId);
        return data.withGoals(std::move(goals));
    }
    return std::nullopt;
}

}  // namespace pennrook::model::goals
