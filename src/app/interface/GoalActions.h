#pragma once

#include <QCoro/QCoroTask>

namespace pennrook::model {
struct Goal;
}

namespace pennrook::app {

// What the goal pages and sheets do.
class GoalActions {
public:
    virtual ~GoalActions() = default;

    virtual QCoro::Task<bool> deleteGoal(model::Goal goal) = 0;
};

}  // namespace pennrook::app
