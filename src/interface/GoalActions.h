#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

namespace pennrook::model {
struct Goal;
template <class Record>
class RecordPatch;
namespace goals { struct GoalMoney; }
}

namespace pennrook::app {

// What the goal pages and sheets do.
class GoalActions {
public:
    virtual ~GoalActions() = default;

    virtual QCoro::Task<bool> deleteGoal(model::Goal goal) = 0;
    // Adds the goal, or replaces the stored goal holding its id in place.
    virtual QCoro::Task<bool> saveGoal(model::Goal goal) = 0;
    // Sets what the goal's form changed on the stored goal `goalId` as the document holds it when
    // the change is committed (a typed amount changed is recorded against the amount stored then);
    // refused, storing nothing, when the goal is gone.
    virtual QCoro::Task<RecordSaveResult> saveGoalEdits(QString goalId, model::RecordPatch<model::Goal> edits) = 0;
    // Records money added to or taken out of a typed goal against the goal as stored when the
    // change is committed; not saved when it no longer fits that goal, so the sheet keeps what was
    // typed, and refused with `recordDeleted` when the goal is gone.
    virtual QCoro::Task<RecordSaveResult> recordGoalMoney(model::goals::GoalMoney money) = 0;
    // Removes one entry of a goal's history, moving the goal's amount back by its change.
    virtual QCoro::Task<bool> deleteGoalEntry(QString goalId, QString entryId) = 0;
};

}  // namespace pennrook::app
