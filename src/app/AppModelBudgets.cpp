// The budget page's operation: the overall and category budgets of one period.
#include "app/AppModel.h"

#include "model/rewards/RewardRedemptions.h"

#include "currency/FxContext.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

QCoro::Task<bool> AppModel::setBudget(model::budgets::BudgetCycle cycle, QString periodStart, std::optional<double> overallAmount,
                                      QHash<QString, double> amounts, QList<QString> categories)
{
    model::budgets::BudgetPeriodSave save;
    save.periodKey = model::budgets::budgetPeriodKey(cycle, periodStart);
    save.overallKey = model::budgets::overallBudgetKey(save.periodKey);
    save.overallAmount = overallAmount;
    save.amounts = std::move(amounts);
    save.categories = std::move(categories);
    // Budgets are also kept in the main currency at today's rate, when it is not the base one.
    const auto rates = currency::FxContext::shared().snapshot();
    const QString main = rates->main.toUpper();
    if (main != model::AppData::baseCurrencyCode())
        if (const auto rate = rates->currentRate(main); rate && *rate > 0) save.currency = model::budgets::BudgetCurrency{main, *rate};
    for (qsizetype i = 0; i <= save.categories.size(); ++i) save.newIds.append(model::rewards::newRedemptionId());
    Change change = [save](const model::AppData& d) { return model::budgets::settingBudgets(d, save); };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
