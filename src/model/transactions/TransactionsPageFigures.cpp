/*
 * Works out the transactions page's figures in one pass over slices that are already chosen, and
 * keeps the result for as long as its sources stay equal. The order inside matters: the narrowed
 * entries and the excluded lists come before the not-counted notice, and the category totals
 * before the total that the average and the change are built on.
 */
#include "model/transactions/TransactionsPageFigures.h"

namespace pennrook::model::transactions {

PageFigures pageFigures(const PageFigureSources& sources)
{
    const PageState& state = sources.state;
    PageFigures f;
    f.periodAll = sources.periodAll.list;
    // Only this list and the notice made from it follow the selected day; the total, average and
    // currencies come from the counted entries.
    f.periodEntries = includedEntries(f.periodAll, state.type, state.selectedDay);
    f.countedEntries = sources.counted.list;
    f.categoryTotals = spending::categoryTotals(f.countedEntries, state.type);
    f.total = totalOf(f.categoryTotals);
    f.excludedExpense = sources.excludedExpense;
    f.excludedIncome = sources.excludedIncome;
    f.notCounted = notCounted(f.periodEntries, state.type == SpendingType::income ? f.excludedIncome : f.excludedExpense);
    f.todayTotal = dayTotal(sources.todayCounted.list, state.type, sources.today);
    f.average = averagePerEntry(f.total, f.countedEntries.size());
    std::optional<double> previous;
    // Without an earlier slice `previous` stays empty, which `periodChange` shows as no
    // comparison.
    if (sources.previousCounted) previous = amountSum(sources.previousCounted->list);
    f.change = periodChange(state.type, f.total, previous);
    f.bars = incomeExpenseBars(sources.barsCounted.list, sources.barsEnd);
    f.currencies = currencySums(f.countedEntries, state.type, sources.display);
    return f;
}

const PageFigures& KeptPageFigures::figures(PageFigureSources sources)
{
    return m_kept.get(std::move(sources), pageFigures);
}

}  // namespace pennrook::model::transactions
