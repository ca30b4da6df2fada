// The computations the pages, reminders and widgets run on the whole document, timed on the
// generated heavy household document (20 cards, 40,000 transactions, five years of daily history).

#include "support/DocumentGenerator.h"

#include "currency/FxContext.h"
#include "model/bills/BillBrand.h"
#include "model/calendar/Clock.h"
#include "model/document/CreditLineFigures.h"
#include "model/document/AppData.h"
#include "model/calendar/DueDates.h"
#include "model/bills/BillDueDates.h"
#include "model/assets/NetWorth.h"

#include <benchmark/benchmark.h>

using namespace pennrook;
using namespace pennrook::model;

namespace {

// Generated on the first call and then shared as a constant, so every benchmark here measures the
// same document and none can alter it for the next.
const AppData& computationsDocument()
{
    static const AppData doc = bench::generateDocument();
    return doc;
}

pennrook::currency::FxRates computationsRates()
{
    pennrook::currency::FxRates r;
    r.todayDate = QStringLiteral("2025-03-31");
    r.today = {{QStringLiteral("USD"), 16'250}, {QStringLiteral("SGD"), 12'100}};
    QHash<QString, QHash<QString, double>> history;
    // Both ends are included, which gives 1,917 days. The rate climbs by 5 a day and drops back
    // each January: 14,005 on 1 January, 15,825 on 31 December of a common year. Only the dollar
    // gets a history; the other currency has today's rate alone.
    for (QDate d(2020, 1, 1); d <= QDate(2025, 3, 31); d = d.addDays(1))
        history[QStringLiteral("USD")].insert(calendar::dayKey(d), 14'000 + d.dayOfYear() * 5);
    r.makeDays(history);
    return r;
}

// Holds the one set of rates the benchmarks share, since computationsRates builds the whole
// history anew on each call.
const pennrook::currency::FxRates& computationsFxRates()
{
    static const pennrook::currency::FxRates r = computationsRates();
    return r;
}

// A fixed day keeps the figures independent of the date of the run. It must stay the same day as
// the rates' todayDate and the day given to the recordings below.
const QDate today(2025, 3, 31);

// Bill names as people type them: brands in many spellings, and plenty of bills that are no brand.
QStringList billNames()
{
    const QStringList base{
        "Netflix Premium", "Spotify Family", "YouTube Premium", "Disney+ Hotstar", "iCloud+ 200GB", "ChatGPT Plus",
        "Google One", "Microsoft 365 Family", "IndiHome", "Telkomsel Halo", "XL Prioritas", "PLN Token", "PDAM",
        "BPJS Kesehatan", "Prudential", "Apple One", "AT&T Internet", "Amazon Prime Video", "Canva Pro", "Adobe CC",
        "Rent", "School fee", "Kost", "Arisan", "Gym membership", "Nanny", "Car loan", "Internet kantor",
        "Iuran RT", "Asuransi mobil", "Laundry", "Zakat", "Parking pass", "Water filter", "Piano lessons"};
    QStringList names;
    // The first round keeps the 35 names as they are and the next three add a number, as in
    // "Rent", "Rent #1", "Rent #2" and "Rent #3". That makes 140 different texts.
    for (int i = 0; i < 4; ++i)
        for (const QString& n : base) names << (i == 0 ? n : n + QStringLiteral(" #%1").arg(i));
    return names;
}

void BM_CardFiguresAllLines(benchmark::State& state)
{
    const AppData& d = computationsDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(CreditLineFigures::build(d.creditLines, d.sharedLimitGroups, d.installments, today, computationsFxRates()));
    state.counters["lines"] = double(d.creditLines.size());
}
BENCHMARK(BM_CardFiguresAllLines)->Unit(benchmark::kMillisecond);

void BM_NetWorth(benchmark::State& state)
{
    const AppData& d = computationsDocument();
    for (auto _ : state) benchmark::DoNotOptimize(assets::netWorth(d, computationsFxRates()));
}
BENCHMARK(BM_NetWorth)->Unit(benchmark::kMillisecond);

// The first recording after years of uncompacted daily history thins it (once per account).
void BM_DailyRecordingFirstCompaction(benchmark::State& state)
{
    const AppData& d = computationsDocument();
    // The result is dropped and the document is constant, so every iteration meets the full
    // uncompacted history again. Feeding the result back would leave only the first iteration with
    // thinning to do.
    for (auto _ : state) benchmark::DoNotOptimize(assets::recordingNetWorthSnapshot(d, QStringLiteral("2025-03-31"), 77, computationsFxRates()));
    state.counters["historyBefore"] = double(d.netWorthHistory.size() + d.assetCategoryHistory.size());
}
BENCHMARK(BM_DailyRecordingFirstCompaction)->Unit(benchmark::kMillisecond);

// What the data store pays on every committed change once the histories are compact.
void BM_DailyRecording(benchmark::State& state)
{
    // The thinning happens here, before the clock runs. Each iteration then records the same day
    // onto this same compact document, so the history does not grow during the run.
    const AppData compact = assets::recordingNetWorthSnapshot(computationsDocument(), QStringLiteral("2025-03-31"), 77, computationsFxRates());
    for (auto _ : state) benchmark::DoNotOptimize(assets::recordingNetWorthSnapshot(compact, QStringLiteral("2025-03-31"), 77, computationsFxRates()));
    // Counts the two histories together, as "historyBefore" does, so the two counters show how
    // much the thinning removed.
    state.counters["historyAfter"] = double(compact.netWorthHistory.size() + compact.assetCategoryHistory.size());
}
BENCHMARK(BM_DailyRecording)->Unit(benchmark::kMillisecond);

void BM_BillDueDates(benchmark::State& state)
{
    const AppData& d = computationsDocument();
    // The clock stands still at the fixed day, so the days left come out the same in every
    // iteration.
    const calendar::Clock clock = calendar::Clock::atDay(today, QTimeZone("Asia/Jakarta"));
    for (auto _ : state)
        for (const Bill& b : d.bills) benchmark::DoNotOptimize(bills::daysUntilDue(b, clock));
    // One iteration goes through all the bills, so the time shown is for the whole pass; the item
    // rate is what tells the cost of a single bill.
    state.SetItemsProcessed(state.iterations() * d.bills.size());
}
BENCHMARK(BM_BillDueDates);

void BM_BrandMatchCold(benchmark::State& state)
{
    const QStringList names = billNames();
    bills::BillBrand::all();  // the catalogue itself is built once per run, not per name
    // Each name is matched from scratch on every pass, with no memo in between, which is the cost
    // the memoised benchmark is compared with.
    for (auto _ : state)
        for (const QString& n : names) benchmark::DoNotOptimize(bills::BillBrand::match(n));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_BrandMatchCold);

void BM_BrandMatchMemoised(benchmark::State& state)
{
    const QStringList names = billNames();
    bills::BillBrandMemo memo;
    // This pass fills the memo before the loop, so the timed passes ask only for names it has
    // already been given.
    for (const QString& n : names) memo.forName(n);
    for (auto _ : state)
        for (const QString& n : names) benchmark::DoNotOptimize(memo.forName(n));
    // The names and the count are those of the cold benchmark, so the two item rates can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_BrandMatchMemoised);

}  // namespace
