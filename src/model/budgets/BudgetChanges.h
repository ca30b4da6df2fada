#pragma once

#include "model/AppData.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

enum class BudgetCycle { daily, weekly, monthly, quarterly, yearly };

// The stored name of a cycle: "daily", "weekly", "monthly", "quarterly" or "yearly".
QString rawCycleName(BudgetCycle cycle);

// The period key a budget of `cycle` is stored under: the month ("yyyy-MM") of the period's first
// day for a monthly budget, which therefore belongs to one calendar month; the cycle's name for any
// other cycle, whose budget holds for every period of it.
QString budgetPeriodKey(BudgetCycle cycle, const QString& periodStartDayKey);
// The key of the overall budget of that period: "total:" and the period key.
QString overallBudgetKey(const QString& periodKey);

// The main currency a budget amount is also kept in, with its current rate (base units per unit);
// none when budgets are kept in the base currency only.
struct BudgetCurrency {
    QString code;
    double rate = 0;
};

// The document whose first budget of `categoryKey` and `month` has `amount` (its id and owner
// kept), or with a new budget `newId` appended when there is none. Either way its `currency` and
// `currencyAmount` follow `currency`: the amount divided by the rate, rounded half away from zero
// to 2 decimals, or both absent.
AppData settingBudget(const AppData& data, const QString& categoryKey, const QString& month, double amount,
                      const std::optional<BudgetCurrency>& currency, const QString& newId);
// The document without every budget of `categoryKey` and `month`; as it was when there is none.
AppData removingBudget(const AppData& data, const QString& categoryKey, const QString& month);

// The budgets of one period as the set-budget sheet saves them: the overall budget, then each
// listed category in order, set when its amount is above 0 and removed otherwise (a category the
// amounts do not name is removed). Categories that are not listed keep their budgets, as do other
// periods. `newIds` supplies the ids of budgets that have to be created, in order; it holds one per
// listed category plus one.
struct BudgetPeriodSave {
    QString periodKey;
    QString overallKey;
    double overallAmount = 0;
    QHash<QString, double> amounts;
    QList<QString> categories;
    std::optional<BudgetCurrency> currency;
    QList<QString> newIds;
};
AppData settingBudgets(const AppData& data, const BudgetPeriodSave& save);

}  // namespace pennrook::model
