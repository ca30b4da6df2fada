#include "features/transactions/TransactionsPageData.h"

#include "currency/MoneyText.h"
#include "interface/DocumentView.h"

namespace pennrook::features::transactions {

namespace TP = model::transactions;

PageData pageData(app::DocumentView& store, const PageState& state)
{
    PageData d;
    d.today = model::calendar::dayKey(store.dayClock().today());
    const QString todayMonth = d.today.left(7);
    const auto periodType = state.periodType;

    // The periods with an entry come from the store's months, kept with its list: a page made
    // afresh never reads the whole list for them.
    d.periodKeys = TP::listedPeriodKeys(TP::monthPeriodKeys(periodType, store.spendingMonths()), periodType, d.today,
                                        state.selectedPeriod);
    d.periodKey = TP::shownPeriodKey(periodType, d.periodKeys, state.selectedPeriod, d.today);
    d.periodMonths = TP::monthKeys(periodType, d.periodKey);
    d.steps = TP::periodSteps(d.periodKeys, d.periodKey);

    d.periodAll = store.spendingSlice(d.periodMonths, std::nullopt, std::nullopt, false);
    d.periodEntries = TP::includedEntries(d.periodAll, state.type, state.selectedDay);
    d.countedEntries = store.spendingSlice(d.periodMonths, std::nullopt, state.type, true);
    d.categoryTotals = model::spending::categoryTotals(d.countedEntries, state.type);
    d.total = TP::totalOf(d.categoryTotals);

    if (store.state() && store.state()->excludedCategories) {
        d.excludedExpense = store.state()->excludedCategories->expense;
        d.excludedIncome = store.state()->excludedCategories->income;
    }
    d.notCounted = TP::notCounted(d.periodEntries,
                                  state.type == model::SpendingType::income ? d.excludedIncome : d.excludedExpense);

    // Today's figure from this month's counted slice: the same entries as the whole counted list
    // dated today, without walking every period.
    d.todayTotal = TP::dayTotal(store.spendingSlice(QStringList{todayMonth}, std::nullopt, state.type, true), state.type,
                                d.today);
    d.average = TP::averagePerEntry(d.total, d.countedEntries.size());
    std::optional<double> previous;
    if (const auto key = TP::previousPeriodKey(d.periodKeys, d.periodKey))
        previous = TP::amountSum(store.spendingSlice(TP::monthKeys(periodType, *key), std::nullopt, state.type, true));
    d.change = TP::periodChange(state.type, d.total, previous);

    // The bars read the six months' counted slice, both types: the counted entries of every
    // period narrowed to the months they can show.
    d.barsEnd = TP::barsEndMonth(d.periodMonths, todayMonth);
    d.bars = TP::incomeExpenseBars(store.spendingSlice(TP::barMonths(d.barsEnd), std::nullopt, std::nullopt, true),
                                   d.barsEnd);
    d.currencies = TP::currencySums(d.countedEntries, state.type, currency::displayCurrencyCode().toUpper());
    d.heatmapEnd = TP::heatmapWindowEnd(state.heatmapEnd, d.periodMonths, d.periodKey, todayMonth);
    return d;
}

}  // namespace pennrook::features::transactions
