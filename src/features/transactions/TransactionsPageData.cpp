#include "features/transactions/TransactionsPageData.h"

#include "currency/MoneyText.h"
#include "interface/DocumentView.h"

namespace pennrook::features::transactions {

namespace TP = model::transactions;

namespace {

using Rows = QList<model::spending::SpendingDisplayEntry>;

// The same list, not merely an equal one: a shared list compares by its storage.
bool sameRows(const Rows& a, const Rows& b) { return a.size() == b.size() && a.constData() == b.constData(); }

// What the page's figures are worked out from.
struct FigureSources {
    PageState state;
    QString today;
    QString display;
    QStringList excludedExpense;
    QStringList excludedIncome;
    Rows periodAll;
    Rows counted;
    Rows todayCounted;
    std::optional<Rows> previousCounted;
    Rows barsCounted;

    bool sameAs(const FigureSources& o) const
    {
        return state == o.state && today == o.today && display == o.display && excludedExpense == o.excludedExpense &&
               excludedIncome == o.excludedIncome && sameRows(periodAll, o.periodAll) && sameRows(counted, o.counted) &&
               sameRows(todayCounted, o.todayCounted) && previousCounted.has_value() == o.previousCounted.has_value() &&
               (!previousCounted || sameRows(*previousCounted, *o.previousCounted)) &&
               sameRows(barsCounted, o.barsCounted);
    }
};

struct KeptFigures {
    FigureSources sources;
    PageData data;
};

std::optional<KeptFigures>& keptFigures()
{
    static std::optional<KeptFigures> kept;
    return kept;
}

int figureBuilds = 0;

}  // namespace

int pageFigureBuilds() { return figureBuilds; }

bool holdsPageFigures() { return keptFigures().has_value(); }

void forgetPageFigures() { keptFigures().reset(); }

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

    FigureSources sources;
    sources.state = state;
    sources.today = d.today;
    sources.display = currency::displayCurrencyCode().toUpper();
    if (store.state() && store.state()->excludedCategories) {
        sources.excludedExpense = store.state()->excludedCategories->expense;
        sources.excludedIncome = store.state()->excludedCategories->income;
    }
    sources.periodAll = store.spendingSlice(d.periodMonths, std::nullopt, std::nullopt, false);
    sources.counted = store.spendingSlice(d.periodMonths, std::nullopt, state.type, true);
    // Today's figure from this month's counted slice: the same entries as the whole counted list
    // dated today, without walking every period.
    sources.todayCounted = store.spendingSlice(QStringList{todayMonth}, std::nullopt, state.type, true);
    if (const auto key = TP::previousPeriodKey(d.periodKeys, d.periodKey))
        sources.previousCounted = store.spendingSlice(TP::monthKeys(periodType, *key), std::nullopt, state.type, true);
    // The bars read the six months' counted slice, both types: the counted entries of every
    // period narrowed to the months they can show.
    d.barsEnd = TP::barsEndMonth(d.periodMonths, todayMonth);
    sources.barsCounted = store.spendingSlice(TP::barMonths(d.barsEnd), std::nullopt, std::nullopt, true);
    d.heatmapEnd = TP::heatmapWindowEnd(state.heatmapEnd, d.periodMonths, d.periodKey, todayMonth);

    std::optional<KeptFigures>& kept = keptFigures();
    if (kept && kept->sources.sameAs(sources)) {
        const PageData& k = kept->data;
        d.periodAll = k.periodAll;
        d.periodEntries = k.periodEntries;
        d.countedEntries = k.countedEntries;
        d.categoryTotals = k.categoryTotals;
        d.total = k.total;
        d.excludedExpense = k.excludedExpense;
        d.excludedIncome = k.excludedIncome;
        d.notCounted = k.notCounted;
        d.todayTotal = k.todayTotal;
        d.average = k.average;
        d.change = k.change;
        d.bars = k.bars;
        d.currencies = k.currencies;
        return d;
    }

    d.periodAll = sources.periodAll;
    d.periodEntries = TP::includedEntries(d.periodAll, state.type, state.selectedDay);
    d.countedEntries = sources.counted;
    d.categoryTotals = model::spending::categoryTotals(d.countedEntries, state.type);
    d.total = TP::totalOf(d.categoryTotals);
    d.excludedExpense = sources.excludedExpense;
    d.excludedIncome = sources.excludedIncome;
    d.notCounted = TP::notCounted(d.periodEntries,
                                  state.type == model::SpendingType::income ? d.excludedIncome : d.excludedExpense);
    d.todayTotal = TP::dayTotal(sources.todayCounted, state.type, d.today);
    d.average = TP::averagePerEntry(d.total, d.countedEntries.size());
    std::optional<double> previous;
    if (sources.previousCounted) previous = TP::amountSum(*sources.previousCounted);
    d.change = TP::periodChange(state.type, d.total, previous);
    d.bars = TP::incomeExpenseBars(sources.barsCounted, d.barsEnd);
    d.currencies = TP::currencySums(d.countedEntries, state.type, sources.display);
    ++figureBuilds;
    kept = KeptFigures{std::move(sources), d};
    return d;
}

}  // namespace pennrook::features::transactions
