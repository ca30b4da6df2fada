// The statistics page's figures on a heavy year: 40,000 card charges and 5,000 entries, all within
// 2025. Each paint asks for the counted entries of the period and of the one before (served by the
// data store's slice cache, or cut afresh from its month index) and builds the figures from them.
//
// Goal: a year's figures under 8 ms (the counter goal_ms beside each figure).

#include "support/DocumentGenerator.h"

#include "model/calendar/Clock.h"
#include "model/statistics/StatsFigures.h"
#include "currency/FxContext.h"
#include "model/spending/KeptSpending.h"
#include "model/spending/SpendingMonthIndex.h"
#include "model/document/AppData.h"

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

const QDate kStatsBenchToday(2025, 12, 31);

const std::optional<AppData>& statsDocument()
{
    static const std::optional<AppData> doc = [] {
        bench::DocumentShape shape;
        shape.lastDay = kStatsBenchToday;
        shape.historyDays = 365;
        return std::optional(bench::generateDocument(shape));
    }();
    return doc;
}

statistics::StatsContext statsBenchContext()
{
    return {kStatsBenchToday, {7, 1}, locale::AppLanguage::en, {}};
}

spending::SpendingSlice countedMonths(const QList<QString>& months)
{
    return {months, std::nullopt, std::nullopt, true};
}

// What a repaint pays: both slices come from the store's cache.
void FiguresWarm(benchmark::State& state, statistics::StatsPeriodKind kind)
{
    const std::optional<AppData>& doc = statsDocument();
    const statistics::StatsContext context = statsBenchContext();
    spending::KeptSpending kept;
    const auto rates = currency::FxContext::shared().snapshot();
    qsizetype rows = 0;
    for (auto _ : state) {
        const statistics::StatsPeriod period = statistics::StatsPeriod::make(kind, 0, context.today);
        const auto entries = kept.slice(doc, rates, countedMonths(period.monthKeys));
        const auto previous = kept.slice(doc, rates, countedMonths(period.previousMonthKeys));
        const statistics::StatsFigures figures = statistics::StatsFigures::build(period, entries, previous, doc->creditLines, context);
        benchmark::DoNotOptimize(figures);
        rows = entries.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["goal_ms"] = 8;
}
BENCHMARK_CAPTURE(FiguresWarm, Year, statistics::StatsPeriodKind::year)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresWarm, Quarter, statistics::StatsPeriodKind::quarter)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FiguresWarm, Month, statistics::StatsPeriodKind::month)->Unit(benchmark::kMillisecond);

// The first paint after a period switch: the slices are cut from the counted list through its month
// index (both already built), then the figures.
void YearFiguresFreshSlices(benchmark::State& state)
{
    const std::optional<AppData>& doc = statsDocument();
    const statistics::StatsContext context = statsBenchContext();
    spending::KeptSpending kept;
    const QList<spending::SpendingDisplayEntry> counted = kept.counted(doc, currency::FxContext::shared().snapshot());
    const spending::SpendingMonthIndex index(counted);
    const auto cut = [&](const QList<QString>& months) {
        QList<spending::SpendingDisplayEntry> out;
        const auto runs = index.runs(months);
        out.reserve(spending::SpendingMonthIndex::rowCount(runs));
        for (const auto& [first, end] : runs)
            for (qsizetype i = first; i < end; ++i) out.append(counted[i]);
        return out;
    };
    qsizetype rows = 0;
    for (auto _ : state) {
        const statistics::StatsPeriod period = statistics::StatsPeriod::make(statistics::StatsPeriodKind::year, 0, context.today);
        const auto entries = cut(period.monthKeys);
        const auto previous = cut(period.previousMonthKeys);
        const statistics::StatsFigures figures = statistics::StatsFigures::build(period, entries, previous, doc->creditLines, context);
        benchmark::DoNotOptimize(figures);
        rows = entries.size();
    }
    state.counters["rows"] = double(rows);
    state.counters["goal_ms"] = 8;
}
BENCHMARK(YearFiguresFreshSlices)->Unit(benchmark::kMillisecond);

}  // namespace

