// The asset form as pure state: the badge of its instrument, how it starts from a stored holding,
// and the record each kind of save writes.

#include "model/assets/AssetForm.h"

#include "support/RecordPatchCases.h"
#include "model/assets/AssetChanges.h"
#include "model/document/AppData.h"
#include "model/document/RecordPatch.h"

#include "model/calendar/Clock.h"
#include "locale/LanguageStore.h"

#include <gtest/gtest.h>

namespace assetFormTest {

using namespace pennrook;
using model::Asset;
using model::AssetInstrument;
using model::AssetLot;
using model::AssetPricingMode;
using model::InstrumentKind;
using model::assets::InstrumentHit;
using model::assets::Quote;
namespace Form = model::assets;

namespace {

// The rate multiplies a rupiah amount into the display currency, so rupiah uses 1 and dollars uses
// the inverse of the 16,000 quote found below: 16,000 rupiah displays as 1 dollar.
currency::MoneyDisplay rupiah() { return currency::MoneyDisplay{QStringLiteral("IDR"), 1.0, false, false}; }
currency::MoneyDisplay dollars() { return currency::MoneyDisplay{QStringLiteral("USD"), 1.0 / 16000.0, false, false}; }

// Leaving out the currency gives an empty string, which is how the exchange-rate quotes are built
// here; the quote for a listed stock names its currency.
Quote quote(const char* symbol, double price, const char* currency = "")
{
    Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.price = price;
    q.currency = QString::fromLatin1(currency);
    q.source = QStringLiteral("test");
    return q;
}

// A context for a new holding: neither the opened asset nor the current one is set, so tests that
// edit a holding add both themselves. The day is fixed because interest is counted up to it, and
// the text and date forms must name the same day.
Form::AssetFormContext context(currency::MoneyDisplay display = rupiah(), QList<Quote> quotes = {})
{
    Form::AssetFormContext c;
    c.display = display;
    // Quotes are keyed by their symbol, so a second quote for the same symbol would replace the
    // first.
    for (const Quote& q : quotes) c.quotes.insert(q.symbol, q);
    c.today = QStringLiteral("2025-03-10");
    c.todayDate = QDate(2025, 3, 10);
    return c;
}

// Each lot points at a wallet movement through an id derived from its own, for example "mirror-l1"
// for "l1". The 5 units at 10 do not add up to the units of the holdings below; the tests compare
// lots as whole records and do not sum them.
AssetLot lot(const char* id, const char* date)
{
    AssetLot l;
    l.id = QString::fromLatin1(id);
    l.date = QString::fromLatin1(date);
    l.units = 5;
    l.price = 10;
    l.fromLineId = QStringLiteral("wallet");
    l.fromTransactionId = QStringLiteral("mirror-") + l.id;
    return l;
}

// 250 dollars at a hand rate of 16,000 gives the stored value of 4,000,000 rupiah. The symbol is
// in lower case here, yet the form is expected to open with the currency code "USD".
Asset usdHolding()
{
    Asset a;
    a.id = QStringLiteral("usd");
    a.name = QStringLiteral("Dollars");
    a.category = QStringLiteral("cash");
    a.value = 4'000'000;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.instrument = AssetInstrument{InstrumentKind::fx, QStringLiteral("fx:usd"), QStringLiteral("USD")};
    a.units = 250;
    a.pricing = AssetPricingMode::manual;
    a.manualPrice = 16000;
    a.lots = QList<AssetLot>{lot("l1", "2025-01-05")};
    return a;
}

// 100 units at the last price of 9,250 give the stored 925,000. Pricing is automatic, so this is
// the holding that opens in market mode.
Asset stockHolding()
{
    Asset a;
    a.id = QStringLiteral("bbca");
    a.name = QStringLiteral("BCA");
    a.category = QStringLiteral("stock");
    a.value = 925'000;
    a.updatedAt = QStringLiteral("2025-03-01");
    a.instrument = AssetInstrument{InstrumentKind::stockId, QStringLiteral("BBCA.JK"), QStringLiteral("Bank Central Asia")};
    a.units = 100;
    a.pricing = AssetPricingMode::automatic;
    a.lastPrice = 9250;
    a.lots = QList<AssetLot>{lot("l1", "2025-01-05"), lot("l2", "2025-02-05")};
    return a;
}

// Stands in for the id generator that picking and saving take as an argument. A constant result
// lets the tests state the new holding's id and the symbol of a hand-priced fund exactly.
QString fixedId() { return QStringLiteral("NEW-ID"); }

}  // namespace

// The stock badge loses both the "stock:" prefix and the ".JK" suffix. A crypto badge comes from
// the unit, trimmed and upper-cased, and a blank or absent unit gives no badge instead of falling
// back to the symbol.
TEST(AssetFormTexts, BadgesNameTheInstrument)
{
    const struct {
        InstrumentKind kind;
        const char* symbol;
        std::optional<QString> unit;
        std::optional<QString> badge;
    } badges[] = {{InstrumentKind::stockId, "stock:BBCA.JK", {}, QStringLiteral("BBCA")},
                  {InstrumentKind::crypto, "BTC-USD", QStringLiteral(" btc "), QStringLiteral("BTC")},
                  {InstrumentKind::crypto, "BTC-USD", QStringLiteral("  "), std::nullopt},
                  {InstrumentKind::crypto, "BTC-USD", std::nullopt, std::nullopt},
                  {InstrumentKind::gold, "gold", {}, QStringLiteral("AU")},
                  {InstrumentKind::fx, "fx:USD", {}, QStringLiteral("USD")},
                  {InstrumentKind::bond, "ORI025", {}, QStringLiteral("SBN")},
                  {InstrumentKind::deposit, "deposit", {}, QStringLiteral("DEP")}};
    for (const auto& b : badges) {
        AssetInstrument i{b.kind, QString::fromLatin1(b.symbol), QStringLiteral("x")};
        // The unit is set after construction so that an empty optional in the table reaches the
        // instrument as no unit at all, which is a different row from a unit made of spaces.
        i.unit = b.unit;
        EXPECT_EQ(Form::instrumentBadge(i), b.badge) << b.symbol;
    }
}

TEST(AssetFormSeed, StartsFromTheTargetOrFromTheStoredHolding)
{
    const Form::AssetFormContext ctx = context();
    // With neither a stored holding nor a target, the draft takes its currency from the display
    // and starts in manual mode under "savings".
    const Form::AssetDraft fresh = Form::seedAssetDraft(std::nullopt, std::nullopt, ctx);
    EXPECT_FALSE(fresh.automatic);
    EXPECT_EQ(fresh.category, QStringLiteral("savings"));
    // The default category does not count as the user's choice, which leaves a later pick free to
    // replace it.
    EXPECT_FALSE(fresh.categoryTouched);
    EXPECT_EQ(fresh.currency, QStringLiteral("IDR"));
    EXPECT_TRUE(fresh.valueText.isEmpty());

    // The id joins category, mode and kind with dashes. When there is no kind the last part is
    // empty but its dash stays, giving "savings-false-".
    const Form::AssetAddTarget market{QStringLiteral("stocks"), true, InstrumentKind::stockUs};
    EXPECT_EQ(market.id(), QStringLiteral("stocks-true-stock_us"));
    EXPECT_EQ((Form::AssetAddTarget{QStringLiteral("savings"), false, std::nullopt}.id()), QStringLiteral("savings-false-"));
    const Form::AssetDraft fromTarget = Form::seedAssetDraft(std::nullopt, market, ctx);
    EXPECT_TRUE(fromTarget.automatic);
    // A category that comes from the target is still not a choice made by the user, so the
    // instrument picked next may change it.
    EXPECT_FALSE(fromTarget.categoryTouched);
    EXPECT_EQ(fromTarget.initialKind, InstrumentKind::stockUs);

    // A currency holding opens in manual mode with its amount and its hand rate.
    const Form::AssetDraft usd = Form::seedAssetDraft(usdHolding(), std::nullopt, ctx);
    EXPECT_FALSE(usd.automatic);
    EXPECT_EQ(usd.currency, QStringLiteral("USD"));
    EXPECT_EQ(usd.valueText, QStringLiteral("250"));
    EXPECT_EQ(usd.rateText, QStringLiteral("16000"));
    // A stored holding's category counts as touched, so picking another instrument in the form
    // does not overwrite it.
    EXPECT_TRUE(usd.categoryTouched);

    // A followed stock opens in market mode; priced by hand it opens in manual mode but keeps it.
    Asset stock = stockHolding();
    EXPECT_TRUE(Form::seedAssetDraft(stock, std::nullopt, ctx).automatic);
    // Amounts are seeded as grouped text, and the save parses the same grouping back: 925000
    // becomes "925,000".
    EXPECT_EQ(Form::seedAssetDraft(stock, std::nullopt, ctx).valueText, QStringLiteral("925,000"));
    stock.pricing = AssetPricingMode::manual;
    const Form::AssetDraft manualStock = Form::seedAssetDraft(stock, std::nullopt, ctx);
    EXPECT_FALSE(manualStock.automatic);
    // The instrument has to survive in the draft although the form is in manual mode; otherwise
    // saving would lose what the holding follows.
    EXPECT_EQ(manualStock.instrument, stock.instrument);

    // A bond without coupon months seeds one; an unreadable start falls back to today.
    Asset bond = stockHolding();
    // Replacing the whole instrument leaves the coupon months and the second date unset, which the
    // expectations on the one-month default and on the missing maturity depend on.
    bond.instrument = AssetInstrument{InstrumentKind::bond, QStringLiteral("ORI"), QStringLiteral("ORI")};
    bond.instrument->ratePct = 6.50;
    bond.instrument->startDate = QStringLiteral("not a day");
    bond.units = 10'000'000;
    const Form::AssetDraft b = Form::seedAssetDraft(bond, std::nullopt, ctx);
    EXPECT_EQ(b.couponMonths, 1);
    // The rate is written without trailing zeros, so 6.50 is shown as "6.5".
    EXPECT_EQ(b.ratePctText, QStringLiteral("6.5"));
    EXPECT_EQ(b.startDate, ctx.todayDate);
    EXPECT_EQ(b.unitsText, QStringLiteral("10,000,000"));
    EXPECT_FALSE(b.hasMaturity);
}

TEST(AssetFormDerived, RatesValuesAndCategoryChoices)
{
    Form::AssetFormContext ctx = context(rupiah(), {quote("fx:USD", 16000)});
    Form::AssetDraft d = Form::seedAssetDraft(std::nullopt, std::nullopt, ctx);
    d.currency = QStringLiteral("USD");
    d.valueText = QStringLiteral("1,250.5");
    EXPECT_TRUE(Form::showsRateRow(d));
    // 1,250.5 dollars at the quoted 16,000 make 20,008,000 rupiah; the grouping comma is dropped
    // while the decimal point is kept.
    EXPECT_EQ(Form::assetValueIDR(d, ctx), 20'008'000.0);
    d.rateText = QStringLiteral("15.5");
    // A typed rate is returned as typed even though a quote of 16,000 is at hand.
    EXPECT_EQ(Form::typedRateIDR(d, ctx), 15.5);
    // A typed rate must be a positive plain number. A comma that does not group three digits
    // ("15,5") and an exponent ("1e3") are refused too. The quote is still in the context, so
    // these rows also show that the function does not fall back to it.
    for (const char* bad : {"0", "-3", "", "abc", "15,5", "1e3"}) {
        d.rateText = QString::fromLatin1(bad);
        EXPECT_FALSE(Form::typedRateIDR(d, ctx)) << bad;
    }
    // The rate text still holds "1e3" from the loop, which counts as no rate, and this fresh
    // context has no quotes, so the amount cannot be valued.
    EXPECT_FALSE(Form::assetValueIDR(d, context()));  // no quote, no typed rate

    ctx.customCategories = {QStringLiteral("Boat")};
    d.category = QStringLiteral("Art");
    const QStringList choices = Form::assetCategoryChoices(d, ctx);
    // Eleven built-in categories come first, then the custom "Boat", then "Art". The draft's own
    // category is added although it is in neither list, so the choices always include the one
    // selected.
    ASSERT_EQ(choices.size(), 13);
    EXPECT_EQ(choices.mid(11), (QStringList{"Boat", "Art"}));
    // The chosen key leads the row the form opens with; a chip chosen from the row on show keeps
    // the row in place, and a key from further down the list leads a new row.
    const QStringList opened{"savings", "cash", "investment", "stock", "bonds", "property"};
    // The row has six places. "savings" moves to the front and the rest keep their usual order,
    // which starts with "cash".
    EXPECT_EQ(Form::quickAssetCategories(QStringLiteral("savings")), opened);
    for (const char* chosen : {"cash", "savings", "property"})
        EXPECT_EQ(Form::quickAssetCategories(QString::fromLatin1(chosen), opened), opened) << chosen;
    // A new leading key pushes the last one out to keep six places: "Boat" enters and "property"
    // drops off.
    EXPECT_EQ(Form::quickAssetCategories(QStringLiteral("Boat")),
              (QStringList{"Boat", "cash", "savings", "investment", "stock", "bonds"}));
    // "vehicle" is not in the row on show, so that row cannot be kept and a new one is built in
    // the same way as without it.
    EXPECT_EQ(Form::quickAssetCategories(QStringLiteral("vehicle"), opened),
              (QStringList{"vehicle", "cash", "savings", "investment", "stock", "bonds"}));
}

// Every kind of save from typed state, as a table: the record's kind, units, pricing and value.
TEST(AssetFormSave, EachKindOfHoldingSavesItsRecord)
{
    // A row first types into a new draft, and may add quotes to the context, then checks the
    // record that the save returns. The record is optional because a draft that cannot be saved
    // gives none.
    struct Case {
        const char* name;
        std::function<void(Form::AssetDraft&, Form::AssetFormContext&)> type;
        std::function<void(const std::optional<Asset>&)> check;
    };
    const auto newDraft = [](Form::AssetFormContext& ctx) { return Form::seedAssetDraft(std::nullopt, std::nullopt, ctx); };
    const Case cases[] = {
        {"manual value",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             // The spaces around the name are there to show that saving trims it.
             d.name = QStringLiteral("  Tabungan ");
             d.valueText = QStringLiteral("1,500,000");
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             EXPECT_EQ(a->id, QStringLiteral("NEW-ID"));
             EXPECT_EQ(a->name, QStringLiteral("Tabungan"));
             EXPECT_EQ(a->value, 1'500'000.0);
             // An amount typed in the display currency, rupiah, is a plain value: the record gets
             // neither an instrument nor a pricing mode.
             EXPECT_FALSE(a->instrument);
             EXPECT_FALSE(a->pricing);
         }},
        {"negative manual value",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.name = QStringLiteral("Debt");
             // Negative amounts are accepted in manual mode, so a debt can be kept as a holding.
             // Only an amount that cannot be read stops the save.
             d.valueText = QStringLiteral("-500");
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             EXPECT_EQ(a->value, -500.0);
         }},
        {"currency holding at a typed rate",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.name = QStringLiteral("Dollars");
             d.currency = QStringLiteral("USD");
             d.valueText = QStringLiteral("10");
             // Typing a rate is what makes this holding manually priced; the next case differs in
             // having a quote instead and comes out as automatic.
             d.rateText = QStringLiteral("16000");
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             ASSERT_TRUE(a->instrument);
             EXPECT_EQ(a->instrument->kind, InstrumentKind::fx);
             EXPECT_EQ(a->instrument->symbol, QStringLiteral("fx:USD"));
             EXPECT_EQ(a->units, 10.0);
             EXPECT_EQ(a->pricing, AssetPricingMode::manual);
             EXPECT_EQ(a->manualPrice, 16000.0);
             // The amount becomes the units and the rate becomes the manual price: 10 x 16,000 =
             // 160,000.
             EXPECT_EQ(a->value, 160'000.0);
         }},
        {"currency holding priced by the quotes",
         [](Form::AssetDraft& d, Form::AssetFormContext& ctx) {
             ctx.quotes.insert(QStringLiteral("fx:USD"), quote("fx:USD", 16000));
             d.name = QStringLiteral("Dollars");
             d.currency = QStringLiteral("USD");
             d.valueText = QStringLiteral("10");
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             EXPECT_EQ(a->pricing, AssetPricingMode::automatic);
             EXPECT_EQ(a->value, 160'000.0);
             // The quoted rate is stored with the record, so the value of 160,000 can be traced to
             // 10 units at 16,000.
             EXPECT_EQ(a->fxRate, 16000.0);
         }},
        {"market holding with a quote",
         [](Form::AssetDraft& d, Form::AssetFormContext& ctx) {
             ctx.quotes.insert(QStringLiteral("BBCA.JK"), quote("BBCA.JK", 9250, "IDR"));
             // Market mode is switched on by hand because the new draft starts in manual mode. The
             // pick then supplies the name, and the category turns from "savings" to "stock" as
             // nobody has touched it.
             d.automatic = true;
             Form::applyPickedHit(d, InstrumentHit{QStringLiteral("BBCA.JK"), InstrumentKind::stockId,
                                                   QStringLiteral("Bank Central Asia"), QStringLiteral("IDX"), {}, {}, {}},
                                  fixedId);
             d.unitsText = QStringLiteral("100");
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             EXPECT_EQ(a->name, QStringLiteral("Bank Central Asia"));
             EXPECT_EQ(a->category, QStringLiteral("stock"));
             EXPECT_EQ(a->pricing, AssetPricingMode::automatic);
             EXPECT_EQ(a->units, 100.0);
             // 100 units at the quoted 9,250; the typed value plays no part once a quote exists.
             EXPECT_EQ(a->value, 925'000.0);
             EXPECT_EQ(a->lastPrice, 9250.0);
         }},
        {"market holding waiting for its price",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.automatic = true;
             d.name = QStringLiteral("Apple");
             // The instrument is set directly and not through a pick, so the name is given too. No
             // quote for this symbol is in the context.
             d.instrument = AssetInstrument{InstrumentKind::stockUs, QStringLiteral("AAPL"), QStringLiteral("Apple")};
             d.unitsText = QStringLiteral("3");
             d.valueText = QStringLiteral("7,000,000");
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             EXPECT_EQ(a->pricing, AssetPricingMode::automatic);
             // Without a quote the typed value is kept for now, and the missing last price tells
             // that no market price has been seen yet. Pricing stays automatic all the same.
             EXPECT_EQ(a->value, 7'000'000.0);
             EXPECT_FALSE(a->lastPrice);
         }},
        {"bond valued by its formula",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.automatic = true;
             Form::applyPickedHit(d, InstrumentHit{QStringLiteral("ORI025"), InstrumentKind::bond, QStringLiteral("ORI025"),
                                                   {}, {}, {}, {}},
                                  fixedId);
             // For a bond the units are the principal in rupiah, not a number of pieces.
             d.unitsText = QStringLiteral("10,000,000");
             d.ratePctText = QStringLiteral("6");
             d.startDate = QDate(2025, 1, 10);
             d.couponMonths = 6;
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             EXPECT_EQ(a->category, QStringLiteral("bonds"));
             EXPECT_EQ(a->units, 10'000'000.0);
             EXPECT_EQ(a->instrument->couponMonths, 6);
             EXPECT_EQ(a->instrument->startDate, QStringLiteral("2025-01-10"));
             // Two months into a six-month coupon period some interest has built up, so the value
             // must exceed the principal. The check leaves the exact amount open.
             EXPECT_GT(a->value, 10'000'000.0);
         }},
        {"deposit valued by its formula",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.automatic = true;
             Form::applyPickedHit(d, InstrumentHit{QStringLiteral("deposit"), InstrumentKind::deposit,
                                                   QStringLiteral("Deposito"), {}, {}, {}, {}},
                                  fixedId);
             // The principal is chosen to make a day's interest a round number: 10% of 36,500,000
             // is 3,650,000 a year, or 10,000 a day over 365 days. The start is one day before the
             // context's today.
             d.unitsText = QStringLiteral("36,500,000");
             d.ratePctText = QStringLiteral("10");
             d.startDate = QDate(2025, 3, 9);
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             // A deposit pays no coupon here, so the months must stay unset even though the draft
             // has a field for them.
             EXPECT_FALSE(a->instrument->couponMonths);
             EXPECT_EQ(a->value, 36'510'000.0);  // one day at 10% over 365
         }},
        {"hand-priced fund",
         [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.automatic = true;
             Form::applyPickedHit(d, InstrumentHit{QStringLiteral("fund:manual"), InstrumentKind::fund,
                                                   QStringLiteral("My fund"), {}, {}, {}, {}},
                                  fixedId);
             d.unitsText = QStringLiteral("10");
             d.manualPriceText = QStringLiteral("1612.30");
             d.manualPriceDate = QDate(2025, 3, 7);
         },
         [](const std::optional<Asset>& a) {
             ASSERT_TRUE(a);
             // The generated id is appended to the shared "fund:manual" symbol, so that two funds
             // priced by hand do not end up under one symbol.
             EXPECT_EQ(a->instrument->symbol, QStringLiteral("fund:manual:NEW-ID"));
             EXPECT_EQ(a->instrument->unit, QStringLiteral("unit"));
             EXPECT_EQ(a->manualPrice, 1612.30);
             EXPECT_EQ(a->manualPriceAt, QStringLiteral("2025-03-07"));
             // 10 units at the typed 1,612.30 make 16,123. The date of that price is the one
             // picked in the form, not today.
             EXPECT_EQ(a->value, 16'123.0);
         }},
        {"no name", [](Form::AssetDraft& d, Form::AssetFormContext&) { d.valueText = QStringLiteral("5"); d.name = QStringLiteral(" \t"); },
         [](const std::optional<Asset>&) {}},
        {"no amount", [](Form::AssetDraft& d, Form::AssetFormContext&) { d.name = QStringLiteral("X"); d.valueText = QStringLiteral("1.2.3"); },
         [](const std::optional<Asset>& a) { EXPECT_FALSE(a); }},
        {"currency without any rate", [](Form::AssetDraft& d, Form::AssetFormContext&) {
             d.name = QStringLiteral("Euro");
             d.currency = QStringLiteral("EUR");
             d.valueText = QStringLiteral("10");
         },
         [](const std::optional<Asset>&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own context and draft, so a quote added by one case cannot price
        // another.
        Form::AssetFormContext ctx = context();
        Form::AssetDraft d = newDraft(ctx);
        c.type(d, ctx);
        // Whether a row should be refused is read from its name: it starts with "no " or ends with
        // "any rate". A new refused case has to follow this wording, and an accepted one has to
        // avoid it.
        const bool refused = QByteArray(c.name).startsWith("no ") || QByteArray(c.name).endsWith("any rate");
        EXPECT_EQ(Form::canSaveAsset(d, ctx), !refused);
        // The check runs on the record of an accepted row. Among the refused rows only "no amount"
        // goes on to the save, to show that it returns nothing; the others are judged by the
        // question whether saving is allowed.
        if (!refused) c.check(Form::savedAsset(d, ctx, QStringLiteral("2025-03-10T09:30:00Z"), fixedId));
        else if (QByteArray(c.name) == "no amount") c.check(Form::savedAsset(d, ctx, QString(), fixedId));
    }
}

// A form opened on a holding, saved after its owner reached it from elsewhere (a sync): the save
// changes what the form shows and keeps the owner.
TEST(AssetFormSave, SavingAnOpenFormKeepsWhatReachedTheHoldingMeanwhile)
{
    // The context holds the holding twice: as it was when the form opened, and as the document has
    // it now. Only the second has an owner, so an owner in the result must have come from the
    // document.
    Form::AssetFormContext ctx = context();
    ctx.asset = stockHolding();
    ctx.currentAsset = stockHolding();
    ctx.currentAsset->ownerAccountId = 7;
    Form::AssetDraft d = Form::seedAssetDraft(ctx.asset, std::nullopt, ctx);
    d.name = QStringLiteral("Bank shares");
    const auto saved = Form::savedAsset(d, ctx, QStringLiteral("now"), fixedId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("Bank shares"));
    EXPECT_EQ(saved->ownerAccountId, 7);
}

TEST(AssetFormSave, EditsKeepTheHoldingsLotsAsTheDocumentHasThem)
{
    // A followed stock switched to a typed value keeps what it follows and the lots added meanwhile.
    Form::AssetFormContext ctx = context();
    ctx.asset = stockHolding();
    ctx.currentAsset = stockHolding();
    // The third lot exists only in the current record. A save that took its lots from the opened
    // record would return two and fail the comparison below.
    ctx.currentAsset->lots->append(lot("l3", "2025-03-01"));
    Form::AssetDraft d = Form::seedAssetDraft(ctx.asset, std::nullopt, ctx);
    d.automatic = false;
    d.valueText = QStringLiteral("1,000,000");
    auto saved = Form::savedAsset(d, ctx, QStringLiteral("now"), fixedId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pricing, AssetPricingMode::manual);
    EXPECT_EQ(saved->value, 1'000'000.0);
    // Switching to a typed value changes the pricing mode and the value but leaves the instrument,
    // unlike a new manual holding, which has none.
    EXPECT_EQ(saved->instrument, ctx.asset->instrument);
    EXPECT_EQ(saved->lots, ctx.currentAsset->lots);

    // A currency holding in the display currency, merely opened and saved, stays a currency holding
    // with its units and lots: the lots' mirror movements on the cards still point at them.
    Form::AssetFormContext usd = context(dollars(), {quote("fx:USD", 16000)});
    // The display is in dollars here, the holding's own currency, so the rate row is hidden.
    // Without care such a draft would look like a plain amount in the display currency.
    usd.asset = usdHolding();
    // The shared dollar holding has a hand rate; it is cleared so that the value has to come from
    // the quote.
    usd.asset->pricing = AssetPricingMode::automatic;
    usd.asset->manualPrice.reset();
    usd.currentAsset = usd.asset;
    const Form::AssetDraft opened = Form::seedAssetDraft(usd.asset, std::nullopt, usd);
    EXPECT_FALSE(Form::showsRateRow(opened));
    EXPECT_EQ(opened.valueText, QStringLiteral("250"));
    saved = Form::savedAsset(opened, usd, QStringLiteral("now"), fixedId);
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->instrument);
    EXPECT_EQ(saved->instrument->kind, InstrumentKind::fx);
    EXPECT_EQ(saved->units, 250.0);
    EXPECT_EQ(saved->lots, usd.asset->lots);
    // The stored value stays in rupiah whatever the display currency is: 250 x 16,000 = 4,000,000,
    // not 250.
    EXPECT_EQ(saved->value, 4'000'000.0);
}

namespace {

const QString kSavedAt = QStringLiteral("2025-03-10T08:00:00Z");

// A followed stock filled in every field; `other` differs from it in each.
Asset filledHolding(bool other)
{
    // Both variants keep the id "bbca", because they represent one holding at two moments and the
    // save finds its record by id. A field left equal in both could not show which of the two a
    // save took it from, so a new field needs two values here as well.
    Asset a = stockHolding();
    a.name = other ? QStringLiteral("Telkom") : QStringLiteral("BCA");
    a.category = other ? QStringLiteral("bonds") : QStringLiteral("stock");
    a.value = other ? 400'000 : 925'000;
    a.notes = other ? QStringLiteral("long term") : QStringLiteral("dividends");
    a.updatedAt = other ? QStringLiteral("2025-03-02") : QStringLiteral("2025-03-01");
    a.ownerAccountId = other ? 9 : 7;
    a.instrument = AssetInstrument{other ? InstrumentKind::stockUs : InstrumentKind::stockId,
                                   other ? QStringLiteral("TLKM.JK") : QStringLiteral("BBCA.JK"),
                                   other ? QStringLiteral("Telkom Indonesia") : QStringLiteral("Bank Central Asia"),
                                   other ? QStringLiteral("lot") : QStringLiteral("share"),
                                   other ? 6.5 : 5.5,
                                   other ? QStringLiteral("2024-02-01") : QStringLiteral("2024-01-01"),
                                   other ? QStringLiteral("2027-02-01") : QStringLiteral("2027-01-01"),
                                   other ? 6 : 3};
    a.units = other ? 40 : 100;
    a.pricing = other ? AssetPricingMode::manual : AssetPricingMode::automatic;
    a.lastPrice = other ? 10'000 : 9250;
    a.lastPriceCurrency = other ? QStringLiteral("USD") : QStringLiteral("IDR");
    a.lastPriceAt = other ? QStringLiteral("2025-03-02T01:00:00Z") : QStringLiteral("2025-03-01T01:00:00Z");
    a.fxRate = other ? 16'000 : 1;
    a.manualPrice = other ? 9'999 : 9'000;
    a.manualPriceAt = other ? QStringLiteral("2025-03-02") : QStringLiteral("2025-03-01");
    a.lots = QList<AssetLot>{other ? lot("l9", "2025-02-09") : lot("l1", "2025-01-05")};
    return a;
}

// The form's save: opened on `opened`, the one edit made or none, saved over a document that holds
// `inDocument` beside another holding.
std::expected<Asset, model::SaveOverRecordError> savedHolding(const Asset& opened, const Asset& inDocument, bool withEdit)
{
    // The neighbour is given its own id and placed first, so a save that wrote to the first
    // record, or to more than one, would show up.
    Asset neighbour = filledHolding(true);
    neighbour.id = QStringLiteral("other");
    model::AppData d;
    d.assets = {neighbour, inDocument};
    Form::AssetFormContext ctx = context();
    ctx.asset = opened;
    ctx.currentAsset = inDocument;
    // The opening draft is kept unchanged beside the edited one, since the edits are worked out
    // from the difference between the two. Without an edit the drafts are equal.
    const Form::AssetDraft opening = Form::seedAssetDraft(opened, std::nullopt, ctx);
    Form::AssetDraft form = opening;
    if (withEdit) form.name = QStringLiteral("Bank shares");
    const auto edits = Form::assetFormEdits(opening, form, ctx, kSavedAt);
    // The return type can carry only a save error, so a form that yields no edits is reported with
    // the same error as a deleted record.
    if (!edits) return std::unexpected(model::SaveOverRecordError::recordDeleted);
    const model::SaveOverRecord out = Form::savingAssetEdits(d, opened.id, *edits);
    if (!out) return std::unexpected(out.error());
    EXPECT_EQ(out->assets.size(), 2);
    // The save must leave the neighbour equal in every field and keep the order of the list, which
    // is why the saved holding is read from the second place.
    EXPECT_EQ(out->assets[0], neighbour);
    return out->assets[1];
}

}  // namespace

// Lots, a price, an owner or an edit on another device that reached the holding while its form was
// open stay through the save, which changes only what the user changed (and stamps the holding).
TEST(AssetFormSave, SavesOnlyWhatTheFormChanged)
{
    const Asset opened = filledHolding(false);
    testsupport::expectSavesOnlyTheEdit(testsupport::FormSaveCheck<Asset>{
        .opened = opened,
        .other = filledHolding(true),
        .save = [&](const Asset& inDocument, bool withEdit) { return savedHolding(opened, inDocument, withEdit); },
        .edit =
            [](Asset& a) {
                // This is the expected result of the edit made in the save helper, so the name and
                // the time stamp must match the ones used there.
                a.name = QStringLiteral("Bank shares");
                a.updatedAt = kSavedAt;
            },
    });
}

TEST(AssetFormSave, AHoldingDeletedWhileItsFormWasOpenIsNotBroughtBack)
{
    Form::AssetFormContext ctx = context();
    // Only the opened record is set. The current one stays empty, as it is for a holding that is
    // no longer in the document.
    ctx.asset = filledHolding(false);
    const Form::AssetDraft opening = Form::seedAssetDraft(ctx.asset, std::nullopt, ctx);
    Form::AssetDraft form = opening;
    form.name = QStringLiteral("Bank shares");
    model::AppData d;
    d.assets = {filledHolding(true)};
    // The filled holding would otherwise carry the same id as the opened one, and the save would
    // find a record to write to.
    d.assets[0].id = QStringLiteral("other");
    // The edits are still produced for a deleted holding; the refusal comes from applying them,
    // when no record with that id is found.
    const model::SaveOverRecord out = Form::savingAssetEdits(d, ctx.asset->id, *Form::assetFormEdits(opening, form, ctx, kSavedAt));
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error(), model::SaveOverRecordError::recordDeleted);
}

TEST(AssetFormPick, AHitFillsTheInstrumentNameAndUntouchedCategory)
{
    Form::AssetDraft d;
    // A name made only of spaces counts as empty, so the pick fills it in.
    d.name = QStringLiteral("  ");
    Form::applyPickedHit(d, InstrumentHit{QStringLiteral("BTC-IDR"), InstrumentKind::crypto, QStringLiteral("Bitcoin"),
                                          QStringLiteral("BTC \u00B7 Bitcoin"), {}, {}, {}},
                         fixedId);
    EXPECT_EQ(d.instrument->unit, QStringLiteral("BTC"));
    EXPECT_EQ(d.name, QStringLiteral("Bitcoin"));
    EXPECT_EQ(d.category, QStringLiteral("investment"));
    // The unit word of a coin is its ticker, which takes no plural form for 2.
    EXPECT_EQ(Form::assetUnitWord(d, 2), QStringLiteral("BTC"));

    // From here on the category counts as the user's own choice and the name is no longer blank,
    // so the second pick may change the instrument but neither of these.
    d.categoryTouched = true;
    d.name = QStringLiteral("Mine");
    Form::applyPickedHit(d, InstrumentHit{QStringLiteral("fx:USD"), InstrumentKind::fx, QStringLiteral("US Dollar"), {}, {}, {}, {}},
                         fixedId);
    EXPECT_EQ(d.name, QStringLiteral("Mine"));
    EXPECT_EQ(d.category, QStringLiteral("investment"));
    // Only the end of the label is checked, so its wording can change while the currency code in
    // brackets must stay.
    EXPECT_EQ(Form::assetUnitsLabel(d).endsWith(QStringLiteral("(USD)")), true);
}

// The unit word follows the amount inside a line ("10 shares"): lower-cased there, except where the
// language writes its nouns with a capital, and in the form of the amount.
TEST(AssetFormPick, TheUnitWordIsWrittenAsTheLanguageWritesAWordInASentence)
{
    // The count is a fraction-capable number because some languages use a separate form for
    // amounts such as 2.5.
    struct Case {
        locale::AppLanguage language;
        InstrumentKind kind;
        double count;
        const char* expected;
    };
    // Russian needs several forms: 2, 10 and 2.5 do not share one ending. German keeps its capital
    // letter, and Japanese and Chinese have a single form. A coin without a unit gets the general
    // word for coins, not its symbol.
    const Case cases[] = {
        {locale::AppLanguage::en, InstrumentKind::stockUs, 10, "shares"},
        {locale::AppLanguage::en, InstrumentKind::stockUs, 1, "share"},
        {locale::AppLanguage::en, InstrumentKind::fund, 2.5, "units"},
        {locale::AppLanguage::id, InstrumentKind::stockId, 10, "lembar"},
        {locale::AppLanguage::fr, InstrumentKind::stockUs, 10, "actions"},
        {locale::AppLanguage::fr, InstrumentKind::stockUs, 1, "action"},
        {locale::AppLanguage::ru, InstrumentKind::fund, 2, "пая"},
        {locale::AppLanguage::ru, InstrumentKind::stockUs, 10, "акций"},
        {locale::AppLanguage::ru, InstrumentKind::stockUs, 2.5, "акции"},
        {locale::AppLanguage::ar, InstrumentKind::stockUs, 12, "سهمًا"},
        {locale::AppLanguage::de, InstrumentKind::stockId, 10, "Aktien"},
        {locale::AppLanguage::de, InstrumentKind::stockId, 1, "Aktie"},
        {locale::AppLanguage::ja, InstrumentKind::stockId, 1, "株"},
        {locale::AppLanguage::zhHant, InstrumentKind::stockUs, 10, "股"},
        {locale::AppLanguage::de, InstrumentKind::fund, 10, "Anteile"},
        {locale::AppLanguage::de, InstrumentKind::crypto, 10, "Münzen"},
    };
    // The language store is shared by the whole test process, so the language in force is
    // remembered before the loop changes it.
    auto& languages = locale::LanguageStore::shared();
    const locale::AppLanguage before = languages.language();
    for (const Case& c : cases) {
        languages.setLanguage(c.language);
        Form::AssetDraft d;
        d.instrument = AssetInstrument{c.kind, QStringLiteral("X"), QStringLiteral("X")};
        // The expected words go beyond Latin-1 and have to be read as UTF-8, unlike the plain
        // symbols elsewhere in these tests.
        EXPECT_EQ(Form::assetUnitWord(d, c.count), QString::fromUtf8(c.expected)) << c.language.code().toStdString() << ' ' << c.count;
    }
    // A failed expectation does not leave the loop, so a wrong word in one row still lets the
    // language be restored for the tests that follow.
    languages.setLanguage(before);
}

}  // namespace assetFormTest
