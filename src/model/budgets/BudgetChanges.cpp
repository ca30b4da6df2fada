#include "model/budgets/BudgetChanges.h"

#include "currency/MoneyText.h"

namespace pennrook::model {

QString rawCycleName(BudgetCycle cycle)
{
    switch (cycle) {
    case BudgetCycle::daily: return QStringLiteral("daily");
    case BudgetCycle::weekly: return QStringLiteral("weekly");
    case BudgetCycle::monthly: return QStringLiteral("monthly");
    case BudgetCycle::quarterly: return QStringLiteral("quarterly");
    case BudgetCycle::yearly: return QStringLiteral("yearly");
    }
    return QStringLiteral("monthly");
}

QString budgetPeriodKey(BudgetCycle cycle, const QString& periodStartDayKey)
{
    return cycle == BudgetCycle::monthly ? periodStartDayKey.left(7) : rawCycleName(cycle);
}

QString overallBudgetKey(const QString& periodKey)
{
    return QStringLiteral("total:") + periodKey;
}

AppData settingBudget(const AppData& data, const QString& categoryKey, const QString& month, double amount,
                      const std::optional<BudgetCurrency>& currency, const QString& newId)
{
    QList<Budget> budgets = data.budgets;
    const auto matches = [&](const Budget& b) { return b.categoryKey == categoryKey && b.month == month; };
    auto it = std::find_if(budgets.begin(), budgets.end(), matches);
    if (it == budgets.end()) {
        Budget fresh;
        fresh.id = newId;
        fresh.categoryKey = categoryKey;
        fresh.month = month;
        budgets.append(fresh);
        it = budgets.end() - 1;
    }
    it->amount = amount;
    if (currency && currency->rate > 0) {
        it->currency = currency->code;
        it->currencyAmount = currency::roundHalfAwayFromZero(amount / currency->rate, 2);
    } else {
        it->currency.reset();
        it->currencyAmount.reset();
    }
    if (data.budgets.size() == budgets.size() && data.budgets == budgets) return data;
    return data.withBudgets(std::move(budgets));
}

AppData removingBudget(const AppData& data, const QString& categoryKey, const QString& month)
{
    const auto matches = [&](const Budget& b) { return b.categoryKey == categoryKey && b.month == month; };
    if (std::none_of(data.budgets.cbegin(), data.budgets.cend(), matches)) return data;
    QList<Budget> budgets = data.budgets;
    budgets.removeIf(matches);
    return data.withBudgets(std::move(budgets));
}

AppData settingBudgets(const AppData& data, const BudgetPeriodSave& save)
{
    qsizetype nextId = 0;
    const auto newId = [&] { return nextId < save.newIds.size() ? save.newIds[nextId++] : QString(); };
    AppData out = save.overallAmount > 0
                      ? settingBudget(data, Budget::totalCategoryKey, save.overallKey, save.overallAmount, save.currency,
                                      newId())
                      : removingBudget(data, Budget::totalCategoryKey, save.overallKey);
    for (const QString& category : save.categories) {
        const auto amount = save.amounts.constFind(category);
        if (amount != save.amounts.cend() && *amount > 0)
            out = settingBudget(out, category, save.periodKey, *amount, save.currency, newId());
        else
            out = removingBudget(out, category, save.periodKey);
    }
    return out;
}

}  // namespace pennrook::model
