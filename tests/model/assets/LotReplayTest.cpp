/*
 * Replays lists of purchase and sale lots and checks what is left: units, cost, average price and
 * realised gain. The first test feeds lotTotals a table of small histories, each chosen for one
 * rule of order, fee, rate or rounding. The second goes through holdingSummary, which sets the
 * cost of an asset's lots against its stored value.
 */
#include "model/assets/LotReplay.h"

#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace lotReplayTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

AssetLot lot(const char* date, AssetLotKind type, double units, double price, std::optional<double> fee = std::nullopt,
             std::optional<double> fxRate = std::nullopt)
{
    AssetLot l;
    // A purchase and a sale of one day get different ids; two lots of the same day and kind would
    // share one.
    l.id = QString::fromLatin1(date) + QChar(type == AssetLotKind::buy ? u'b' : u's');
    l.date = QLatin1String(date);
    l.type = type;
    l.units = units;
    l.price = price;
    l.fee = fee;
    l.fxRate = fxRate;
    return l;
}

constexpr auto kBuy = AssetLotKind::buy;
constexpr auto kSell = AssetLotKind::sell;

}  // namespace

TEST(LotReplay, AverageCostInDateOrder)
{
    struct Case {
        const char* name;
        QList<AssetLot> lots;
        double fallback;
        // In order: units left, their cost, the average price per unit in the lot's currency, the
        // realised gain. In the first case 10 units cost 10,500 with the fee, 1,050 each; selling
        // 4 brings 4,800 - 300 - 4,200 = 300 and leaves 6,300.
        LotTotals expected;
    };
    const Case cases[] = {
        {"buy then partial sell realises against the average with fees",
         {lot("2025-01-01", kBuy, 10, 1000, 500), lot("2025-02-01", kSell, 4, 1200, 300)},
         1,
         {6, 6300, 1050, 300}},
        {"a sale beyond what is held sells what is held and pays its whole fee",
         {lot("2025-01-01", kBuy, 10, 1000), lot("2025-02-01", kSell, 15, 1200, 300)},
         1,
         {0, 0, std::nullopt, 1700}},
        {"a sale dated before every buy is skipped though entered after it",
         {lot("2025-02-01", kBuy, 10, 1000), lot("2025-01-01", kSell, 4, 1200, 300)},
         1,
         {10, 10000, 1000, 0}},
        {"a sale stored before a buy of the same day finds nothing to sell",
         {lot("2025-01-01", kSell, 4, 1200, 300), lot("2025-01-01", kBuy, 10, 1000)},
         1,
         {10, 10000, 1000, 0}},
        {"a foreign lot costs at its own rate and averages the fee in its currency",
         {lot("2025-01-01", kBuy, 2, 150, 10000, 16000)},
         15000,
         {2, 4810000, 150.3125, 0}},
        {"a lot without a positive rate of its own takes the fallback",
         {lot("2025-01-01", kBuy, 2, 150, std::nullopt, 0)},
         16000,
         {2, 4800000, 150, 0}},
        {"cost rounds to whole rupiah halves away from zero", {lot("2025-01-01", kBuy, 1, 2.5)}, 1, {1, 3, 2.5, 0}},
        {"no lots", {}, 1, {0, 0, std::nullopt, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lotTotals(c.lots, QStringLiteral("IDR"), c.fallback), c.expected);
    }
    EXPECT_EQ(lotTotals(std::nullopt, QStringLiteral("IDR"), 1), LotTotals{});
    // Another cost currency keeps hundredths.
    EXPECT_EQ(lotTotals(QList<AssetLot>{lot("2025-01-01", kBuy, 1, 2.345)}, QStringLiteral("usd"), 1).cost, 2.35);
    // Rupiah drops the fraction that the currency above would keep: 1,000,000.4 becomes 1,000,000.
    EXPECT_EQ(lotTotals(QList<AssetLot>{lot("2025-01-01", kBuy, 1, 1000000.4)}, QStringLiteral("IDR"), 1).cost, 1000000);
}

TEST(LotReplay, HoldingSummaryAgainstValue)
{
    Asset a = testdocs::asset(QStringLiteral("a"), QStringLiteral("stocks"), 1'250'000);
    a.lots = QList<AssetLot>{lot("2025-01-01", kBuy, 10, 100'000)};
    HoldingSummary s = holdingSummary(a);
    EXPECT_EQ(s.cost, 1'000'000);
    EXPECT_EQ(s.unrealized, 250'000);
    // A fraction of the cost, not a percentage: 250,000 / 1,000,000.
    EXPECT_EQ(s.unrealizedPct, 0.25);
    EXPECT_EQ(s.units, 10);
    EXPECT_EQ(s.value, 1'250'000);

    // A stored rate is the fallback of lots without their own.
    a.fxRate = 2;
    EXPECT_EQ(holdingSummary(a).cost, 2'000'000);

    a.lots = QList<AssetLot>{};
    s = holdingSummary(a);
    // Without lots there is no cost to compare with, so the value of 1,250,000 must not show up as
    // a gain, and there is no percentage.
    EXPECT_EQ(s.unrealized, 0);
    EXPECT_FALSE(s.unrealizedPct);
}

}  // namespace lotReplayTest
