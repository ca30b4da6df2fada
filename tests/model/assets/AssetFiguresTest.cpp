/*
 * Checks how a document's assets and debit lines become the figures of the assets screen: the
 * items, their categories and total, the detail line under an item and the category values of a
 * month or year. Documents are built in memory and go through assetFigures together with exchange
 * rates, English words and a fixed clock, and categoryItems and categoryValues then read from its
 * result. Two caches are covered as well, one for wallet balances and one for past periods. They
 * are tested by comparing their answers with ones worked out without them, and the second also by
 * counting its builds.
 */
#include "currency/FxRates.h"
#include "locale/AssetPhrases.h"
#include "locale/Localize.h"
#include "model/TestDocuments.h"
#include "model/assets/AssetFigures.h"
#include "model/assets/AssetTexts.h"
#include "model/document/CreditLineOperations.h"
#include "model/categories/CategoryLabels.h"

#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <functional>

namespace assetFiguresTest {

using namespace pennrook::model;
using namespace pennrook::model::assets;

namespace {

// Noon on 10 March 2025 in UTC. It makes 2025-03 the current month of these tests and puts the
// stamp 2025-03-10T11:30:00Z half an hour in the past, so texts that depend on the present moment
// do not change from run to run.
calendar::Clock figuresClock() { return calendar::Clock::fixed(QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc()); }

// Rupiah at a rate of 1, so displayed amounts are the stored ones without conversion.
AssetFigureWords figureWords()
{
    return {pennrook::locale::assetPhrases(pennrook::locale::AppLanguage::en),
            pennrook::currency::MoneyDisplay{QStringLiteral("IDR"), 1.0, true, false}};
}

// For a line in a foreign currency the limit goes into currencyLimit, set by the caller, and a
// spend's own amount into currencyAmount; limit and amount stay in rupiah.
CreditLine debit(const char* id, double limit, QList<Transaction> tx = {}, std::optional<QString> currency = std::nullopt)
{
    CreditLine l = testdocs::line(QString::fromLatin1(id), CreditLineType::debitCard, limit, std::move(tx));
    l.currency = std::move(currency);
    return l;
}

// Automatic pricing and an instrument are both needed for an asset to count as automatically
// priced, so the helper sets the two together.
Asset followed(const char* id, const char* category, double value)
{
    Asset a = testdocs::asset(QString::fromLatin1(id), QString::fromLatin1(category), value);
    a.pricing = AssetPricingMode::automatic;
    a.instrument = AssetInstrument{};
    a.instrument->symbol = QStringLiteral("BBCA");
    return a;
}

QStringList ids(const QList<AssetItem>& items)
{
    QStringList out;
    for (const AssetItem& i : items) out.append(i.id);
    return out;
}

}  // namespace

TEST(AssetFigures, ItemsCategoriesAndTotals)
{
    const auto rates = testdocs::rates({{"USD", 16'000}});
    const auto words = figureWords();
    const calendar::Clock clock = figuresClock();

    // Without a document the figures are the default ones, so a caller may ask before one is
    // loaded.
    EXPECT_EQ(assetFigures(nullptr, rates, words, clock), AssetFigures{});

    // Automatic, yet with no instrument to follow. It still adds its 300 to the savings and to the
    // total, but not to autoPriced.
    Asset autoNoInstrument = testdocs::asset(QStringLiteral("loose"), QStringLiteral("savings"), 300);
    autoNoInstrument.pricing = AssetPricingMode::automatic;
    CreditLine card = testdocs::line(QStringLiteral("credit"), CreditLineType::creditCard, 9'000);
    Transaction spent = testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-03-01"), 300'000);
    // The rupiah amount is deliberately not 20 times today's rate, which would be 320000. Taking
    // 300000 off a limit of 1600000 would leave 1300000, while 80 dollars at 16000 give the
    // expected 1280000.
    spent.currencyAmount = 20;  // dollars, valued at today's rate rather than the day's
    CreditLine dollars = debit("usd", 0, {spent}, QStringLiteral("USD"));
    dollars.currencyLimit = 100;
    const AppData doc = AppData::empty()
                            .withAssets({followed("stock", "stock", 900), autoNoInstrument,
                                         testdocs::asset(QStringLiteral("partner"), QStringLiteral("savings"), 200, 7),
                                         testdocs::asset(QStringLiteral("empty"), QStringLiteral("jewellery"), 0)})
                            .withCreditLines({debit("a", 500, {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2025-03-01"), 800)}),
                                              card, debit("b", 1'000), dollars});
    const AssetFigures f = assetFigures(&doc, rates, words, clock);

    // Every asset (a partner's and a zero one included), then the debit lines; credit cards stay out.
    EXPECT_EQ(ids(f.items), (QStringList{"stock", "loose", "partner", "empty", "debit-a", "debit-b", "debit-usd"}));
    // Debit lines count by their balance: overspent lowers the total, a dollar wallet at today's rate.
    EXPECT_EQ(f.items[4].value, -300);
    // A debit line's item has its id prefixed with "debit-", whereas lineID keeps the line's own
    // id and asset stays empty. The value above is the limit of 500 less the spend of 800.
    EXPECT_EQ(f.items[4].category, QStringLiteral("cash"));
    EXPECT_EQ(f.items[4].lineID, QStringLiteral("a"));
    EXPECT_FALSE(f.items[4].asset);
    EXPECT_EQ(f.items[6].value, (100 - 20) * 16'000.0);
    // Comes to 1282100. The negative balance is subtracted and not cut off at zero.
    EXPECT_EQ(f.total, 900 + 300 + 200 + 0 - 300 + 1'000 + 80 * 16'000.0);
    // An automatic asset without an instrument is hand-valued.
    EXPECT_EQ(f.autoPriced, 1);
    // Categories run from the largest value to the smallest, with the number of items in each.
    // Cash adds up its three debit lines to 1280700, savings joins 300 with the partner's 200, and
    // a category worth 0 keeps its row.
    EXPECT_EQ(f.categories, (QList<AssetFigures::Category>{{QStringLiteral("cash"), -300 + 1'000 + 80 * 16'000.0, 3},
                                                           {QStringLiteral("stock"), 900, 1},
                                                           {QStringLiteral("savings"), 500, 2},
                                                           {QStringLiteral("jewellery"), 0, 1}}));
}

// Figures taken with a memo of the wallets' balances match fresh ones through a run of documents,
// each changed from the one before as an edit would change it.
TEST(AssetFigures, RememberedWalletBalancesFollowEveryChange)
{
    const auto words = figureWords();
    const calendar::Clock clock = figuresClock();
    Transaction dollarSpend = testdocs::tx(QStringLiteral("d"), QStringLiteral("2025-03-01"), 160'000);
    dollarSpend.currencyAmount = 10;
    CreditLine dollars = debit("usd", 0, {dollarSpend}, QStringLiteral("USD"));
    dollars.currencyLimit = 100;
    AppData doc = AppData::empty().withCreditLines(
        {debit("a", 500, {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2025-03-01"), 80)}), debit("b", 1'000), dollars});
    auto rates = testdocs::rates({{"USD", 16'000}});

    // A step can change the document, the rates or neither, because a wallet in dollars gets a new
    // balance from a rate move alone.
    struct Step {
        const char* what;
        std::function<void(AppData&, pennrook::currency::FxRates&)> change;
    };
    // The order matters, as a step works on the outcome of the earlier ones and reaches lines by
    // index. Wallet a goes from 420 to 380 when its spend is edited, b from 1000 to 960 and then
    // 1960, and the dollar wallet from 1440000 to 1530000.
    const Step steps[] = {
        {"first figures", [](AppData&, pennrook::currency::FxRates&) {}},
        {"the same document again", [](AppData&, pennrook::currency::FxRates&) {}},
        {"a spend's amount edited", [](AppData& d, pennrook::currency::FxRates&) {
             d.creditLines[0].transactions.edit(0, [](Transaction& t) { t.amount = 120; });
         }},
        {"a spend added", [](AppData& d, pennrook::currency::FxRates&) {
             d.creditLines[1].transactions.append(testdocs::tx(QStringLiteral("t2"), QStringLiteral("2025-03-02"), 40));
         }},
        {"a limit changed", [](AppData& d, pennrook::currency::FxRates&) { d.creditLines[1].totalLimit = 2'000; }},
        {"today's dollar rate moved", [](AppData&, pennrook::currency::FxRates& r) { r = testdocs::rates({{"USD", 17'000}}); }},
        {"a wallet gone", [](AppData& d, pennrook::currency::FxRates&) { d.creditLines.removeAt(0); }},
        {"it comes back with another history", [](AppData& d, pennrook::currency::FxRates&) {
             // Same id, same limit and again a single spend, so the history alone tells this
             // wallet from the one removed. A balance remembered by id would still be 380 where
             // 493 is right.
             d.creditLines.prepend(debit("a", 500, {testdocs::tx(QStringLiteral("t9"), QStringLiteral("2025-03-05"), 7)}));
         }},
    };
    // Lives outside the loop so that balances remembered in one step are there to go stale in the
    // next.
    WalletBalanceMemo memo;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The step edits a copy while the previous document still exists, as happens when an edit
        // replaces the current document.
        AppData next = doc;
        step.change(next, rates);
        doc = next;
        // The second call gets no memo and works out the balances afresh, which makes it the
        // reference.
        EXPECT_EQ(assetFigures(&doc, rates, words, clock, &memo), assetFigures(&doc, rates, words, clock));
    }
}

TEST(AssetFigures, DetailLines)
{
    const auto rates = testdocs::rates({});
    const auto words = figureWords();
    const calendar::Clock clock = figuresClock();
    // The expected detail of the asset with blank notes. The day has to agree with the update day
    // testdocs::asset gives its assets.
    const QString updatedOn = pennrook::locale::localize(
        u"mac.updatedOn", {{u"date", assets::priceUpdatedText(QStringLiteral("2025-01-01"), words.words, clock.now(), clock.timeZone())}});

    Asset noted = testdocs::asset(QStringLiteral("n"), QStringLiteral("other"), 1);
    // Notes lose the white space at both ends but keep the line break inside, so this detail has
    // two lines.
    noted.notes = QStringLiteral("  \nfirst line\nsecond line \n");
    Asset blank = testdocs::asset(QStringLiteral("b"), QStringLiteral("other"), 1);
    // Notes of nothing but white space count as none, and the update day is shown instead.
    blank.notes = QStringLiteral(" \n\t ");
    Asset stock = followed("s", "stock", 92'500);
    stock.units = 10;
    stock.notes = QStringLiteral("ignored for a followed holding");
    CreditLine cash = debit("cash", 10);
    cash.cashWallet = true;
    // The digits are there to be passed over: for a cash wallet the type label comes before the
    // last four digits.
    cash.last4 = QStringLiteral("9999");
    CreditLine numbered = debit("num", 10);
    numbered.last4 = QStringLiteral("1234");
    const AppData doc = AppData::empty().withAssets({noted, blank, stock}).withCreditLines({cash, numbered, debit("plain", 10)});
    const AssetFigures f = assetFigures(&doc, rates, words, clock);

    const QString stockLine = assetCardSubtitle(stock, rates, words.words, clock, words.display);
    // In the order of the items, the three assets first and then the three debit lines, since the
    // loop below compares by position.
    const QStringList details{QStringLiteral("first line\nsecond line"),
                              updatedOn,
                              stockLine,
                              categories::typeLabel(cash, words.words.language),
                              pennrook::locale::localize(u"mac.debitCardLast4", {{u"last4", QStringLiteral("1234")}}),
                              pennrook::locale::localize(u"assets.debitCardSubtitle")};
    // Stops the test on a difference in size, as the loop would otherwise index past the end of
    // the items.
    ASSERT_EQ(f.items.size(), details.size());
    for (qsizetype i = 0; i < details.size(); ++i) EXPECT_EQ(f.items[i].detail, details[i]) << f.items[i].id.toStdString();
    EXPECT_EQ(stockLine, QStringLiteral("10 ") + words.words.shares);
    // A debit card without its last digits says what it stands for among the assets.
    EXPECT_EQ(pennrook::locale::localize(u"assets.debitCardSubtitle", {}, pennrook::locale::AppLanguage::en),
              QStringLiteral("Cash \u00B7 Debit card balance"));
    EXPECT_EQ(pennrook::locale::localize(u"assets.debitCardSubtitle", {}, pennrook::locale::AppLanguage::id),
              QStringLiteral("Tunai \u00B7 Saldo kartu debit"));
}

// Hand-priced assets that share an update stamp, and ones that do not (a day, a moment of the day,
// none, one with notes), each show the detail the asset shows alone.
TEST(AssetFigures, EachAssetShowsItsOwnUpdateDetail)
{
    const auto rates = testdocs::rates({});
    const auto words = figureWords();
    const calendar::Clock clock = figuresClock();
    // Repeated stamps are mixed with different ones, so a text reused for an equal stamp must not
    // end up on a neighbour with another stamp.
    const char* stamps[] = {"2025-03-01", "2025-03-09", "2025-03-01", "", "2025-03-10T11:30:00Z", "2025-03-09", "2025-03-01"};
    QList<Asset> assets;
    for (const char* stamp : stamps) {
        Asset a = testdocs::asset(QStringLiteral("a%1").arg(assets.size()), QStringLiteral("savings"), 100);
        a.updatedAt = QString::fromLatin1(stamp);
        assets.append(a);
    }
    // This asset shares the stamp 2025-03-09 with the one at index 1. Its notes replace the update
    // text here, while the other one must go on showing the day.
    assets[5].notes = QStringLiteral("kept in the safe");
    const AppData doc = AppData::empty().withAssets(assets);
    const AssetFigures f = assetFigures(&doc, rates, words, clock);
    ASSERT_EQ(f.items.size(), assets.size());
    QSet<QString> details;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const AppData one = AppData::empty().withAssets({assets[i]});
        // With a single asset in the document there is no neighbour to take a text from, so this
        // detail serves as the reference.
        const AssetFigures alone = assetFigures(&one, rates, words, clock);
        EXPECT_EQ(f.items[i].detail, alone.items.at(0).detail) << i;
        details.insert(f.items[i].detail);
    }
    // The comparison above would also pass if the details were all alike; the count shows that
    // they really differ.
    EXPECT_EQ(details.size(), 5);  // two days, none, the moment, the notes
}

TEST(AssetFigures, CategoryOrderAndPeriodValues)
{
    const auto rates = testdocs::rates({});
    const auto words = figureWords();
    AppData doc = AppData::empty().withAssets({testdocs::asset(QStringLiteral("x"), QStringLiteral("savings"), 100),
                                               testdocs::asset(QStringLiteral("y"), QStringLiteral("savings"), 300),
                                               testdocs::asset(QStringLiteral("z"), QStringLiteral("savings"), 100)});
    // A snapshot is one category's value on one day for one owner. An absent owner is an owner of
    // its own, apart from owner 7.
    const auto snapshot = [](const char* date, const char* category, double value, std::optional<qint64> owner) {
        return AssetCategorySnapshot{QString::fromLatin1(date), QString::fromLatin1(category), value, owner};
    };
    // Two owners in February: each one's latest day counts, earlier days of the month do not.
    doc.assetCategoryHistory = {snapshot("2025-02-03", "savings", 999, std::nullopt), snapshot("2025-02-20", "savings", 100, std::nullopt),
                                snapshot("2025-02-20", "stock", 50, std::nullopt),    snapshot("2025-02-10", "savings", 40, 7),
                                snapshot("2025-02-25", "savings", 60, 7),             snapshot("2025-02-25", "property", 0, 7)};
    // The live savings add up to 500, a sum the history does not hold, so the checks below can
    // tell which source a period was read from.
    const AssetFigures f = assetFigures(&doc, rates, words, figuresClock());

    EXPECT_EQ(ids(categoryItems(f, QStringLiteral("savings"))), (QStringList{"y", "x", "z"}));  // equal values keep their order
    EXPECT_TRUE(categoryItems(f, QStringLiteral("none")).isEmpty());

    using Rows = QList<std::pair<QString, double>>;
    // The current month is read from the live figures, not from the history.
    EXPECT_EQ(categoryValues(f, &doc, QStringLiteral("2025-03"), QStringLiteral("2025-03")), (Rows{{QStringLiteral("savings"), 500}}));
    // The owner without an id counts with 20 February, savings 100 and stock 50, and owner 7 with
    // 25 February, savings 60 and property 0. Savings thus make 160, and the earlier 999 and 40
    // are left out.
    EXPECT_EQ(categoryValues(f, &doc, QStringLiteral("2025-02"), QStringLiteral("2025-03")),
              (Rows{{QStringLiteral("savings"), 160}, {QStringLiteral("stock"), 50}, {QStringLiteral("property"), 0}}));
    // A year key follows the same rule over the whole year, and here the latest days are again the
    // two in February.
    EXPECT_EQ(categoryValues(f, &doc, QStringLiteral("2025"), QStringLiteral("2025-03")),
              (Rows{{QStringLiteral("savings"), 160}, {QStringLiteral("stock"), 50}, {QStringLiteral("property"), 0}}));
    // No snapshot in the period, or no document, gives an empty optional, which is not the same as
    // an empty list of rows.
    EXPECT_FALSE(categoryValues(f, &doc, QStringLiteral("2024-12"), QStringLiteral("2025-03")));
    EXPECT_FALSE(categoryValues(f, nullptr, QStringLiteral("2025-02"), QStringLiteral("2025-03")));

    // Kept past periods give the same totals, and are worked out again only when the history is
    // another list, whatever it holds.
    pennrook::model::assets::PastPeriodValues kept(2);
    const auto keptValues = [&](const AppData& d, const char* key) {
        return categoryValues(f, &d, QString::fromLatin1(key), QStringLiteral("2025-03"), &kept);
    };
    for (const char* key : {"2025-02", "2025", "2024-12", "2025-03"})
        EXPECT_EQ(keptValues(doc, key), categoryValues(f, &doc, QString::fromLatin1(key), QStringLiteral("2025-03"))) << key;
    // Taken after the loop, so that the checks below count the further builds alone. The key
    // 2024-12 was the last past period asked for and is still among the two kept.
    const int built = kept.builds();
    // An answer of no values is remembered like any other and does not cause another build.
    EXPECT_EQ(keptValues(doc, "2024-12"), std::nullopt);  // the very history: kept
    EXPECT_EQ(kept.builds(), built);
    AppData edited = doc;
    // Moves owner 7's latest day to 26 February, where it holds stock alone. Its savings of 60 and
    // its property row drop out, leaving stock at 50 + 70 = 120 and savings at 100.
    edited.assetCategoryHistory.append(snapshot("2025-02-26", "stock", 70, 7));
    EXPECT_EQ(keptValues(edited, "2025-02"), (Rows{{QStringLiteral("stock"), 120}, {QStringLiteral("savings"), 100}}))
        << "an edited history is another list";
    AppData sameRows = doc;
    // Copying through iterators makes a list with storage of its own, whereas a plain QList copy
    // would share it and pass for the same history.
    sameRows.assetCategoryHistory = QList<AssetCategorySnapshot>(doc.assetCategoryHistory.cbegin(), doc.assetCategoryHistory.cend());
    EXPECT_EQ(keptValues(sameRows, "2025-02"), categoryValues(f, &doc, QStringLiteral("2025-02"), QStringLiteral("2025-03")));
    // One build for the edited history and one for the equal but separate list. The call without
    // kept adds none.
    EXPECT_EQ(kept.builds(), built + 2);
    EXPECT_LE(kept.size(), 2);
}

TEST(AssetFigures, HandValuedCardLines)
{
    // The card line is the first line of the notes that is not blank, trimmed at both ends, or the
    // category label if there is none. A carriage return before the line feed is dropped, and the
    // Unicode line separator U+2028 ends a line too.
    struct Case {
        std::optional<QString> notes;
        QString line;
    } cases[] = {
        {std::nullopt, pennrook::model::categories::assetCategoryLabel(QStringLiteral("property"), pennrook::locale::AppLanguage::en, {})},
        {QStringLiteral("\n  \t Flat in Bandung \t\nsecond"), QStringLiteral("Flat in Bandung")},
        {QStringLiteral("Kept\r\nat home"), QStringLiteral("Kept")},
        {QStringLiteral(" \n\n "), QStringLiteral("Property")},
        {QStringLiteral("One\u2028Two"), QStringLiteral("One")},
    };
    for (const Case& c : cases) {
        Asset a = testdocs::asset(QStringLiteral("h"), QStringLiteral("property"), 1);
        a.notes = c.notes;
        EXPECT_EQ(assetNoteLine(a, pennrook::locale::AppLanguage::en, {}), c.line) << (c.notes ? c.notes->toStdString() : "none");
    }
    Asset a = testdocs::asset(QStringLiteral("h"), QStringLiteral("property"), 1);
    a.updatedAt = QStringLiteral("2025-03-05T10:00:00Z");
    EXPECT_EQ(assetManualNote(a, figuresClock()),
              pennrook::locale::localize(u"mac.updatedOn", {{u"date", longDateText(a.updatedAt, figuresClock())}}) + QStringLiteral(" · ")
                  + pennrook::locale::localize(u"assets.manual"));
}

}  // namespace assetFiguresTest
