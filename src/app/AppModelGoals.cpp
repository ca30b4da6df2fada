// The goals' operations: a goal saved or deleted, money added to or taken out of it, and one entry
// of its history removed.
#include "app/AppModel.h"

#include "model/document/RecordDeletions.h"
#include "model/document/RecordPatch.h"
#include "model/goals/GoalChanges.h"
#include "model/goals/GoalForm.h"

#include <QtCore/QUuid>

#include <algorithm>
#include <memory>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

QCoro::Task<bool> AppModel::deleteGoal(model::Goal goal)
{
    Change change = [id = goal.id](const model::AppData& d) { return model::deletingGoal(d, id); };
    co_return co_await applyChange(std::move(change));
}

namespace {

QString newGoalRecordId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace

QCoro::Task<bool> AppModel::saveGoal(model::Goal goal)
{
    Change change = [goal](const model::AppData& d) { return model::goals::upsertingGoal(d, goal); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::saveGoalEdits(QString goalId, model::RecordPatch<model::Goal> edits)
{
    // The goal is read as the commit finds it; the moment is the press of Save.
    const QDateTime now = m_clock.now();
    const model::goals::GoalMoment moment{model::calendar::isoStamp(now), model::calendar::dayKey(now, m_clock), m_clock.timeZone()};
    RecordSaveChange change = [goalId, edits, moment](const model::AppData& d) {
        return model::goals::savingGoalEdits(d, goalId, edits, moment, newGoalRecordId);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<RecordSaveResult> AppModel::recordGoalMoney(model::goals::GoalMoney money)
{
    // The goal is read as the commit finds it; the moment is the press of Save.
    const QDateTime now = m_clock.now();
    const model::goals::GoalMoment moment{model::calendar::isoStamp(now), model::calendar::dayKey(now, m_clock), m_clock.timeZone()};
    // Whether the goal was gone is known only inside the change; it is read after it.
    auto gone = std::make_shared<bool>(false);
    Change change = [money, moment, gone](const model::AppData& d) {
        *gone = std::none_of(d.goals.cbegin(), d.goals.cend(), [&](const model::Goal& g) { return g.id == money.goalId; });
        return model::goals::recordingGoalMoney(d, money, moment, newGoalRecordId);
    };
    const bool saved = co_await applyChange(std::move(change));
    if (saved) co_return RecordSaveResult{true, std::nullopt};
    co_return RecordSaveResult{false, *gone ? std::optional(model::SaveOverRecordError::recordDeleted) : std::nullopt};
}

QCoro::Task<bool> AppModel::deleteGoalEntry(QString goalId, QString entryId)
{
    Change change = [goalId, entryId](const model::AppData& d) { return model::goals::removingGoalEntry(d, goalId, entryId); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
