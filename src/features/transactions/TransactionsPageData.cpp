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

    TP::PageFigureSources sources;
    sources.state = state;
    sources.today = d.today;
    sources.display = currency::displayCurrencyCode().toUpper();
    if (store.state() && store.state()->excludedCategories) {
        sources.excludedExpense = store.state()->excludedCategories->expense;
        sources.excludedIncome = store.state()->excludedCategories->income;
    }
    sources.periodAll = {store.spendingSlice(d.periodMonths, std::nullopt, std::nullopt, false)};
    sources.counted = {store.spendingSlice(d.periodMonths, std::nullopt, state.type, true)};
    // Today's figure from this month's counted slice: the same entries as the whole counted list
    // dated today, without walking every period.
    sources.todayCounted = {store.spendingSlice(QStringList{todayMonth}, std::nullopt, state.type, true)};
    if (const auto key = TP::previousPeriodKey(d.periodKeys, d.periodKey))
        sources.previousCounted = {{store.spendingSlice(TP::monthKeys(periodType, *key), std::nullopt, state.type, true)}};
    // The bars read the six months' counted slice, both types: the counted entries of every
    // period narrowed to the months they can show.
    d.barsEnd = TP::barsEndMonth(d.periodMonths, todayMonth);
    sources.barsCounted = {store.spendingSlice(TP::barMonths(d.barsEnd), std::nullopt, std::nullopt, true)};
    sources.barsEnd = d.barsEnd;
    d.heatmapEnd = TP::heatmapWindowEnd(state.heatmapEnd, d.periodMonths, d.periodKey, todayMonth);

    d.figures = TP::KeptPageFigures::shared().figures(std::move(sources));
    return d;
}

}  // namespace pennrook::features::transactions
