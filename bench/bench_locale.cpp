#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "locale/StringTable.h"

#include <benchmark/benchmark.h>

using namespace pennrook::locale;

// Nearly every view looks texts up many times per redraw: a warm lookup must stay far below a
// microsecond.
static void BM_LocalizeWarm(benchmark::State& state)
{
    localize(u"common.retry", {}, AppLanguage::id);  // warm the language
    for (auto _ : state)
        for (int i = 0; i < 1'000'000; ++i) benchmark::DoNotOptimize(localize(u"common.retry", {}, AppLanguage::id));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_LocalizeWarm)->Unit(benchmark::kMillisecond);

// A key the language lacks, found in English.
static void BM_LocalizeWarmFallback(benchmark::State& state)
{
    localize(u"loans.paymentSchedule", {}, AppLanguage::de);
    for (auto _ : state)
        for (int i = 0; i < 1'000'000; ++i)
            benchmark::DoNotOptimize(localize(u"loans.paymentSchedule", {}, AppLanguage::de));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_LocalizeWarmFallback)->Unit(benchmark::kMillisecond);

static void BM_LocalizeWarmWithArguments(benchmark::State& state)
{
    const QString days = QStringLiteral("12");
    localize(u"bills.daysLeft", {{u"days", days}}, AppLanguage::en);
    for (auto _ : state)
        for (int i = 0; i < 1'000'000; ++i)
            benchmark::DoNotOptimize(localize(u"bills.daysLeft", {{u"days", days}}, AppLanguage::en));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_LocalizeWarmWithArguments)->Unit(benchmark::kMillisecond);

// The first lookup in a language reads and decodes its resources (Japanese: main table and
// overlay from the compiled-in resources).
static void BM_LocalizeColdResourceLanguage(benchmark::State& state)
{
    for (auto _ : state) {
        StringTables tables(QStringLiteral(":"));
        benchmark::DoNotOptimize(localizeIn(tables, u"common.retry", {}, AppLanguage::ja));
    }
}
BENCHMARK(BM_LocalizeColdResourceLanguage)->Unit(benchmark::kMicrosecond);

// The first lookup in English: the built-in table (built once per process) plus the overlay.
static void BM_LocalizeColdBuiltInLanguage(benchmark::State& state)
{
    for (auto _ : state) {
        StringTables tables(QStringLiteral(":"));
        benchmark::DoNotOptimize(localizeIn(tables, u"common.retry", {}, AppLanguage::en));
    }
}
BENCHMARK(BM_LocalizeColdBuiltInLanguage)->Unit(benchmark::kMicrosecond);

// Short dates of the locale languages go through a cached ICU formatter.
static void BM_FormatDateLocale(benchmark::State& state)
{
    int day = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatDate(3, day, 2025, AppLanguage::de));
        day = day % 28 + 1;
    }
}
BENCHMARK(BM_FormatDateLocale);
