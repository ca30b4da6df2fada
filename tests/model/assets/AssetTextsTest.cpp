/*
 * Checks the words and figures an asset card shows, from share percentages and shades to gains,
 * statistic rows and subtitles. The helpers build holdings last changed at 11:00 and a clock fixed
 * at 12:00 the same day, so relative times are repeatable. Many expected texts are put together
 * with the locale and currency functions themselves, which keeps those checks on the choice and
 * order of the parts rather than on number formatting. Literal strings stand where a sign, a
 * rounding or a word form is the point.
 */
#include "currency/ForeignMoney.h"
#include "locale/AssetPhrases.h"
#include "locale/DateNames.h"
#include "locale/Localize.h"
#include "model/TestDocuments.h"
#include "model/assets/AssetTexts.h"

#include <gtest/gtest.h>

namespace assetTextsTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;
using pennrook::currency::MoneyDisplay;

namespace {

// The second member converts from rupiah: 1 for rupiah itself and 1/16,000 for dollars, so an
// amount of 16,000 shows as one dollar.
const MoneyDisplay kRupiah{QStringLiteral("IDR"), 1.0, true, false};
const MoneyDisplay kDollars{QStringLiteral("USD"), 1.0 / 16'000, true, true};

// U+2066 and U+2069 open and close a left-to-right isolate, which keeps sign, digits and percent
// sign in order inside right-to-left text. They are invisible, so an expectation without them
// fails while looking the same in the output.
QString isolate(const QString& s) { return QChar(0x2066) + s + QChar(0x2069); }
QString rp(double v) { return pennrook::currency::formatMoney(v, kRupiah); }
QString sym(const char* code) { return pennrook::currency::currencySymbol(QString::fromLatin1(code)); }

calendar::Clock fixedClock() { return calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()); }
assets::PricingWords english() { return pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::en); }

AssetInstrument instrument(InstrumentKind kind, const char* symbol)
{
    AssetInstrument i;
    i.kind = kind;
    i.symbol = QString::fromUtf8(symbol);
    return i;
}

// The units stay absent unless given, which is not the same as 0: a deposit without units loses
// its principal row.
Asset holding(InstrumentKind kind, const char* symbol, double value, std::optional<double> units = std::nullopt)
{
    Asset a = testdocs::asset(QStringLiteral("a"), QStringLiteral("stock"), value);
    a.instrument = instrument(kind, symbol);
    a.units = units;
    a.pricing = AssetPricingMode::automatic;
    a.updatedAt = QStringLiteral("2025-03-10T11:00:00Z");
    return a;
}

Quote quote(const char* symbol, std::optional<double> changePct)
{
    Quote q;
    q.symbol = QString::fromLatin1(symbol);
    q.changePct = changePct;
    return q;
}

}  // namespace

TEST(AssetTexts, SharePercent)
{
    // Below 1 % one decimal is kept, so 1 of 200 shows as 0.5%. From 1 % up the share is rounded
    // to a whole number, so 99.5 becomes 100%. A total of zero or less gives 0% instead of a
    // division, and a part larger than the total is not capped.
    struct Case {
        double part, total;
        const char* text;
    } cases[] = {{5, 0, "0%"}, {5, -3, "0%"}, {1, 200, "0.5%"},  {2, 200, "1%"},     {199, 200, "100%"},
                 {1, 3, "33%"}, {-1, 10, "-10.0%"}, {0, 10, "0.0%"}, {3, 2, "150%"}};
    for (const Case& c : cases) EXPECT_EQ(sharePercentText(c.part, c.total), QLatin1String(c.text)) << c.part << "/" << c.total;
}

TEST(AssetTexts, GroupCountAndShades)
{
    EXPECT_EQ(assetGroupCountText(1), pennrook::locale::localize(u"assets.groupCountOne"));
    for (int n : {0, 2, 60})
        EXPECT_EQ(assetGroupCountText(n), pennrook::locale::localize(u"assets.groupCountOther", {{u"count", QString::number(n)}}));

    // The first card keeps the base colour and later ones darken channel by channel. For the
    // second of three, 255 × 0.83 gives 212 (D4) and 136 × 0.83 gives 113 (71); for the third the
    // factor is about 0.66. The leading # may be missing, and text that is no colour gives black.
    EXPECT_EQ(shadedHex(QStringLiteral("#FF8800"), 0, 3), QStringLiteral("#FF8800"));
    EXPECT_EQ(shadedHex(QStringLiteral("#FF8800"), 1, 3), QStringLiteral("#D47100"));
    EXPECT_EQ(shadedHex(QStringLiteral("FF8800"), 2, 3), QStringLiteral("#A85A00"));
    EXPECT_EQ(shadedHex(QStringLiteral("#ff8800"), 0, 1), QStringLiteral("#ff8800"));  // one card keeps the text as given
    EXPECT_EQ(shadedHex(QStringLiteral("not a colour"), 0, 2), QStringLiteral("#000000"));
}

TEST(AssetTexts, QuoteLookup)
{
    QuoteMap quotes;
    // Quotes exist under the bond, deposit and fund symbols too, so their misses below come from
    // the kind of holding and not from a gap in the map.
    for (const char* s : {"fx:USD", "BBCA", "bond-1", "dep", "fund:manual:x"}) quotes.insert(QString::fromLatin1(s), quote(s, 1.5));
    EXPECT_EQ(quoteForAsset(holding(InstrumentKind::fx, "fx:usd", 1), quotes)->symbol, QStringLiteral("fx:USD"));
    EXPECT_EQ(quoteForAsset(holding(InstrumentKind::stockId, "BBCA", 1), quotes)->symbol, QStringLiteral("BBCA"));
    EXPECT_FALSE(quoteForAsset(holding(InstrumentKind::stockId, "GOTO", 1), quotes));
    // Formula and hand-priced holdings never have a quote, even under their own symbol.
    EXPECT_FALSE(quoteForAsset(holding(InstrumentKind::bond, "bond-1", 1), quotes));
    EXPECT_FALSE(quoteForAsset(holding(InstrumentKind::deposit, "dep", 1), quotes));
    EXPECT_FALSE(quoteForAsset(holding(InstrumentKind::fund, "fund:manual:x", 1), quotes));
    EXPECT_FALSE(quoteForAsset(testdocs::asset(QStringLiteral("m"), QStringLiteral("cash"), 1), quotes));
}

TEST(AssetTexts, Dates)
{
    const calendar::Clock clock = fixedClock();
    // The clock stands in 2025, so a day in that year leaves the year out and one in 2024 shows
    // it. fullDateText takes no clock and names the year in both cases.
    EXPECT_EQ(longDateText(QStringLiteral("2025-03-05"), clock), pennrook::locale::formatDayMonth(3, 5));
    EXPECT_EQ(longDateText(QStringLiteral("2024-03-05T08:00:00Z"), clock), pennrook::locale::formatDate(3, 5, 2024));
    // Text that is not a full day is shown as it stands, so odd stored data stays visible instead
    // of turning into a blank.
    for (const char* unread : {"2024-03", "", "2024-xx-05"})
        EXPECT_EQ(longDateText(QString::fromLatin1(unread), clock), QLatin1String(unread));
    const auto words = english();
    EXPECT_EQ(fullDateText(QStringLiteral("2025-03-05"), words), words.longDate(5, 3, 2025));
    EXPECT_EQ(fullDateText(QStringLiteral("soon"), words), QStringLiteral("soon"));
}

TEST(AssetTexts, UnitPrices)
{
    // The table below holds a pointer to this fund, so it has to outlive the loop. Its row shows
    // that a hand-priced fund follows the display currency whatever code is passed: 16,000 rupiah
    // appear as one dollar.
    Asset fund = holding(InstrumentKind::fund, "fund:manual:x", 1);
    // Foreign prices below 1 get four decimals, while zero and larger prices get two and yen none.
    // An amount too large to format leaves a dash after the symbol.
    struct Case {
        const char* code;
        const Asset* asset;
        double price;
        MoneyDisplay display;
        QString text;
    } cases[] = {
        {"", nullptr, 1500, kRupiah, rp(1500)},
        {"IDR", nullptr, 1500, kDollars, sym("IDR") + QStringLiteral("1,500")},  // rupiah stays rupiah
        {"USD", nullptr, 0.5, kRupiah, sym("USD") + QStringLiteral("0.5000")},
        {"USD", nullptr, 1234.5, kRupiah, sym("USD") + QStringLiteral("1,234.50")},
        {"USD", nullptr, 0, kRupiah, sym("USD") + QStringLiteral("0.00")},
        {"jpy", nullptr, 150, kRupiah, sym("JPY") + QStringLiteral("150")},
        {"USD", nullptr, 1e19, kRupiah, sym("USD") + QStringLiteral("-")},
        {"USD", &fund, 16'000, kDollars, pennrook::currency::formatMoney(16'000, kDollars)},
    };
    for (const Case& c : cases) EXPECT_EQ(assetPriceText(QString::fromLatin1(c.code), c.asset, c.price, c.display), c.text) << c.code;
}

TEST(AssetTexts, GainsAndCardChange)
{
    // A gain of zero takes a plus here, whereas the gain row of a card shows it without a sign. A
    // loss is formatted from its absolute value, which puts the minus before the currency symbol.
    EXPECT_EQ(gainText(0, std::nullopt, kRupiah), isolate(QStringLiteral("+") + rp(0)));
    EXPECT_EQ(gainText(-2500, -12.5, kRupiah), isolate(QStringLiteral("-") + rp(2500) + QStringLiteral(" (-12.5%)")));

    // The holding is worth 1,200. A cost above 0 decides the change and the quote is ignored:
    // against 1,000 it is +20.0%, against 1,600 it is -25.0%. With a cost of 0 there is nothing to
    // compare with, and the quote's day change is used. The flag is true for zero as well as for a
    // gain.
    Asset stock = holding(InstrumentKind::stockId, "BBCA", 1200);
    const Quote day = quote("BBCA", -0.05);
    struct Case {
        const char* what;
        Asset asset;
        double cost;
        std::optional<Quote> quote;
        std::optional<CardChange> change;
    } cases[] = {
        {"gain over cost", stock, 1000, day, CardChange{QStringLiteral("+20.0%"), true}},
        {"cost equals value", stock, 1200, day, CardChange{QStringLiteral("0.00%"), true}},
        {"loss", stock, 1600, std::nullopt, CardChange{QStringLiteral("-25.0%"), false}},
        {"day change without lots", stock, 0, day, CardChange{QStringLiteral("-0.05%"), false}},
        {"no quote", stock, 0, std::nullopt, std::nullopt},
        {"quote without change", stock, 0, quote("BBCA", std::nullopt), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(assetCardChange(c.asset, c.quote, c.cost), c.change) << c.what;

    // The day change belongs to automatically priced holdings: with a manual or missing mode the
    // same quote gives nothing.
    Asset manual = stock;
    manual.pricing = AssetPricingMode::manual;
    EXPECT_FALSE(assetCardChange(manual, day, 0));
    manual.pricing.reset();
    EXPECT_FALSE(assetCardChange(manual, day, 0));
}

TEST(AssetTexts, CardStats)
{
    const auto words = english();
    const calendar::Clock clock = fixedClock();
    const QString updated = pennrook::locale::localize(u"price.updated");
    const QString hourAgo = assets::priceUpdatedText(QStringLiteral("2025-03-10T11:00:00Z"), words, clock.now(), clock.timeZone());

    // A deposit's units are its principal, so the accrued coupon is value less units: 10,250,000 -
    // 10,000,000 = 250,000.
    Asset deposit = holding(InstrumentKind::deposit, "dep", 10'250'000, 10'000'000);
    const auto depositRows = assetCardStats(deposit, 0, words, clock, kRupiah);
    ASSERT_EQ(depositRows.size(), 3);
    EXPECT_EQ(depositRows[0], (CardStat{pennrook::locale::localize(u"price.principal"), rp(10'000'000)}));
    // The coupon accrued so far, no date of a next one: "Coupon accruing +250,000".
    EXPECT_EQ(depositRows[1].label, QStringLiteral("Coupon accruing"));
    EXPECT_EQ(depositRows[1].value, isolate(QStringLiteral("+") + rp(250'000)));
    EXPECT_EQ(depositRows[2], (CardStat{updated, hourAgo}));
    // Without a principal neither it nor the accrued part can be worked out, so the update time is
    // the one row left.
    deposit.units.reset();
    EXPECT_EQ(assetCardStats(deposit, 0, words, clock, kRupiah), (QList<CardStat>{{updated, hourAgo}}));

    Asset stock = holding(InstrumentKind::stockId, "BBCA", 1000.4, 10);
    stock.lastPriceAt = QStringLiteral("2025-03-10T11:00:00Z");
    // The two times lie years apart, so a row that reads the wrong one cannot match.
    stock.updatedAt = QStringLiteral("2020-01-01");
    const auto gainRows = assetCardStats(stock, 1000, words, clock, kRupiah);
    ASSERT_EQ(gainRows.size(), 3);
    EXPECT_EQ(gainRows[0].value, rp(1000));
    EXPECT_EQ(gainRows[1].value, isolate(rp(0)));  // 0.4 rounds to no gain and no sign
    EXPECT_EQ(gainRows[2], (CardStat{updated, hourAgo}));  // the price time wins over the asset's
    EXPECT_EQ(assetCardStats(stock, 1500, words, clock, kRupiah)[1].value, isolate(QStringLiteral("-") + rp(500)));

    Asset fund = holding(InstrumentKind::fund, "fund:manual:abc", 1000);
    EXPECT_EQ(assetCardStats(fund, 0, words, clock, kRupiah), (QList<CardStat>{{updated, hourAgo}}));
    // Until a price is typed in, the time row shows when the asset changed. From here on it refers
    // to the price, and as no time is stored with that price it reads "never" despite the change
    // an hour ago.
    fund.manualPrice = 1250;
    fund.units = 2.5;
    const auto navRows = assetCardStats(fund, 0, words, clock, kRupiah);
    ASSERT_EQ(navRows.size(), 3);
    EXPECT_EQ(navRows[0].value, rp(1250));
    EXPECT_EQ(navRows[1].value, QStringLiteral("2.5 ") + words.fundUnits);
    EXPECT_EQ(navRows[2].value, words.never);  // the price time of a hand-typed price, here none
}

TEST(AssetTexts, Subtitles)
{
    const auto words = english();
    const calendar::Clock clock = fixedClock();
    const QString hourAgo = assets::priceUpdatedText(QStringLiteral("2025-03-10T11:00:00Z"), words, clock.now(), clock.timeZone());
    const auto rupiahMain = testdocs::rates({{"USD", 16'000}});

    // With zero units there is no quantity to show, so the subtitle falls back to the update time.
    Asset none = holding(InstrumentKind::stockId, "BBCA", 0, 0);
    EXPECT_EQ(assetCardSubtitle(none, rupiahMain, words, clock, kRupiah), hourAgo);

    Asset stock = holding(InstrumentKind::stockId, "BBCA", 92'500, 10);
    EXPECT_EQ(assetCardSubtitle(stock, rupiahMain, words, clock, kRupiah), QStringLiteral("10 ") + words.shares);
    // The unit price is joined on once it is known; 10 × 9,250 is the 92,500 the holding is worth.
    stock.lastPrice = 9250;
    EXPECT_EQ(assetCardSubtitle(stock, rupiahMain, words, clock, kRupiah),
              QStringLiteral("10 ") + words.shares + QStringLiteral(" × ") + rp(9250));
    // The unit word takes the form of the count before it.
    const auto russian = pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::ru);
    EXPECT_EQ(assetCardSubtitle(stock, rupiahMain, russian, clock, kRupiah).section(QStringLiteral(" × "), 0, 0),
              QStringLiteral("10 акций"));
    EXPECT_EQ(unitsText(holding(InstrumentKind::crypto, "BTC", 1, 21), 21, russian), QStringLiteral("21 монета"));
    EXPECT_EQ(unitsText(holding(InstrumentKind::stockUs, "AAPL", 1, 12), 12, pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::ar)),
              QStringLiteral("12 سهمًا"));
    EXPECT_EQ(unitsText(stock, 1, words), QStringLiteral("1 share"));

    // A bond's units are its principal, so there is no count and no unit price to show; the
    // subtitle names principal and coupon instead.
    Asset bond = holding(InstrumentKind::bond, "b", 1'010'000, 1'000'000);
    EXPECT_EQ(assetCardSubtitle(bond, rupiahMain, words, clock, kRupiah),
              pennrook::locale::localize(u"price.principal") + u' ' + rp(1'000'000) + QStringLiteral(" · ")
                  + pennrook::locale::localize(u"price.couponNext"));

    // A currency holding: the amount in its currency and the stronger currency's rate first.
    Asset dollars = holding(InstrumentKind::fx, "fx:usd", 1'600'000, 100);
    dollars.fxRate = 16'000;
    const QString held = pennrook::currency::formatMoneyInCurrency(QStringLiteral("USD"), 100);
    EXPECT_EQ(assetCardSubtitle(dollars, rupiahMain, words, clock, kRupiah),
              held + QStringLiteral(" · ") + sym("USD") + QStringLiteral("1 = ") + sym("IDR") + QStringLiteral("16,000"));
    // With dollars as the main currency the rate shown is a cross rate through rupiah: 16,000 /
    // 105 = 152.38 yen to the dollar. The other way round it would be about 0.0066, which is why
    // the stronger currency leads.
    auto dollarMain = rupiahMain;
    dollarMain.main = QStringLiteral("USD");
    Asset yen = holding(InstrumentKind::fx, "fx:JPY", 10'500, 100);
    yen.fxRate = 105;
    EXPECT_EQ(assetCardSubtitle(yen, dollarMain, words, clock, kRupiah).section(QStringLiteral(" · "), 1),
              sym("USD") + QStringLiteral("1 = ") + sym("JPY") + QStringLiteral("152.38"));
    // 20,000 / 16,000 = 1.25. The pound is the stronger side here, so the held currency comes
    // first this time.
    Asset pounds = holding(InstrumentKind::fx, "fx:GBP", 2'000'000, 100);
    pounds.fxRate = 20'000;
    EXPECT_EQ(assetCardSubtitle(pounds, dollarMain, words, clock, kRupiah).section(QStringLiteral(" · "), 1),
              sym("GBP") + QStringLiteral("1 = ") + sym("USD") + QStringLiteral("1.25"));
    // Without a rate of its own the cross rate is left out.
    Asset euros = holding(InstrumentKind::fx, "fx:EUR", 0, 100);
    EXPECT_EQ(assetCardSubtitle(euros, rupiahMain, words, clock, kRupiah),
              pennrook::currency::formatMoneyInCurrency(QStringLiteral("EUR"), 100));
}

}  // namespace assetTextsTest
