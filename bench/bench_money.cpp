/*
 * Times writing an amount in the display currency or in a named one, finding a day's exchange
 * rate, and reading typed money text. Setup stays ahead of the timed loop, and an iteration makes
 * 100,000 calls, so the reported milliseconds are for the batch. The first benchmark changes the
 * shared display settings and quotes and leaves them changed.
 */
#include "currency/ForeignMoney.h"
#include "currency/FxQuotes.h"
#include "currency/FxRates.h"
#include "currency/MoneyText.h"
#include "locale/AmountDisplayStore.h"

#include <QtCore/QDate>

#include <benchmark/benchmark.h>

#include <random>

using namespace pennrook::currency;

// Money text is produced for every amount on every redraw.
static void BM_FormatMoney100k(benchmark::State& state)
{
    // Through the shared display settings, as the views call it: USD with a quote, symbol and
    // decimals on.
    auto& display = pennrook::locale::AmountDisplayStore::shared();
    display.setCurrencyCode(QStringLiteral("USD"));
    display.setShowCurrencySymbol(true);
    display.setShowDecimals(true);
    FxQuotes::shared().setQuotes({{QStringLiteral("fx:USD"), FxQuote{16250, {}}}});
    double amount = 1234567.89;
    for (auto _ : state)
        for (int i = 0; i < 100'000; ++i) {
            benchmark::DoNotOptimize(formatMoney(amount));
            // The step gives each call a new amount to write. It carries over between iterations:
            // the first batch ends near 102.6 million (1,234,567.89 + 100,000 × 1,013.7).
            amount += 1013.7;
        }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_FormatMoney100k)->Unit(benchmark::kMillisecond);

static void BM_FormatMoneyInCurrency100k(benchmark::State& state)
{
    const QString code = QStringLiteral("SGD");
    double amount = 1234.5;
    for (auto _ : state)
        for (int i = 0; i < 100'000; ++i) {
            benchmark::DoNotOptimize(formatMoneyInCurrency(code, amount));
            amount += 3.7;
        }
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_FormatMoneyInCurrency100k)->Unit(benchmark::kMillisecond);

// A rate per transaction over a long history: a binary search, no copies.
static void BM_FxRatesRate400Days100k(benchmark::State& state)
{
    FxRates rates;
    rates.todayDate = QStringLiteral("2025-12-31");
    QHash<QString, double> usd;
    const QDate last(2025, 12, 30);
    // Rates run backwards from 30 December 2025 at 15,000 to 26 November 2024 at 15,399.
    for (int d = 0; d < 400; ++d) usd.insert(last.addDays(-d).toString(Qt::ISODate), 15000 + d);
    rates.makeDays({{QStringLiteral("USD"), usd}});
    QStringList days;
    std::mt19937 random(7);
    // Offsets run from 0 to 419 but rates stop at 399, so some lookups can fall before the first
    // known day. The fixed seed repeats the same stamps in each run.
    for (int i = 0; i < 1000; ++i) days << last.addDays(-int(random() % 420)).toString(Qt::ISODate) + QStringLiteral("T10:00:00Z");
    const QString code = QStringLiteral("USD");
    for (auto _ : state)
        for (int i = 0; i < 100'000; ++i) benchmark::DoNotOptimize(rates.rate(code, days[i % 1000]));
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_FxRatesRate400Days100k)->Unit(benchmark::kMillisecond);

static void BM_ParseMoneyInput100k(benchmark::State& state)
{
    const MoneyDisplay display{};
    const QString text = QStringLiteral("1,234,567.50");
    for (auto _ : state)
        for (int i = 0; i < 100'000; ++i) benchmark::DoNotOptimize(parseMoneyInput(text, std::nullopt, display));
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_ParseMoneyInput100k)->Unit(benchmark::kMillisecond);
