// What the asset pages compute on every redraw: the price review list over 2,000 holdings of every
// instrument kind with a quote cache that prices them all (a tenth dismissed), and the replay of a
// holding with 10,000 purchase and sale lots spread over the same days.

#include "model/assets/LotReplay.h"
#include "model/assets/PriceUpdates.h"

#include <benchmark/benchmark.h>

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// Both benchmarks derive fixed input from a loop counter before timing starts, so the timed part
// is one model call plus the release of its result. makeAssetsBenchBook fills the book for the
// price review, while the lot benchmark builds its own list and shares nothing with it. The order
// of these kinds matters: the book picks one by i % 8, and its fund branch relies on fund sitting
// at index 4.
const InstrumentKind kAssetsBenchKinds[] = {InstrumentKind::stockId, InstrumentKind::stockUs, InstrumentKind::crypto,
                                            InstrumentKind::gold,    InstrumentKind::fund,    InstrumentKind::fx,
                                            InstrumentKind::bond,    InstrumentKind::deposit};

struct AssetsBenchBook {
    QList<Asset> assets;
    QuoteMap quotes;
    // Keyed by asset id, whereas quotes is keyed by instrument symbol.
    QMap<QString, QString> ignored;
};

Quote assetsBenchQuote(const QString& symbol, InstrumentKind kind, double price, const QString& currency)
{
    Quote q;
    q.symbol = symbol;
    q.kind = kind;
    q.source = QStringLiteral("bench");
    q.price = price;
    q.currency = currency;
    q.status = QStringLiteral("ok");
    q.asOf = QStringLiteral("2025-03-10");
    return q;
}

AssetsBenchBook makeAssetsBenchBook(int count)
{
    AssetsBenchBook book;
    const QStringList codes{"USD", "EUR", "SGD", "JPY", "AUD"};
    for (int c = 0; c < codes.size(); ++c)
        book.quotes.insert(QStringLiteral("fx:") + codes[c], assetsBenchQuote(QStringLiteral("fx:") + codes[c], InstrumentKind::fx, 100.0 + 4000 * c, QStringLiteral("IDR")));
    for (int i = 0; i < count; ++i) {
        const InstrumentKind kind = kAssetsBenchKinds[i % 8];
        Asset a;
        a.id = QStringLiteral("asset-%1").arg(i);
        a.name = QStringLiteral("Holding %1").arg(i);
        a.category = QStringLiteral("stocks");
        a.value = 1000.0 * i;
        a.updatedAt = QStringLiteral("2025-03-01T00:00:00Z");
        a.pricing = AssetPricingMode::automatic;
        a.units = 10 + i % 50;
        AssetInstrument inst;
        inst.kind = kind;
        inst.name = a.name;
        if (kind == InstrumentKind::fx) {
            inst.symbol = QStringLiteral("fx:") + codes[i % codes.size()].toLower();
        } else if (kind == InstrumentKind::bond || kind == InstrumentKind::deposit) {
            inst.symbol = QStringLiteral("formula-%1").arg(i);
            inst.ratePct = 6.25;
            inst.startDate = QStringLiteral("2015-03-15");
            inst.maturityDate = QStringLiteral("2035-03-15");
            inst.couponMonths = 6;
            // Replaces the 10 to 59 units given to every holding above.
            a.units = 100'000'000;
        } else if (kind == InstrumentKind::fund && i % 16 == 4) {
            // Funds fall on i % 8 == 4, so i % 16 == 4 takes every other one: 4 and 20 carry a
            // manual price and get no quote, while 12 goes on to be quoted as SYM12.
            inst.symbol = QStringLiteral("fund:manual:%1").arg(i);
            a.manualPrice = 1520.33;
            a.manualPriceAt = QStringLiteral("2025-03-01");
        } else {
            inst.symbol = QStringLiteral("SYM%1").arg(i);
            // Indonesian stocks, gold and the quoted funds leave the currency empty.
            const QString currency = kind == InstrumentKind::stockUs ? QStringLiteral("USD") : kind == InstrumentKind::crypto ? QStringLiteral("SGD") : QString();
            book.quotes.insert(inst.symbol, assetsBenchQuote(inst.symbol, kind, 50.0 + i, currency));
        }
        a.instrument = inst;
        // Multiples of 10 are even, so the dismissed holdings are only Indonesian stocks, crypto,
        // funds and bonds.
        if (i % 10 == 0) book.ignored.insert(a.id, QStringLiteral("1.0@2025-03-10"));
        book.assets.append(a);
    }
    return book;
}

void BM_PendingUpdates(benchmark::State& state)
{
    const AssetsBenchBook book = makeAssetsBenchBook(int(state.range(0)));
    for (auto _ : state) {
        // The day passed is the one the quotes and the ignored entries carry.
        auto list = pendingUpdates(book.assets, book.quotes, {}, u"2025-03-10", book.ignored);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_PendingUpdates)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_LotTotals(benchmark::State& state)
{
    QList<AssetLot> lots;
    const int count = int(state.range(0));
    // The dates repeat every 84 lots (12 months against 28 days), about 119 lots to a day; lot 1
    // falls on 2024-08-14 and lot 2 on 2024-03-27. Days stop at 28, so each date exists in its
    // month.
    for (int i = 0; i < count; ++i) {
        AssetLot l;
        l.id = QStringLiteral("lot-%1").arg(i);
        // Many lots share a day, out of order as they were entered.
        l.date = QStringLiteral("2024-%1-%2").arg(1 + (i * 7) % 12, 2, 10, QLatin1Char('0')).arg(1 + (i * 13) % 28, 2, 10, QLatin1Char('0'));
        // The month step keeps i % 3, so sales land only in March, June, September and December.
        // In date order each quarter buys about 7,500 units before selling about 5,000, so the
        // holding stays positive.
        l.type = i % 3 == 2 ? AssetLotKind::sell : AssetLotKind::buy;
        l.units = 1 + i % 9;
        l.price = 1000 + i % 250;
        if (i % 4 == 0) l.fee = 2500;
        if (i % 5 == 0) l.fxRate = 16'000;
        lots.append(l);
    }
    const std::optional<QList<AssetLot>> held = lots;
    for (auto _ : state) {
        auto totals = lotTotals(held, QStringLiteral("IDR"), 1.0);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_LotTotals)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
