#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
namespace budgets { enum class BudgetCycle; }
}

namespace pennrook::app {

// What the budget page and its sheets do.
class BudgetActions {
public:
    virtual ~BudgetActions() = default;

    // The overall and category budgets of the period of `cycle` that starts on `periodStart`: the
    // listed categories are set (or removed where `amounts` has none); no overall amount leaves the
    // overall budget as it is, so a save never undoes one that arrived by sync meanwhile.
    virtual QCoro::Task<bool> setBudget(model::budgets::BudgetCycle cycle, QString periodStart, std::optional<double> overallAmount,
                                        QHash<QString, double> amounts, QList<QString> categories) = 0;
};

}  // namespace pennrook::app
