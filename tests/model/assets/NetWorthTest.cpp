/*
 * Builds small documents in memory and checks the net worth figures taken from them, from the sums
 * of a single moment to the histories kept over years. Assets, credit lines, installments and
 * mortgages add up to today's figure; recording appends that figure and its category rows under a
 * day key, and period reads later find entries by date prefix such as "2025-03". Recording and
 * compaction return a new document, so the tests feed results back in or compare them with the one
 * they started from. The last test covers the comparison that tells whether an edit can move a
 * figure at all.
 */
#include "model/calendar/Clock.h"
#include "model/assets/NetWorth.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

#include <map>

namespace netWorthTest {

using namespace pennrook::model;
using namespace testdocs;

namespace {

const auto noRates = rates({});

// The owner matters when periods are read back: entries without an owner form one series and each
// owner id another, and the latest entry of each series is summed.
NetWorthSnapshot nw(const char* date, double value, std::optional<qint64> owner = std::nullopt)
{
    return {QLatin1String(date), value, owner};
}

AssetCategorySnapshot row(const char* date, const char* category, double value, std::optional<qint64> owner = std::nullopt)
{
    return {QLatin1String(date), QLatin1String(category), value, owner};
}

}  // namespace

TEST(NetWorth, PartsOfNetWorth)
{
    AppData d;
    EXPECT_EQ(assets::netWorth(d, noRates), 0);

    CreditLine wallet = line("W", CreditLineType::debitCard, 0);
    // Lower case on purpose: the rate below is keyed "USD", so the lookup has to match regardless
    // of case for the wallet to be worth anything.
    wallet.currency = QStringLiteral("usd");
    // The wallet's worth comes from this amount in its own currency, 100 × 16,000 = 1,600,000,
    // while its plain limit is 0.
    wallet.currencyLimit = 100;
    CreditLine a = line("A", CreditLineType::creditCard, 0, {tx("1", "2025-03-01", 300)});
    CreditLine b = line("B", CreditLineType::creditCard, 0, {tx("2", "2025-03-01", 200)});
    a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("G");
    d.creditLines = {wallet, a, b};
    d.assets = {asset("s", "stock", 1'000), asset("h", "property", 50'000)};
    // Where a plan is charged decides which debt it joins. The 20 on card A goes into card debt
    // (300 + 200 + 20 = 520); the 10 on the debit wallet and the 40 on no line stay installment
    // debt, 50 together. No plan may be counted in both.
    d.installments = {installment("viaWallet", 10, QStringLiteral("W")), installment("viaCard", 20, QStringLiteral("A")),
                      installment("none", 40)};
    Mortgage m;
    m.remainingBalance = 9'000;
    d.mortgages = {m};

    const auto r = rates({{"USD", 16'000}});
    EXPECT_EQ(assets::walletBalanceTotal(d, r), 1'600'000);
    EXPECT_EQ(assets::assetTotal(d, r), 1'651'000);
    // Liquid is the wallets plus the stock, 1,600,000 + 1,000; the property is left out and makes
    // up the whole non-liquid total.
    EXPECT_EQ(assets::liquidTotal(d, r), 1'601'000);
    EXPECT_EQ(assets::nonLiquidAssetTotal(d), 50'000);
    EXPECT_EQ(assets::cardDebt(d, r), 520);  // the group counts once, with the plan charged to it
    EXPECT_EQ(assets::installmentDebt(d), 50);
    EXPECT_EQ(assets::mortgageDebt(d), 9'000);
    EXPECT_EQ(assets::netWorth(d, r), 1'651'000 - (520 + 9'000 + 50));

    // The sums worked out once are the functions' own figures.
    const assets::NetWorthParts parts = assets::netWorthParts(d, r);
    EXPECT_EQ(parts.holdings + parts.wallets, assets::assetTotal(d, r));
    EXPECT_EQ(parts.liquid(), assets::liquidTotal(d, r));
    EXPECT_EQ(parts.otherHoldings, assets::nonLiquidAssetTotal(d));
    EXPECT_EQ(parts.wallets, assets::walletBalanceTotal(d, r));
    EXPECT_EQ(parts.cards, assets::cardDebt(d, r));
    EXPECT_EQ(parts.mortgages, assets::mortgageDebt(d));
    EXPECT_EQ(parts.installments, assets::installmentDebt(d));
    EXPECT_EQ(parts.netWorth(), assets::netWorth(d, r));
}

TEST(NetWorth, RecordingToday)
{
    AppData d;
    d.netWorthHistory = {nw("2025-03-08", 5)};
    // The gold row belongs to owner 7. It counts as the user's in the first recording, which names
    // no partner, and as the partner's in the later ones, which pass 7.
    d.assetCategoryHistory = {row("2025-03-08", "stock", 5), row("2025-03-08", "gold", 1, 7)};
    // The document has no assets, so the recorded worth is 0, yet an entry is still written for
    // the day.
    AppData recorded = assets::recordingNetWorthSnapshot(d, QStringLiteral("2025-03-10"), std::nullopt, noRates);
    EXPECT_EQ(recorded.netWorthHistory, (QList<NetWorthSnapshot>{nw("2025-03-08", 5), nw("2025-03-10", 0)}));
    // Zero rows for every category of the user's earlier entries (no partner: all are the user's).
    EXPECT_EQ(recorded.assetCategoryHistory.mid(2),
              (QList<AssetCategorySnapshot>{row("2025-03-10", "gold", 0), row("2025-03-10", "stock", 0)}));

    // With a partner: the partner's asset counts nowhere but stays; today's own entry is replaced.
    d.assets = {asset("mine", "cash", 100, 3), asset("theirs", "stock", 500, 7)};
    d.netWorthHistory = {nw("2025-03-10", 1, 7), nw("2025-03-10", 99, 3)};
    recorded = assets::recordingNetWorthSnapshot(d, QStringLiteral("2025-03-10"), 7, noRates);
    // Recording the same day again must replace the user's entry and rows rather than add to them,
    // so the expectations below hold after two runs as after one.
    recorded = assets::recordingNetWorthSnapshot(recorded, QStringLiteral("2025-03-10"), 7, noRates);
    EXPECT_EQ(recorded.assets.size(), 2);
    EXPECT_EQ(recorded.netWorthHistory, (QList<NetWorthSnapshot>{nw("2025-03-10", 1, 7), nw("2025-03-10", 100, 3)}));
    // Skipping the two rows of 8 March leaves today's. Stock gets a zero row because the user once
    // had a stock row, although the partner holds 500 of it now; gold gets none, since its earlier
    // row is the partner's.
    EXPECT_EQ(recorded.assetCategoryHistory.mid(2),
              (QList<AssetCategorySnapshot>{row("2025-03-10", "cash", 100, 3), row("2025-03-10", "stock", 0, 3)}));
}

TEST(NetWorth, PeriodsReadBackPerOwner)
{
    AppData d;
    d.netWorthHistory = {nw("2025-03-10", 100), nw("2025-03-28", 120), nw("2025-03-05", 50, 7)};
    // The latest entry without an owner, 120, plus owner 7's latest, 50; the 100 of 10 March is
    // superseded even though it comes first in the list.
    EXPECT_EQ(assets::netWorthForPeriod(d, QStringLiteral("2025-03")), std::optional(170.0));
    EXPECT_EQ(assets::netWorthForPeriod(d, QStringLiteral("2025")), std::optional(170.0));
    EXPECT_EQ(assets::netWorthForPeriod(d, QStringLiteral("2025-04")), std::nullopt);

    d.assetCategoryHistory = {row("2025-03-01", "cash", 1), row("2025-03-09", "cash", 10), row("2025-03-09", "stock", 30),
                              row("2025-03-02", "cash", 5, 7)};
    const auto breakdown = assets::assetCategoryBreakdown(d, QStringLiteral("2025-03"));
    ASSERT_TRUE(breakdown);
    // The unowned series contributes its latest day, 9 March, with cash 10 and stock 30, and owner
    // 7 adds cash 5. The merged categories come largest first.
    EXPECT_EQ(*breakdown, (QList<std::pair<QString, double>>{{"stock", 30}, {"cash", 15}}));
    EXPECT_EQ(assets::assetCategoryBreakdown(d, QStringLiteral("2024")), std::nullopt);
}

// Many periods read back at once give what each gives alone: the latest entry of each owner, odd
// dates shorter than a period key, and keys no entry has.
TEST(NetWorth, PeriodsReadBackTogetherAsOneByOne)
{
    AppData d;
    // Owner 7 has two entries on 5 March, and the later one in the list wins. The February values
    // 0.1, 0.2 and 0.3 belong to three different owners, and their floating-point sum depends on
    // the order of adding, so the exact comparison below also holds both functions to the same
    // order.
    d.netWorthHistory = {nw("2025-03-10", 100),     nw("2025-03-28", 120.25), nw("2025-03-05", 50, 7),
                         nw("2025-03-05", 60, 7),   nw("2025-02-01", 0.1, 3), nw("2025-02-02", 0.2),
                         nw("2025-02-02", 0.3, 7),  nw("2024-12-31", -40),    nw("2025", 9),
                         nw("2025-0", 11),          nw("", 13)};
    const struct {
        const char* name;
        QStringList prefixes;
    } cases[] = {
        {"months", {"2025-03", "2025-02", "2024-12", "2025-04"}},
        {"years", {"2025", "2024", "2023"}},
        // Keys made of odd dates are shorter than the others and match more than their month.
        {"mixed lengths", {"2025-03", "2025", "2025-0", "2024-12", ""}},
        {"none", {}},
    };
    for (const auto& c : cases) {
        const QList<std::optional<double>> together = assets::netWorthForPeriods(d, c.prefixes);
        // Results are matched to prefixes by position, so a wrong size has to stop the test before
        // the loop indexes into the list.
        ASSERT_EQ(together.size(), c.prefixes.size()) << c.name;
        for (qsizetype i = 0; i < c.prefixes.size(); ++i)
            EXPECT_EQ(together[i], assets::netWorthForPeriod(d, c.prefixes[i])) << c.name << " " << c.prefixes[i].toStdString();
    }
    EXPECT_EQ(assets::netWorthForPeriods(d, {QStringLiteral("2025-03")}), (QList<std::optional<double>>{120.25 + 60}));
    EXPECT_EQ(assets::netWorthForPeriods(AppData(), {QStringLiteral("2025")}), (QList<std::optional<double>>{std::nullopt}));
}

// Years of daily recording stay far below the validation limit of 20,000 elements per list, while
// every month's and year's figure reads back as if nothing had been thinned.
TEST(NetWorth, HistoriesStayCompactAndKeepEveryFigure)
{
    AppData d;
    d.netWorthHistory = {nw("2023-12-31", 7, 9)};  // a partner's entry: never touched
    std::map<QString, double> expectedMonth, expectedYear;
    std::map<QString, std::map<QString, double>> expectedBreakdown;
    QDate day(2024, 1, 1);
    // The run covers 1,095 days, from 1 January 2024 to 30 December 2026, with the leap day
    // included.
    for (int i = 0; i < 3 * 365; ++i, day = day.addDays(1)) {
        QList<Asset> assets{asset("s", "stock", 1'000 + i)};
        if (day.day() < 20) assets.append(asset("g", "gold", 10 * i));  // sold every month from the 20th
        // The result becomes the next day's input, so thinning works on histories that were
        // already thinned, as in daily use.
        d = assets::recordingNetWorthSnapshot(d.withAssets(assets), calendar::dayKey(day), 9, noRates);
        const double value = 1'000 + i + (day.day() < 20 ? 10 * i : 0);
        // Overwritten daily, so the last recorded day of the month remains. January 2024 ends at i
        // = 30 with 1,030, not at the 1,198 of the 19th, when gold still counted 180.
        expectedMonth[calendar::dayKey(day).left(7)] = value;
        expectedYear[calendar::dayKey(day).left(4)] = value;
        auto& b = expectedBreakdown[calendar::dayKey(day).left(7)];
        // Replaces the whole map, so gold recorded earlier in the month drops out of the
        // expectation from the 20th on.
        b = {{QStringLiteral("stock"), 1'000 + i}};
        if (day.day() < 20) b[QStringLiteral("gold")] = 10 * i;
    }
    // Allows 36 month entries, 32 more for days not yet thinned and the partner's one; without
    // thinning there would be 1,096.
    EXPECT_LT(d.netWorthHistory.size(), 3 * 12 + 32 + 1);
    EXPECT_LT(d.assetCategoryHistory.size(), 3 * 12 * 2 + 31 * 2 + 1);
    EXPECT_EQ(d.netWorthHistory.first(), nw("2023-12-31", 7, 9));

    for (const auto& [month, value] : expectedMonth) {
        EXPECT_EQ(assets::netWorthForPeriod(d, month), std::optional(value)) << month.toStdString();
        const auto breakdown = assets::assetCategoryBreakdown(d, month);
        ASSERT_TRUE(breakdown) << month.toStdString();
        // Starting from 0 treats a category missing from the breakdown like one listed with a zero
        // row.
        double gold = 0, stock = 0;
        for (const auto& [category, total] : *breakdown) (category == QLatin1String("gold") ? gold : stock) += total;
        const auto& expected = expectedBreakdown[month];
        EXPECT_EQ(stock, expected.at(QStringLiteral("stock"))) << month.toStdString();
        EXPECT_EQ(gold, expected.contains(QStringLiteral("gold")) ? expected.at(QStringLiteral("gold")) : 0)
            << month.toStdString();
    }
    for (const auto& [year, value] : expectedYear)
        EXPECT_EQ(assets::netWorthForPeriod(d, year), std::optional(value)) << year.toStdString();
    EXPECT_EQ(assets::netWorthForPeriod(d, QStringLiteral("2023")), std::optional(7.0));
}

TEST(NetWorth, CompactionKeepsADayThatHoldsOnlyZeros)
{
    AppData d;
    // On 31 January everything was sold, so that day has just zeros. It must still outrank the 10
    // of 5 January, and one zero row has to survive to mark the day, or January would lose its
    // figure.
    d.assetCategoryHistory = {row("2025-01-05", "gold", 10), row("2025-01-31", "gold", 0), row("2025-01-31", "cash", 0),
                              row("2025-02-03", "cash", 0)};
    d.netWorthHistory = {nw("2025-01-05", 10), nw("2025-01-31", 0), nw("2025-01-31", 1)};
    const AppData c = assets::compactingHistories(d, QStringLiteral("2025-02-03"), std::nullopt);
    EXPECT_EQ(c.assetCategoryHistory, (QList<AssetCategorySnapshot>{row("2025-01-31", "gold", 0), row("2025-02-03", "cash", 0)}));
    // Of two entries on the same day, the later in the list is kept, the same choice period reads
    // make.
    EXPECT_EQ(c.netWorthHistory, (QList<NetWorthSnapshot>{nw("2025-01-31", 1)}));
    EXPECT_EQ(assets::assetCategoryBreakdown(c, QStringLiteral("2025-01"))->size(), 1);
    // Nothing to thin: the very same lists.
    const AppData again = assets::compactingHistories(c, QStringLiteral("2025-02-03"), std::nullopt);
    // Sharing the same storage shows that the list was neither rebuilt nor detached, which equal
    // contents alone would not prove.
    EXPECT_TRUE(again.netWorthHistory.isSharedWith(c.netWorthHistory));
}

// A commit whose edit changes nothing the entries are made from keeps today's entries as they were
// recorded: every edit that can move a figure must be told apart from one that cannot.
TEST(NetWorth, AnEditIsToldApartByWhatTheFiguresRead)
{
    CreditLine card = line("A", CreditLineType::creditCard, 1'000, {tx("1", "2025-03-01", 300), tx("2", "2025-03-02", 20)});
    CreditLine wallet = line("W", CreditLineType::debitCard, 500, {tx("3", "2025-03-01", 40)});
    AppData d;
    d.creditLines = {card, wallet};
    d.assets = {asset("s", "stock", 1'000)};
    d.installments = {installment("i", 10, QStringLiteral("A"))};
    // Works on a copy of the base document, so a case differs from it by its own edit alone.
    const auto edited = [&](auto edit) {
        AppData e = d;
        edit(e);
        return e;
    };
    const auto onTransaction = [&](qsizetype li, qsizetype ti, auto edit) {
        return edited([&](AppData& e) { e.creditLines[li].transactions.edit(ti, edit); });
    };
    struct Case {
        const char* name;
        AppData document;
        bool same;
    };
    // A false case means that the inputs differ, not that the total must move: a transaction of
    // amount 0 or two swapped lines also count as a change.
    const Case cases[] = {
        {"nothing", d, true},
        {"a transaction's description", onTransaction(0, 1, [](Transaction& t) { t.description = QStringLiteral("x"); }), true},
        {"a transaction's category", onTransaction(1, 0, [](Transaction& t) { t.category = QStringLiteral("food"); }), true},
        {"a transaction's amount", onTransaction(0, 1, [](Transaction& t) { t.amount = 21; }), false},
        {"a transaction's amount in the card's currency", onTransaction(1, 0, [](Transaction& t) { t.currencyAmount = 2; }), false},
        {"a transaction's date", onTransaction(0, 0, [](Transaction& t) { t.date = QStringLiteral("2025-03-03"); }), false},
        {"a transaction added", edited([](AppData& e) { e.creditLines[0].transactions.append(tx("4", "2025-03-04", 0)); }), false},
        {"a line's limit", edited([](AppData& e) { e.creditLines[1].totalLimit = 600; }), false},
        {"a line's owner", edited([](AppData& e) { e.creditLines[0].ownerAccountId = 7; }), false},
        {"the lines' order", edited([](AppData& e) { e.creditLines.swapItemsAt(0, 1); }), false},
        {"an asset", edited([](AppData& e) { e.assets[0].value = 2; }), false},
        {"an installment", edited([](AppData& e) { e.installments[0].remainingBalance = 5; }), false},
        {"a mortgage", edited([](AppData& e) { e.mortgages.append(Mortgage{}); }), false},
    };
    const auto r = rates({});
    for (const Case& c : cases) {
        EXPECT_EQ(assets::sameNetWorthInputs(d, c.document), c.same) << c.name;
        // The answer must not depend on which document is the older one.
        EXPECT_EQ(assets::sameNetWorthInputs(c.document, d), c.same) << c.name;
        if (c.same) {
            // This is what makes it sound to keep today's entry: when the inputs are called the
            // same, recording either document gives an equal history.
            EXPECT_EQ(assets::recordingNetWorthSnapshot(c.document, QStringLiteral("2025-03-10"), 7, r).netWorthHistory,
                      assets::recordingNetWorthSnapshot(d, QStringLiteral("2025-03-10"), 7, r).netWorthHistory) << c.name;
        }
    }
}

}  // namespace netWorthTest
