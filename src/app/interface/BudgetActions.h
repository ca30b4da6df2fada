#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace pennrook::model {
enum class BudgetCycle;
}

namespace pennrook::app {

// What the budget page and its sheets do.
class BudgetActions {
public:
    virtual ~BudgetActions() = default;

    // The overall and category budgets of the period of `cycle` that starts on `periodStart`.
    virtual QCoro::Task<bool> setBudget(model::BudgetCycle cycle, QString periodStart, double overallAmount,
                                        QHash<QString, double> amounts, QList<QString> categories) = 0;
};

}  // namespace pennrook::app
