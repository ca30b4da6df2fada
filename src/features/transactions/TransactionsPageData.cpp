#include "features/transactions/TransactionsPageData.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "interface/DocumentView.h"
#include "model/document/AppData.h"
#include "model/document/KeptResultsOwner.h"
#include "model/spending/KeptSpending.h"

namespace pennrook::features::transactions {

namespace TP = model::transactions;

PageData pageData(app::DocumentView& store, const PageState& state)
{
    PageData d;
    d.today = model::calendar::dayKey(store.dayClock().today());
    const QString todayMonth = d.today.left(7);
    const auto periodType = state.periodType;
    model::KeptResultsOwner& kept = store.kept();
    model::spending::KeptSpending& spending = kept.of<model::spending::KeptSpending>();
    const auto& document = store.state();
    const auto rates = currency::FxContext::shared().snapshot();
    const auto slice = [&](std::optional<QList<QString>> months, std::optional<model::SpendingType> type, bool counted) {
        return spending.slice(document, rates, {std::move(months), std::nullopt, type, counted});
    };

    // The periods with an entry come from the kept months of the merged list: a page made afresh
    // never reads the whole list for them.
    d.periodKeys = TP::listedPeriodKeys(TP::monthPeriodKeys(periodType, spending.months(document, rates)), periodType,
                                        d.today, state.selectedPeriod);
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
    sources.periodAll = {slice(d.periodMonths, std::nullopt, false)};
    sources.counted = {slice(d.periodMonths, state.type, true)};
    // Today's figure from this month's counted slice: the same entries as the whole counted list
    // dated today, without walking every period.
    sources.todayCounted = {slice(QStringList{todayMonth}, state.type, true)};
    if (const auto key = TP::previousPeriodKey(d.periodKeys, d.periodKey))
        sources.previousCounted = {{slice(TP::monthKeys(periodType, *key), state.type, true)}};
    // The bars read the six months' counted slice, both types: the counted entries of every
    // period narrowed to the months they can show.
    d.barsEnd = TP::barsEndMonth(d.periodMonths, todayMonth);
    sources.barsCounted = {slice(TP::barMonths(d.barsEnd), std::nullopt, true)};
    sources.barsEnd = d.barsEnd;
    d.heatmapEnd = TP::heatmapWindowEnd(state.heatmapEnd, d.periodMonths, d.periodKey, todayMonth);

    d.figures = kept.of<TP::KeptPageFigures>().figures(std::move(sources));
    return d;
}

}  // namespace pennrook::features::transactions
