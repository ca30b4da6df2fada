#pragma once

#include "currency/FxRates.h"
#include "model/AppData.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// The budget of a category (or of all spending) in a period, and what was spent against it.
namespace Budgets {

inline const QString kTotalCategory = QStringLiteral("__total__");

// A budget amount in the base currency, and the cycle it was derived from (none when it was set
// for the period's own cycle).
struct Amount {
    double amount = 0;
    std::optional<BudgetCycle> derivedFrom;
    bool operator==(const Amount&) const = default;
};

enum class PaceState { good, warning, critical };

// What a stored budget stands for today: typed in the display currency, it keeps that value at
// today's rate while that currency stays the display currency.
double effectiveAmount(const Budget& budget, const currency::FxRates& rates);

// The budget of `categoryKey` ("__total__" for the overall budget) in `period`: the one stored for
// the period, else one derived from the nearest other cycle, scaled by days. `today` decides the
// reference day of a period that contains it.
std::optional<Amount> budgetAmount(const QList<Budget>& budgets, const QString& categoryKey, const BudgetPeriod& period,
                                   QDate today, const currency::FxRates& rates);

// The expense rows of a category in the period (all rows' days compared by their first ten
// characters), summed in list order.
double spent(const QList<SpendingDisplayEntry>& rows, const QString& categoryKey, const BudgetPeriod& period);
// All expense rows of the period whose category is not excluded.
double totalSpent(const QList<SpendingDisplayEntry>& rows, const BudgetPeriod& period,
                  const std::optional<ExcludedCategories>& excluded);

PaceState pace(double spent, double budget, const BudgetPeriod& period, QDate today);

}  // namespace Budgets

// The budget of one period: its budgeted categories and the overall budget and spending.
struct BudgetFigures {
    struct Row {
        QString key;
        double spent = 0;
        double budget = 0;
        Budgets::PaceState pace = Budgets::PaceState::good;
        std::optional<BudgetCycle> derivedFrom;
        bool operator==(const Row&) const = default;
    };

    double budget = 0;
    double spent = 0;
    QList<Row> rows;
    bool hasBudget = false;
    std::optional<BudgetCycle> derivedFrom;

    bool operator==(const BudgetFigures&) const = default;

    // The figures of `period` from the document (none: empty figures) and its spending rows.
    static BudgetFigures make(const std::optional<AppData>& document, const QList<SpendingDisplayEntry>& rows,
                              const BudgetPeriod& period, QDate today, const currency::FxRates& rates);
};

}  // namespace pennrook::model
