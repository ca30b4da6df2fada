/*
 * Builds a small document in memory with one asset and three credit lines, runs the transfer-lot
 * functions on it and compares the document or asset they return. A saved lot and its mirror
 * transaction point at each other, so the tests check both ends of that link after a save, a move,
 * a removal and the deletion of a line. The functions return a new document and leave their input
 * alone, which lets one saved result serve as the start of several independent branches. Expected
 * amounts are in rupiah unless a case gives another currency.
 */
#include "model/assets/AssetTransferLots.h"

#include "currency/FxRates.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace assetTransferLotsTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;
using testdocs::line;
using testdocs::tx;

namespace {

// The one time a change knows about. Assertions on createdAt and updatedAt compare with it to tell
// a touched record from an untouched one.
const QString kNow = QStringLiteral("2025-03-15T08:30:00Z");

// No valuation is set here, so a holding's value can move only by rescaling what it was worth
// before. Tests that need market prices add the callback themselves.
AssetChangeContext context(std::shared_ptr<const pennrook::currency::FxRates> rates = nullptr)
{
    AssetChangeContext c;
    c.now = kNow;
    c.rates = std::move(rates);
    // Fresh across contexts, as identifiers are across changes.
    c.newId = [] {
        // The static counter is shared by all contexts and all tests in the run. If it restarted
        // in each context, the mirror made by a move could get the same id as the one it replaces,
        // and the check that the two differ would fail. For the same reason no test expects a
        // literal generated id.
        static int lastTransferLotsId = 0;
        return QStringLiteral("new%1").arg(++lastTransferLotsId);
    };
    return c;
}

// Leaves the rate, the note and the card links unset, so a test that needs one sets it afterwards.
// A missing fee stays distinct from a fee of zero.
AssetLot lot(const char* id, AssetLotKind type, double units, double price, std::optional<double> fee = std::nullopt,
             const char* date = "2025-03-01")
{
    AssetLot l;
    l.id = QLatin1String(id);
    l.date = QLatin1String(date);
    l.type = type;
    l.units = units;
    l.price = price;
    l.fee = fee;
    return l;
}

// The units and the value are set independently and no lots are recorded, so any units above zero
// count as held before tracking. The id is the one the tests pass to the save and remove
// functions.
Asset stock(double units, double value)
{
    Asset a = testdocs::asset(QStringLiteral("bbca"), QStringLiteral("stocks"), value);
    a.name = QStringLiteral("BBCA");
    a.instrument = AssetInstrument{InstrumentKind::stockId, QStringLiteral("BBCA"), QStringLiteral("BCA"), {}, {}, {}, {}, {}};
    a.pricing = AssetPricingMode::automatic;
    a.units = units;
    return a;
}

// Two debit cards allow a move from one to the other, and the credit card stands for a line that
// cannot pay for a lot.
AppData document(const Asset& asset)
{
    AppData d;
    // The older transaction on the first card is there to be left alone: a count of one on this
    // line means the mirror is gone, and index 1 after a save shows that the mirror was put in
    // front.
    d.creditLines = {line(QStringLiteral("debit"), CreditLineType::debitCard, 0, {tx(QStringLiteral("older"), QStringLiteral("2025-02-01"), 5)}),
                     line(QStringLiteral("wallet"), CreditLineType::debitCard),
                     line(QStringLiteral("credit"), CreditLineType::creditCard)};
    d.assets = {asset};
    return d;
}

// The result refers into the given document, which must outlive it. The document needs at least
// one asset, and its first asset must have its list of lots set, because both are read without a
// check.
const AssetLot& lotOf(const AppData& d, const QString& id)
{
    for (const AssetLot& l : *d.assets.first().lots)
        if (l.id == id) return l;
    // A static empty lot gives the function something valid to refer to after the failure is
    // reported, so the test goes on instead of returning a dangling reference.
    static const AssetLot none;
    ADD_FAILURE() << "no lot " << id.toStdString();
    return none;
}

}  // namespace

TEST(AssetTransferLots, CardAmountOfALot)
{
    Asset usd = stock(0, 0);
    struct Case {
        const char* name;
        AssetLot lot;
        std::optional<double> assetRate;
        double expected;
    };
    // This lot has its own rate while its case also gives the asset 15,000, so 2 x 3.5 x 16,000 =
    // 112,000 proves that the lot's rate wins.
    AssetLot ownRate = lot("r", AssetLotKind::buy, 2, 3.5);
    ownRate.fxRate = 16000;
    // The sign follows the card: money leaving it is positive, money reaching it negative. A
    // purchase of 10 at 1,000 with a fee of 2,500 costs 12,500, and the same sale brings 10,000 -
    // 2,500, so -7,500. The last case uses 10.125 because binary floating point holds it exactly,
    // which makes it a true half.
    const Case cases[] = {
        {"a purchase pays its fee on top", lot("b", AssetLotKind::buy, 10, 1000, 2500), {}, 12500},
        {"a sale's fee comes out of what reaches the card", lot("s", AssetLotKind::sell, 10, 1000, 2500), {}, -7500},
        {"the lot's own rate", ownRate, 15000, 112000},
        {"else the asset's rate", lot("a", AssetLotKind::buy, 2, 3.5), 15000, 105000},
        {"else one", lot("o", AssetLotKind::buy, 2, 3.5), {}, 7},
        {"a negative fee counts as none", lot("n", AssetLotKind::buy, 1, 10, -3), {}, 10},
        {"to the cent, halves away from zero", lot("c", AssetLotKind::buy, 1, 10.125), {}, 10.13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in each round, also when the case has no rate, so that a rate from the round
        // before cannot leak into the next.
        usd.fxRate = c.assetRate;
        EXPECT_EQ(lotCardAmount(c.lot, usd), c.expected);
    }
}

TEST(AssetTransferLots, SavedLotMirroredOnItsCard)
{
    const AppData d = document(stock(0, 0));
    const AppData bought = applyingTransferLot(lot("L", AssetLotKind::buy, 10, 1000, 2500), QStringLiteral("debit"), QStringLiteral("bbca"),
                                 d, context());
    // The mirror is expected at the front of the list. The reference stays valid through the test
    // because later saves return new documents and leave this one as it is.
    const Transaction& mirror = testdocs::lineOf(bought, "debit").transactions.first();
    EXPECT_EQ(mirror.description, QStringLiteral("Buy BBCA"));
    EXPECT_EQ(mirror.amount, 12500);
    // The fee is already inside the 12,500 and is also kept on its own, so adding the two would
    // count it twice.
    EXPECT_EQ(mirror.adminFee, 2500);
    EXPECT_EQ(mirror.createdAt, kNow);
    EXPECT_EQ(mirror.assetId, QStringLiteral("bbca"));
    EXPECT_EQ(mirror.assetLotId, QStringLiteral("L"));
    EXPECT_FALSE(mirror.category);
    EXPECT_EQ(testdocs::lineOf(bought, "debit").transactions[1].id, QStringLiteral("older"));
    // The lot names the card and the transaction, while the transaction names the asset and the
    // lot. Either side can then find the other when one of them changes.
    EXPECT_EQ(lotOf(bought, "L").fromLineId, QStringLiteral("debit"));
    EXPECT_EQ(lotOf(bought, "L").fromTransactionId, mirror.id);
    EXPECT_EQ(bought.assets.first().units, 10);

    // Saved again on the same card: same transaction, place and creation time; new figures.
    AssetLot edited = lotOf(bought, "L");
    edited.type = AssetLotKind::sell;
    edited.units = 4;
    edited.date = QStringLiteral("2025-03-02");
    // The edited lot is a copy of the saved one, so it brings its links along, and the same card
    // is given again.
    const AppData resaved = applyingTransferLot(edited, QStringLiteral("debit"), QStringLiteral("bbca"), bought, context());
    const Transaction& rebuilt = testdocs::lineOf(resaved, "debit").transactions.first();
    EXPECT_EQ(rebuilt.id, mirror.id);
    EXPECT_EQ(rebuilt.createdAt, kNow);
    EXPECT_EQ(rebuilt.description, QStringLiteral("Sell BBCA"));
    // Selling 4 at 1,000 brings 4,000, less the kept fee of 2,500, so 1,500 reaches the card and
    // the amount turns negative.
    EXPECT_EQ(rebuilt.amount, -1500);
    // A sale's mirror carries no separate fee, although the lot still has one and the amount has
    // been reduced by it.
    EXPECT_FALSE(rebuilt.adminFee);
    EXPECT_EQ(rebuilt.date, QStringLiteral("2025-03-02"));
    // Still two transactions: the mirror was rebuilt in its place rather than added a second time.
    EXPECT_EQ(testdocs::lineOf(resaved, "debit").transactions.size(), 2);

    // Moved to another debit line: the old mirror goes, a new one leads the new line.
    const AppData moved = applyingTransferLot(lotOf(bought, "L"), QStringLiteral("wallet"), QStringLiteral("bbca"), bought, context());
    EXPECT_EQ(testdocs::lineOf(moved, "debit").transactions.size(), 1);
    ASSERT_EQ(testdocs::lineOf(moved, "wallet").transactions.size(), 1);
    EXPECT_EQ(testdocs::lineOf(moved, "wallet").transactions.first().id, lotOf(moved, "L").fromTransactionId);
    // A move creates a fresh transaction with a new id, unlike a second save on the same card,
    // which keeps the old one.
    EXPECT_NE(lotOf(moved, "L").fromTransactionId, mirror.id);
    EXPECT_EQ(lotOf(moved, "L").fromLineId, QStringLiteral("wallet"));

    // No card, or a line that is no debit card: the mirror goes and the lot's links are cleared.
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional<QString>(QStringLiteral("credit"))}) {
        // Each round starts from the same bought document, so both ways of having no card are
        // tried on a lot that is still linked.
        const AppData unpaid = applyingTransferLot(lotOf(bought, "L"), none, QStringLiteral("bbca"), bought, context());
        EXPECT_EQ(testdocs::lineOf(unpaid, "debit").transactions.size(), 1);
        EXPECT_TRUE(testdocs::lineOf(unpaid, "credit").transactions.isEmpty());
        EXPECT_FALSE(lotOf(unpaid, "L").fromLineId);
        EXPECT_FALSE(lotOf(unpaid, "L").fromTransactionId);
    }
    // An unknown asset id leaves the whole document equal to the input, so no stray mirror appears
    // on the card even though the card itself exists.
    EXPECT_EQ(applyingTransferLot(lot("L", AssetLotKind::buy, 1, 1), QStringLiteral("debit"), QStringLiteral("gone"), d, context()), d);
}

// The lot costs 1,600 x 1,000 = 1,600,000 rupiah, which at 16,000 per dollar is 100 on a dollar
// card. A rupiah card needs no rates and its code may be in lower case. With no rate for the
// currency, or no currency on the card, the converted amount stays empty rather than zero.
TEST(AssetTransferLots, MirrorInTheCardsOwnCurrency)
{
    const auto rates = std::make_shared<const pennrook::currency::FxRates>(
        testdocs::rates({}, {{"USD", {{"2025-03-01", 16000}}}}));
    struct Case {
        std::optional<QString> currency;
        std::shared_ptr<const pennrook::currency::FxRates> rates;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {QStringLiteral("USD"), rates, 100},
        {QStringLiteral("idr"), nullptr, 1'600'000},
        {QStringLiteral("EUR"), rates, std::nullopt},
        {std::nullopt, rates, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency.value_or(QStringLiteral("none")).toStdString());
        AppData d = document(stock(0, 0));
        // Index 0 is the debit line that the lot is paid from.
        d.creditLines[0].currency = c.currency;
        const AppData out = applyingTransferLot(lot("L", AssetLotKind::buy, 1600, 1000), QStringLiteral("debit"), QStringLiteral("bbca"), d,
                                  context(c.rates));
        EXPECT_EQ(testdocs::lineOf(out, "debit").transactions.first().currencyAmount, c.expected);
    }
}

TEST(AssetTransferLots, OpeningLotKeepsUnitsHeldBeforeTracking)
{
    // The holding has 100 units and no lots. Paying for a first lot from a card would make the
    // lots the source of the units and lose those 100, so an opening lot has to record them first.
    const AppData d = document(stock(100, 5'000'000));
    const AppData first = applyingTransferLot(lot("L", AssetLotKind::buy, 10, 50'000, std::nullopt, "2024-03-01"), QStringLiteral("debit"),
                                QStringLiteral("bbca"), d, context());
    const QList<AssetLot>& lots = *first.assets.first().lots;
    ASSERT_EQ(lots.size(), 2);
    // The opening lot is dated one day before the saved lot, so it comes first in a replay. The
    // date chosen here also crosses a leap day.
    EXPECT_EQ(lots[0].date, QStringLiteral("2024-02-29"));
    EXPECT_EQ(lots[0].type, AssetLotKind::buy);
    EXPECT_EQ(lots[0].units, 100);
    // The price is the old value per unit: 5,000,000 / 100 = 50,000.
    EXPECT_EQ(lots[0].price, 50'000);
    EXPECT_FALSE(lots[0].fxRate);
    EXPECT_EQ(lots[0].note, QStringLiteral("Before tracking"));
    // The opening lot has no card, since no money moved for units that were already held.
    EXPECT_FALSE(lots[0].fromLineId);
    EXPECT_EQ(lots[1].id, QStringLiteral("L"));
    // Without a valuation the holding's value follows its units at the old value per unit.
    EXPECT_EQ(first.assets.first().units, 110);
    // 5,500,000 is the old 50,000 per unit times the new 110 units.
    EXPECT_EQ(first.assets.first().value, 5'500'000);
    EXPECT_EQ(first.assets.first().updatedAt, kNow);

    const AppData second = applyingTransferLot(lot("M", AssetLotKind::buy, 1, 50'000, std::nullopt, "2024-04-01"), QStringLiteral("debit"),
                                 QStringLiteral("bbca"), first, context());
    // Two lots become three, not four: they already account for the 110 units held, so no further
    // opening lot is made.
    EXPECT_EQ(second.assets.first().lots->size(), 3);

    // A lot saved without a card records no opening lot and leaves value and time alone.
    const AppData unpaid = applyingTransferLot(lot("L", AssetLotKind::buy, 10, 50'000), std::nullopt, QStringLiteral("bbca"), d, context());
    EXPECT_EQ(unpaid.assets.first().lots->size(), 1);
    // The units now come from the single lot, and the 100 typed before are no longer counted.
    EXPECT_EQ(unpaid.assets.first().units, 10);
    EXPECT_EQ(unpaid.assets.first().value, 5'000'000);
    EXPECT_EQ(unpaid.assets.first().updatedAt, d.assets.first().updatedAt);

    // Lots that already cover what is held, up to rounding noise, need none.
    Asset half = stock(0.5, 1000);
    // The lot falls short of the holding by 1e-10, which has to pass as rounding noise. Otherwise
    // a tiny opening lot would be made for it.
    AssetLot covering = lot("c", AssetLotKind::buy, 0.5 - 1e-10, 2000);
    EXPECT_FALSE(openingLot(half, QStringLiteral("2024-03-01"), {covering}, context()));
    EXPECT_TRUE(openingLot(half, QStringLiteral("2024-03-01"), {}, context()));

    // A currency holding's opening lot carries its rupiah per unit as its rate; a foreign stock's
    // price is in its own currency.
    Asset cash = stock(200, 3'400'000);
    cash.instrument->kind = InstrumentKind::fx;
    cash.instrument->symbol = QStringLiteral("fx:EUR");
    const auto eur = openingLot(cash, QStringLiteral("2024-01-01"), {}, context());
    EXPECT_EQ(eur->price, 1);
    // 3,400,000 / 200 = 17,000 rupiah per euro. The price stays 1 because one unit of a currency
    // costs one of itself.
    EXPECT_EQ(eur->fxRate, 17'000);
    EXPECT_EQ(eur->date, QStringLiteral("2023-12-31"));
    Asset us = stock(2, 3'200'000);
    us.lastPriceCurrency = QStringLiteral("USD");
    us.fxRate = 16'000;
    const auto aapl = openingLot(us, QStringLiteral("2024-01-01"), {}, context());
    // 3,200,000 / 2 is 1,600,000 rupiah per share, and dividing by the rate of 16,000 gives a
    // price of 100 dollars.
    EXPECT_EQ(aapl->price, 100);
    EXPECT_EQ(aapl->fxRate, 16'000);
}

// What a form says a save will leave is what the save leaves: units typed by hand stay through a
// card (in an opening lot) and give way to the lots without one; lots that cover the holding leave
// nothing unrecorded.
TEST(AssetTransferLots, UnitsAfterASaveAreTheUnitsTheSaveLeaves)
{
    Asset withLots = stock(300, 3'000'000);
    withLots.lots = QList<AssetLot>{lot("a", AssetLotKind::buy, 300, 10'000, std::nullopt, "2025-01-01")};
    // With 500 typed and 300 bought, a card leaves 500 + 300 = 800, while no card leaves the 300
    // of the lot alone. A sale of 100 with nothing recorded before it stops at 0 instead of going
    // negative. Saving lot "a" again replaces its 300 with 200 rather than adding to it.
    const struct {
        const char* what;
        Asset asset;
        AssetLot saved;
        std::optional<QString> card;
        double unrecorded;
        double after;
    } cases[] = {
        {"typed, bought without a card", stock(500, 5'000'000), lot("L", AssetLotKind::buy, 300, 10'000), std::nullopt, 500, 300},
        {"typed, bought from a card", stock(500, 5'000'000), lot("L", AssetLotKind::buy, 300, 10'000), QStringLiteral("debit"), 500, 800},
        {"typed, sold without a card", stock(500, 5'000'000), lot("L", AssetLotKind::sell, 100, 10'000), std::nullopt, 500, 0},
        {"none typed", stock(0, 0), lot("L", AssetLotKind::buy, 300, 10'000), std::nullopt, 0, 300},
        {"covered by lots", withLots, lot("L", AssetLotKind::buy, 50, 10'000), std::nullopt, 0, 350},
        {"a lot edited", withLots, lot("a", AssetLotKind::buy, 200, 10'000, std::nullopt, "2025-01-01"), std::nullopt, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(unrecordedUnits(c.asset), c.unrecorded);
        EXPECT_DOUBLE_EQ(unitsAfterSaving(c.asset, c.saved, c.card.has_value()), c.after);
        // The same asset and lot go through a real save, so the forecast and the save cannot drift
        // apart without a failure here.
        const AppData saved = applyingTransferLot(c.saved, c.card, QStringLiteral("bbca"), document(c.asset), context());
        EXPECT_DOUBLE_EQ(saved.assets.first().units.value_or(0), c.after);
    }
}

TEST(AssetTransferLots, ValuationFromPricesWins)
{
    AssetChangeContext priced = context();
    // The callback multiplies the units of the asset it is given. The expected 92,500 = 10 x 9,250
    // therefore also shows that the new units are set before the valuation is asked for.
    priced.valuation = [](const Asset& a) -> std::optional<assets::Valuation> {
        return assets::Valuation{a.units.value_or(0) * 9250, 9250, QStringLiteral("IDR"), 1, QStringLiteral("2025-03-14"),
                                       {}, assets::Valuation::Status::ok};
    };
    const AppData out = applyingTransferLot(lot("L", AssetLotKind::buy, 10, 1000), std::nullopt, QStringLiteral("bbca"), document(stock(0, 0)), priced);
    EXPECT_EQ(out.assets.first().value, 92'500);
    EXPECT_EQ(out.assets.first().lastPrice, 9250);
    EXPECT_EQ(out.assets.first().lastPriceAt, QStringLiteral("2025-03-14"));
    // A valuation updates the time even though no card is involved, unlike a save without a card
    // and without prices.
    EXPECT_EQ(out.assets.first().updatedAt, kNow);
}

TEST(AssetTransferLots, RemovedLotTakesItsMirrorAndUnitsFollow)
{
    const AppData bought = applyingTransferLot(lot("L", AssetLotKind::buy, 10, 1000), QStringLiteral("debit"), QStringLiteral("bbca"),
                                 document(stock(0, 0)), context());
    const AppData removed = removingTransferLot(QStringLiteral("L"), QStringLiteral("bbca"), bought, context());
    EXPECT_EQ(testdocs::lineOf(removed, "debit").transactions.size(), 1);
    // The list is emptied but stays set, which a reader of the asset can tell apart from never
    // having had lots.
    EXPECT_TRUE(removed.assets.first().lots->isEmpty());
    EXPECT_EQ(removed.assets.first().units, 0);
    EXPECT_EQ(removed.assets.first().value, 0);
    // An unknown lot or an unknown asset gives back an equal document.
    EXPECT_EQ(removingTransferLot(QStringLiteral("none"), QStringLiteral("bbca"), bought, context()), bought);
    EXPECT_EQ(removingTransferLot(QStringLiteral("L"), QStringLiteral("none"), bought, context()), bought);

    // The last lot gone, units step back by what it moved.
    struct Case {
        AssetLotKind type;
        double expected;
    };
    for (const Case c : {Case{AssetLotKind::buy, 15}, Case{AssetLotKind::sell, 35}}) {
        // The asset holds 25 units but its lot covers only 10. Once that lot is gone there is
        // nothing to replay, so removing a purchase gives 25 - 10 = 15 and removing a sale gives
        // 25 + 10 = 35.
        Asset a = stock(25, 2'500'000);
        a.lots = QList<AssetLot>{lot("x", c.type, 10, 1000)};
        const Asset after = assetWithoutLot(a.lots->first(), a, context());
        EXPECT_EQ(after.units, c.expected);
        EXPECT_TRUE(after.lots->isEmpty());
        // An unlinked lot leaves the value as it was.
        EXPECT_EQ(after.value, 2'500'000);
    }
    // Lots remaining: their replay gives the units; a linked lot rescales the value.
    Asset a = stock(15, 1'500'000);
    AssetLot paid = lot("p", AssetLotKind::buy, 5, 1000);
    // The card link alone marks this lot as paid; no document or mirror is needed, because
    // assetWithoutLot works on the asset by itself.
    paid.fromLineId = QStringLiteral("debit");
    a.lots = QList<AssetLot>{lot("x", AssetLotKind::buy, 10, 1000), paid};
    const Asset after = assetWithoutLot(paid, a, context());
    EXPECT_EQ(after.units, 10);
    // 1,500,000 / 15 = 100,000 per unit, times the 10 units that remain.
    EXPECT_EQ(after.value, 1'000'000);
    EXPECT_EQ(after.updatedAt, kNow);
}

TEST(AssetTransferLots, DeletedLineUnlinksItsLots)
{
    const AppData bought = applyingTransferLot(lot("L", AssetLotKind::buy, 10, 1000), QStringLiteral("debit"), QStringLiteral("bbca"),
                                 document(stock(0, 0)), context());
    // Deleting a card clears the links but not the lot: the units were still bought, so units and
    // value must stay as they are.
    const AppData detached = detachingTransferLine(QStringLiteral("debit"), bought);
    EXPECT_FALSE(lotOf(detached, "L").fromLineId);
    EXPECT_FALSE(lotOf(detached, "L").fromTransactionId);
    EXPECT_EQ(detached.assets.first().units, bought.assets.first().units);
    EXPECT_EQ(detached.assets.first().value, bought.assets.first().value);
    // No lot is linked to this line, so the document comes back equal.
    EXPECT_EQ(detachingTransferLine(QStringLiteral("wallet"), bought), bought);
}

TEST(AssetTransferLots, TransferLotsAndDays)
{
    // A purchase: the card pays amount and fee; a sale: amount reaches the card.
    Asset idr = stock(0, 0);
    // The price is worked back from the amount, 1,000,000 / 100 = 10,000, with the fee kept apart
    // from it.
    const AssetLot buy = transferLot(idr, 1'000'000, 6'500, 100, false, QStringLiteral("2025-03-01"), context());
    EXPECT_EQ(buy.price, 10'000);
    EXPECT_EQ(buy.fee, 6'500);
    EXPECT_FALSE(buy.fxRate);
    EXPECT_EQ(lotCardAmount(buy, idr), 1'006'500);
    const AssetLot sell = transferLot(idr, 1'000'000, 6'500, 100, true, QStringLiteral("2025-03-01"), context());
    // The amount given for a sale is what arrives on the card after the fee, so the result is the
    // full 1,000,000 and not 993,500.
    EXPECT_EQ(lotCardAmount(sell, idr), -1'000'000);
    // Zero units give a price of 0 instead of a division by zero. In the check that follows, a fee
    // of 0 is stored as no fee.
    EXPECT_EQ(transferLot(idr, 1000, 0, 0, false, QStringLiteral("2025-03-01"), context()).price, 0);
    EXPECT_FALSE(transferLot(idr, 1000, 0, 1, false, QStringLiteral("2025-03-01"), context()).fee);

    Asset cash = stock(0, 0);
    cash.instrument->kind = InstrumentKind::fx;
    cash.instrument->symbol = QStringLiteral("fx:USD");
    const AssetLot dollars = transferLot(cash, 1'625'050, 0, 100, false, QStringLiteral("2025-03-01"), context());
    EXPECT_EQ(dollars.price, 1);
    // For a currency the division goes into the rate, 1,625,050 / 100 = 16,250.5, and the price
    // stays 1. Without units there is no rate at all.
    EXPECT_EQ(dollars.fxRate, 16'250.5);
    EXPECT_FALSE(transferLot(cash, 1000, 0, 0, false, QStringLiteral("2025-03-01"), context()).fxRate);

    EXPECT_EQ(transferDayBefore(QStringLiteral("2024-01-01")), QStringLiteral("2023-12-31"));
    EXPECT_EQ(transferDayBefore(QStringLiteral("2024-03-01T10:00:00Z")), QStringLiteral("2024-02-29"));
    // Text that is not a date comes back unchanged, while a timestamp is cut down to its day.
    EXPECT_EQ(transferDayBefore(QStringLiteral("soon")), QStringLiteral("soon"));
}

}  // namespace assetTransferLotsTest
