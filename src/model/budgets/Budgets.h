#pragma once

#include "locale/AppLanguage.h"
#include "currency/FxRates.h"
#include "model/document/Budget.h"
#include "model/budgets/BudgetPeriod.h"
#include "model/categories/CategoryLooks.h"
#include "model/spending/SpendingDisplay.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
struct AppData;
}

namespace pennrook::model::budgets {

// The budget of a category (or of all spending) in a period, and what was spent against it.
inline const QString kTotalCategory = QStringLiteral("__total__");

// A budget amount in the base currency, and the cycle it was derived from (none when it was set
// for the period's own cycle).
struct BudgetAmount {
    double amount = 0;
    std::optional<BudgetCycle> derivedFrom;
    bool operator==(const BudgetAmount&) const = default;
};

enum class PaceState { good, warning, critical };

// The base-currency sum of the spending paid in one currency.
struct CurrencySpent {
    QString code;
    double value = 0;
    bool operator==(const CurrencySpent&) const = default;
};

// What a stored budget stands for today: typed in the display currency, it keeps that value at
// today's rate while that currency stays the display currency.
double effectiveAmount(const Budget& budget, const pennrook::currency::FxRates& rates);

// The budget of `categoryKey` ("__total__" for the overall budget) in `period`: the one stored for
// the period, else one derived from the nearest other cycle, scaled by days. `today` decides the
// reference day of a period that contains it.
std::optional<BudgetAmount> budgetAmount(const QList<Budget>& budgets, const QString& categoryKey, const BudgetPeriod& period,
                                   QDate today, const pennrook::currency::FxRates& rates);

// The overall budget set for exactly the period of `cycle` that starts on `periodStart` (never a
// derived one), as it stands today; none when there is none.
std::optional<double> totalBudget(const QList<Budget>& budgets, BudgetCycle cycle, const QString& periodStart,
                                  const pennrook::currency::FxRates& rates);

// The months among `months` ("yyyy-MM", a row's month being the first seven characters of its date)
// that may hold a row of the period, sorted: every row whose day falls in the period belongs to
// one of them, so the rows of these months give the period's figures as all rows do.
QList<QString> periodMonths(const BudgetPeriod& period, const QList<QString>& months);

// The expense rows of a category in the period (all rows' days compared by their first ten
// characters), summed in list order.
double spent(const QList<spending::SpendingDisplayEntry>& rows, const QString& categoryKey, const BudgetPeriod& period);
// The expense rows of the period, in list order: `spent` and `totalSpent` give the same sums over
// them as over all rows, so a caller summing many categories of one period narrows the rows once.
QList<spending::SpendingDisplayEntry> expenseRowsIn(const QList<spending::SpendingDisplayEntry>& rows, const BudgetPeriod& period);
// All expense rows of the period whose category is not excluded.
double totalSpent(const QList<spending::SpendingDisplayEntry>& rows, const BudgetPeriod& period,
                  const std::optional<ExcludedCategories>& excluded);

// The period's expense rows by the currency they were paid in (`defaultCode` for rows paid in the
// base currency), each the sum of their base amounts, largest first and equal sums by code. With
// `included` only those categories count (an empty set counts none); otherwise the `excluded` ones
// do not.
QList<CurrencySpent> currencySpent(const QList<spending::SpendingDisplayEntry>& rows, const BudgetPeriod& period,
                                   const QString& defaultCode, const std::optional<QStringList>& excluded,
                                   const std::optional<QSet<QString>>& included);

// How the spending keeps pace with the budget: critical from 100 % used; in a current period longer
// than a day, by how far the share used runs ahead of the share of days passed (warning above 5
// points, critical above 20); otherwise warning from 90 %. A budget that is not above 0 is good.
PaceState pace(double spent, double budget, const BudgetPeriod& period, QDate today);

// The budget of one period: its budgeted categories and the overall budget and spending.
struct BudgetFigures {
    struct Row {
        QString key;
        double spent = 0;
        double budget = 0;
        PaceState pace = PaceState::good;
        std::optional<BudgetCycle> derivedFrom;
        bool operator==(const Row&) const = default;
    };

    double budget = 0;
    double spent = 0;
    QList<Row> rows;
    bool hasBudget = false;
    std::optional<BudgetCycle> derivedFrom;
    QList<CurrencySpent> currencies;

    bool operator==(const BudgetFigures&) const = default;

    // The figures of `period` from the document (none: empty figures) and its spending rows. Rows
    // come most used first, then by more spent, then by label (case ignored, the system's
    // collation; categories labelled in `language` with `looks`), then by key so that equal labels
    // keep one order.
    static BudgetFigures make(const std::optional<AppData>& document, const QList<spending::SpendingDisplayEntry>& rows,
                              const BudgetPeriod& period, QDate today, const pennrook::currency::FxRates& rates,
                              locale::AppLanguage language, const categories::CategoryLooks& looks);
};

}  // namespace pennrook::model::budgets
