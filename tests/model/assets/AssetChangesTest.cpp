/*
 * Checks the edits that turn one document of assets into the next: replacing an asset, setting a
 * fund's price, applying a batch of price updates and deleting a lot. The edits return their
 * result and leave the document they were given as it was, so a test can run several of them from
 * the same start. Small builders make the valuations and lots, while the rules for valuing an
 * asset and for taking a lot out of it are passed in as lambdas. One fixed stamp is handed to the
 * edits that record a time, which keeps the expected times independent of the real clock.
 */
#include "model/assets/AssetChanges.h"
#include "model/assets/PriceUpdates.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace assetChangesTest {

using namespace pennrook::model;
using testdocs::line;
using testdocs::tx;

namespace {

// Differs from the lot, price and transaction dates used below, so finding it in lastPriceAt or
// updatedAt shows that the edit wrote it there.
const QString kStamp = QStringLiteral("2025-03-15T08:30:00Z");

// The price is a tenth of the value, which fits a holding of ten units: a value of 15000 has a
// price of 1500. Without priceAt the edits fall back on the stamp they are given.
assets::Valuation valuation(double value, std::optional<QString> priceAt = std::nullopt)
{
    assets::Valuation v;
    v.value = value;
    v.price = value / 10;
    v.currency = QStringLiteral("IDR");
    v.fxRate = 1;
    v.priceAt = std::move(priceAt);
    v.status = assets::Valuation::Status::manual;
    return v;
}

// Ten units at 1000 come to 10000, the amount of the mirror transaction in the deletion test. A
// lot paid from a card names both the line and the transaction. Inside the body, line and tx mean
// these parameters, which hide the testdocs functions of the same names.
AssetLot lot(const char* id, std::optional<QString> line = std::nullopt, std::optional<QString> tx = std::nullopt)
{
    AssetLot l;
    l.id = QLatin1String(id);
    l.date = QStringLiteral("2025-03-01");
    l.units = 10;
    l.price = 1000;
    l.fromLineId = std::move(line);
    l.fromTransactionId = std::move(tx);
    return l;
}

}  // namespace

// Assets are matched by id, and both holders of a repeated id are replaced. An id the document
// lacks is not added; the result then equals the input.
TEST(AssetChanges, ReplacingOnlyWhatIsThere)
{
    AppData d;
    d.assets = {testdocs::asset(QStringLiteral("a"), QStringLiteral("stocks"), 10),
                testdocs::asset(QStringLiteral("b"), QStringLiteral("stocks"), 20),
                testdocs::asset(QStringLiteral("a"), QStringLiteral("stocks"), 30)};
    Asset edited = d.assets[0];
    edited.name = QStringLiteral("Edited");
    const AppData out = assets::replacingAsset(d, edited);
    EXPECT_EQ(out.assets[0].name, QStringLiteral("Edited"));
    EXPECT_EQ(out.assets[2].name, QStringLiteral("Edited"));
    edited.id = QStringLiteral("new");
    EXPECT_EQ(assets::replacingAsset(d, edited), d);
}

// The price and its day are recorded even when no valuation comes back, and the value then stays
// at 1000. An unknown id gives an empty result, not an unchanged document.
TEST(AssetChanges, FundPriceOnTheAssetAsItIsWhenTheChangeRuns)
{
    AppData d;
    d.assets = {testdocs::asset(QStringLiteral("fund"), QStringLiteral("funds"), 1000)};
    d.assets[0].units = 10;
    const auto noValuation = [](const Asset&) { return std::optional<assets::Valuation>{}; };
    const auto priced = assets::settingFundPrice(d, QStringLiteral("fund"), 1500, QStringLiteral("2025-03-15"),
                                                       kStamp, noValuation);
    ASSERT_TRUE(priced);
    EXPECT_EQ(priced->assets[0].manualPrice, 1500);
    EXPECT_EQ(priced->assets[0].manualPriceAt, QStringLiteral("2025-03-15"));
    EXPECT_EQ(priced->assets[0].value, 1000);

    // The valuation sees the new price and an edit made meanwhile stays.
    AppData renamed = d;
    renamed.assets[0].name = QStringLiteral("Renamed");
    const auto valued = assets::settingFundPrice(renamed, QStringLiteral("fund"), 1500, QStringLiteral("2025-03-15"),
                                                       kStamp, [](const Asset& a) {
                                                           // Both optionals are read unchecked: units were set
                                                           // above, and the edit has to write manualPrice
                                                           // before it asks for a valuation. 1500 times 10
                                                           // units gives the 15000 expected below.
                                                           return std::optional(valuation(*a.manualPrice * *a.units));
                                                       });
    ASSERT_TRUE(valued);
    EXPECT_EQ(valued->assets[0].name, QStringLiteral("Renamed"));
    EXPECT_EQ(valued->assets[0].value, 15'000);
    EXPECT_EQ(valued->assets[0].lastPriceAt, kStamp);
    EXPECT_EQ(valued->assets[0].updatedAt, kStamp);

    EXPECT_FALSE(assets::settingFundPrice(d, QStringLiteral("gone"), 1, QStringLiteral("2025-03-15"), kStamp, noValuation));
}

TEST(AssetChanges, PriceUpdatesFirstOfAnAssetWins)
{
    AppData d;
    d.assets = {testdocs::asset(QStringLiteral("a"), QStringLiteral("stocks"), 10),
                testdocs::asset(QStringLiteral("b"), QStringLiteral("stocks"), 20)};
    const QList<assets::PendingUpdate> updates{
        {d.assets[0], valuation(100, QStringLiteral("2025-03-14T10:00:00Z")), 10},
        {d.assets[0], valuation(999), 10},
    };
    const AppData out = assets::applyValuations(d, assets::valuationsById(updates), kStamp);
    EXPECT_EQ(out.assets[0].value, 100);
    EXPECT_EQ(out.assets[0].lastPriceAt, QStringLiteral("2025-03-14T10:00:00Z"));
    EXPECT_EQ(out.assets[0].updatedAt, kStamp);
    // An asset without a valuation compares equal as a whole, so its updatedAt is not touched
    // either.
    EXPECT_EQ(out.assets[1], d.assets[1]);
    const AppData noTime = assets::applyValuations(d, assets::valuationsById({{d.assets[1], valuation(5), 20}}), kStamp);
    EXPECT_EQ(noTime.assets[1].lastPriceAt, kStamp);
    EXPECT_EQ(assets::applyValuations(d, {}, kStamp), d);
}

TEST(AssetChanges, DeletingALotTakesItsMirrorAlong)
{
    AppData d;
    d.creditLines = {line(QStringLiteral("debit"), CreditLineType::debitCard, 0,
                          {tx(QStringLiteral("mirror"), QStringLiteral("2025-03-01"), 10'000),
                           tx(QStringLiteral("keep"), QStringLiteral("2025-03-01"), 5)})};
    Asset a = testdocs::asset(QStringLiteral("a"), QStringLiteral("stocks"), 10'000);
    a.lots = QList<AssetLot>{lot("paid", QStringLiteral("debit"), QStringLiteral("mirror")), lot("plain")};
    d.assets = {a};
    // deletingLot leaves the change of the asset to this function and sees to the mirror
    // transaction itself. The optional lots is dereferenced, so the asset must have a list.
    const auto without = [](const AssetLot& l, const Asset& asset, const QString& stamp) {
        Asset out = asset;
        out.lots->removeIf([&](const AssetLot& x) { return x.id == l.id; });
        out.updatedAt = stamp;
        return out;
    };
    const AppData out = assets::deletingLot(d, QStringLiteral("a"), QStringLiteral("paid"), kStamp, without);
    EXPECT_EQ(out.assets[0].lots->size(), 1);
    EXPECT_EQ(out.assets[0].updatedAt, kStamp);
    // The kept spend has the same line and date as the mirror, so its survival shows that the
    // deletion goes by the transaction the lot names.
    ASSERT_EQ(out.creditLines[0].transactions.size(), 1);
    EXPECT_EQ(out.creditLines[0].transactions[0].id, QStringLiteral("keep"));

    // A lot that names no transaction leaves both spends in place.
    const AppData plain = assets::deletingLot(d, QStringLiteral("a"), QStringLiteral("plain"), kStamp, without);
    EXPECT_EQ(plain.creditLines[0].transactions.size(), 2);
    EXPECT_EQ(assets::deletingLot(d, QStringLiteral("a"), QStringLiteral("none"), kStamp, without), d);
    EXPECT_EQ(assets::deletingLot(d, QStringLiteral("none"), QStringLiteral("paid"), kStamp, without), d);
}

}  // namespace assetChangesTest
