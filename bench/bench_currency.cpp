#include "currency/FxRates.h"
#include "model/document/AppData.h"
#include "model/currency/CurrencyHoldings.h"

#include <QtCore/QDate>

#include <benchmark/benchmark.h>

#include <random>

using namespace pennrook;

namespace {

const QDate kCurrencyToday(2025, 3, 31);

// Rates with `days` days of history for each of 30 currencies, as a year and more of daily fetches
// leaves them.
pennrook::currency::FxRates ratesWithHistory(int days)
{
    pennrook::currency::FxRates r;
    r.todayDate = kCurrencyToday.toString(Qt::ISODate);
    QHash<QString, QHash<QString, double>> history;
    const char* codes[] = {"USD", "EUR", "SGD", "JPY", "AUD", "GBP", "CNY", "HKD", "MYR", "THB", "KRW", "CHF", "CAD", "NZD", "INR",
                           "PHP", "VND", "TWD", "SAR", "AED", "SEK", "NOK", "DKK", "PLN", "CZK", "HUF", "TRY", "ZAR", "BRL", "MXN"};
    for (const char* c : codes) {
        const QString code = QString::fromLatin1(c);
        r.today.insert(code, 16000);
        for (int d = 0; d < days; ++d) history[code].insert(kCurrencyToday.addDays(-d).toString(Qt::ISODate), 15000 + d);
    }
    r.makeDays(history);
    return r;
}

}  // namespace

// The rate of a past day: one binary search over the currency's history.
static void BM_FxRatesRatePastDay(benchmark::State& state)
{
    const int days = int(state.range(0));
    const pennrook::currency::FxRates rates = ratesWithHistory(days);
    std::mt19937 random(7);
    QStringList keys;
    for (int i = 0; i < 1024; ++i)
        keys.append(kCurrencyToday.addDays(-1 - int(random() % quint32(days))).toString(Qt::ISODate));
    const QString usd = QStringLiteral("USD");
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rates.rate(usd, keys[i]));
        i = (i + 1) & 1023;
    }
    state.SetComplexityN(days);
}
BENCHMARK(BM_FxRatesRatePastDay)->RangeMultiplier(4)->Range(25, 6400)->Complexity(benchmark::oLogN);
BENCHMARK(BM_FxRatesRatePastDay)->Arg(400)->Name("BM_FxRatesRatePastDay400");

namespace {

// 50 wallets of 2,000 transactions, in the main currency and four others; half of the foreign
// transactions carry their amount in the wallet's currency, the others convert at their day's rate.
std::optional<model::AppData> fiftyWallets()
{
    const QStringList currencies{QString(), QStringLiteral("USD"), QStringLiteral("SGD"), QStringLiteral("JPY"), QStringLiteral("EUR")};
    QList<model::CreditLine> lines;
    std::mt19937 random(11);
    for (int w = 0; w < 50; ++w) {
        model::CreditLine l;
        l.id = QStringLiteral("wallet-%1").arg(w);
        l.type = model::CreditLineType::debitCard;
        l.bankName = QStringLiteral("Bank %1").arg(w);
        l.totalLimit = 50'000'000;
        l.createdAt = QStringLiteral("2023-01-01");
        const QString code = currencies[w % currencies.size()];
        if (!code.isEmpty()) {
            l.currency = code;
            l.currencyLimit = 3000;
        }
        for (int t = 0; t < 2000; ++t) {
            model::Transaction tx;
            tx.id = l.id + QStringLiteral("-%1").arg(t);
            tx.date = kCurrencyToday.addDays(-int(random() % 700)).toString(Qt::ISODate);
            tx.amount = double(random() % 500'000);
            if (!code.isEmpty() && t % 2 == 0) tx.currencyAmount = tx.amount / 16000;
            l.transactions.append(tx);
        }
        lines.append(l);
    }
    return model::AppData::empty().withCreditLines(lines);
}

}  // namespace

// What one drawing of the currency holdings sheet computes: the totals per currency with their
// shares, the main card's items, each card's rate line and the rate change row.
static void BM_HoldingsFigures(benchmark::State& state)
{
    const pennrook::currency::FxRates rates = ratesWithHistory(400);
    const std::optional<model::AppData> document = fiftyWallets();
    const QString main = QStringLiteral("IDR");
    for (auto _ : state) {
        const auto totals = model::currency::holdingTotals(document, rates, main);
        benchmark::DoNotOptimize(model::currency::grandTotal(totals));
        benchmark::DoNotOptimize(model::currency::mainCardItems(document, rates, main, main));
        for (const auto& t : totals) benchmark::DoNotOptimize(model::currency::cardRateText(t.currency, rates));
        benchmark::DoNotOptimize(model::currency::rateChange(totals, rates, QStringLiteral("2025-03-01"),
                                                               [](double v) { return QString::number(v); }));
    }
    state.SetItemsProcessed(state.iterations() * 50 * 2000);
}
BENCHMARK(BM_HoldingsFigures)->Unit(benchmark::kMillisecond);

// The currency detail sheet of one foreign currency over the same wallets.
static void BM_CurrencyDetailFigures(benchmark::State& state)
{
    const pennrook::currency::FxRates rates = ratesWithHistory(400);
    const std::optional<model::AppData> document = fiftyWallets();
    for (auto _ : state)
        benchmark::DoNotOptimize(model::currency::currencyDetail(document, rates, QStringLiteral("USD"), QStringLiteral("IDR")));
}
BENCHMARK(BM_CurrencyDetailFigures)->Unit(benchmark::kMillisecond);
