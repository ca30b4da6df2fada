// The goals' operations: a goal saved or deleted, money added to or taken out of it, and one entry
// of its history removed.
#include "app/AppModel.h"

#include "model/document/RecordDeletions.h"
#include "model/goals/GoalChanges.h"
#include "model/goals/GoalForm.h"

#include <QtCore/QUuid>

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

QCoro::Task<bool> AppModel::saveEditedGoal(model::Goal goal, model::Goal opened)
{
    // The goal is read as the commit finds it; the moment is the press of Save.
    const QDateTime now = m_clock.now();
    const model::goals::GoalMoment moment{model::calendar::isoStamp(now), model::calendar::dayKey(now, m_clock), m_clock.timeZone()};
    Change change = [goal, opened, moment](const model::AppData& d) {
        return model::goals::applyGoalSave(d, goal, opened, moment, newGoalRecordId);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::recordGoalMoney(model::goals::GoalMoney money)
{
    // The goal is read as the commit finds it; the moment is the press of Save.
    const QDateTime now = m_clock.now();
    const model::goals::GoalMoment moment{model::calendar::isoStamp(now), model::calendar::dayKey(now, m_clock), m_clock.timeZone()};
    Change change = [money, moment](const model::AppData& d) {
        return model::goals::recordingGoalMoney(d, money, moment, newGoalRecordId);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteGoalEntry(QString goalId, QString entryId)
{
    Change change = [goalId, entryId](const model::AppData& d) { return model::goals::removingGoalEntry(d, goalId, entryId); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
