/*
 * Checks the net worth page's figures from the document up to the chart. One shared household
 * document feeds the asset and liability lines, the class totals and the live net worth, with
 * amounts small enough to add up by hand. Later tests use their own snapshots or points for the
 * history, the header figure and the change texts. The trend tests then check the chart's vertical
 * range, labels, highlighted point and click picking on lists of points.
 */
#include "locale/LanguageStore.h"
#include "model/calendar/Clock.h"
#include "model/assets/NetWorth.h"
#include "model/assets/NetWorthOverview.h"
#include "model/assets/NetWorthTrend.h"
#include "model/document/CreditLineFigures.h"
#include "model/TestDocuments.h"

#include <gtest/gtest.h>

namespace netWorthOverviewTest {

using namespace pennrook::model;
using namespace testdocs;
using Item = assets::NetWorthOverview::LineItem;
using Point = assets::NetWorthOverview::Point;

namespace {

const auto noRates = rates({});

// No owner means the user's own snapshot; the history test gives the partner's entries owner 7.
NetWorthSnapshot snapshot(const char* date, double value, std::optional<qint64> owner = std::nullopt)
{
    return {QLatin1String(date), value, owner};
}

// Keeps the order of the lines, so comparing the result checks the sorting as well as which lines
// are there.
QStringList ids(const QList<Item>& items)
{
    QStringList out;
    for (const Item& i : items) out.append(i.id);
    return out;
}

QList<double> values(const QList<Item>& items)
{
    QList<double> out;
    for (const Item& i : items) out.append(i.value);
    return out;
}

Mortgage mortgage(const char* id, double remaining)
{
    Mortgage m;
    m.id = QLatin1String(id);
    m.propertyName = QLatin1String(id);
    m.remainingBalance = remaining;
    return m;
}

// Holdings of every kind, an overdrawn wallet, two cards sharing one limit, a lone pay-later line,
// a mortgage paid off, and plans charged to a card, to a wallet, to a deleted line and to nothing.
AppData household()
{
    AppData d;
    // Two holdings differ only in the case of their category, "cash" and "Cash", to show that a
    // category is matched exactly. The two worth 2,000 tie, to show what order equal values take.
    d.assets = {asset("cash", "cash", 2'000), asset("Cash", "Cash", 700), asset("coin", "crypto", 900),
                asset("savings", "savings", 2'000), asset("house", "property", 90'000)};
    // A wallet's balance is its limit less what was spent: 1,000 - 1,300 = -300.
    CreditLine wallet = line("wallet", CreditLineType::debitCard, 1'000, {tx("w1", "2025-03-01", 1'300)});
    CreditLine first = line("first", CreditLineType::creditCard, 10'000, {tx("f1", "2025-03-01", 400)});
    CreditLine second = line("second", CreditLineType::creditCard, 10'000, {tx("s1", "2025-03-01", 100)});
    first.bankName = QStringLiteral("First Bank");
    // Both cards name the same group, so their 400 and 100 count against one limit and show up as
    // one liability line.
    first.sharedLimitGroupId = second.sharedLimitGroupId = QStringLiteral("G");
    CreditLine paylater = line("later", CreditLineType::paylater, 5'000, {tx("p1", "2025-03-01", 250)});
    d.creditLines = {wallet, first, second, paylater};
    d.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("G"), QStringLiteral("Shared limit"), 10'000, std::nullopt}};
    d.mortgages = {mortgage("flat", 0), mortgage("home", 50'000)};
    // Only the plan on "second" belongs to a card that already has a liability line; the other
    // three need lines of their own or their amounts would be left out.
    d.installments = {installment("onCard", 300, QStringLiteral("second")), installment("onWallet", 60, QStringLiteral("wallet")),
                      installment("onGone", 40, QStringLiteral("deleted")), installment("plain", 20)};
    return d;
}

constexpr pennrook::locale::AppLanguage kEnglish = pennrook::locale::AppLanguage::en;

// Takes a fixed day, so the tests do not pass in the current date.
CreditLineFigures figuresOf(const AppData& d)
{
    return CreditLineFigures::build(d.creditLines, d.sharedLimitGroups, d.installments, QDate(2025, 3, 10), noRates);
}

}  // namespace

TEST(NetWorthOverview, ComposesEachClassFromTheDocument)
{
    const AppData d = household();
    const QList<Item> liquid = assets::NetWorthOverview::liquidItems(d, noRates, kEnglish, {});
    // Exact category keys only; equal values keep document order; the wallet comes after the
    // holdings it ties with and may be negative.
    EXPECT_EQ(ids(liquid), (QStringList{"cash", "savings", "wallet"}));
    EXPECT_EQ(values(liquid), (QList<double>{2'000, 2'000, -300}));
    // Largest value first: 90,000, 900, 700. The holding in category "Cash" lands here because its
    // key is not exactly "cash".
    EXPECT_EQ(ids(assets::NetWorthOverview::nonLiquidItems(d, kEnglish, {})), (QStringList{"house", "coin", "Cash"}));
    EXPECT_EQ(liquid[1].sublabel, QStringLiteral("Savings"));

    // A holding's line takes its category's name, symbol and colour from the looks given.
    categories::CategoryLooks looks;
    looks.renames.asset.insert(QStringLiteral("savings"), QStringLiteral("Rainy day"));
    // Icon overrides are stored under a key built from kind and category, while the rename and the
    // colour use the bare category key.
    looks.icons.insert(categories::categoryIconOverrideKey(categories::CategoryKind::asset, QStringLiteral("savings")),
                       QStringLiteral("banknote.fill"));
    looks.colors.insert(QStringLiteral("savings"), 6);
    // Index 1 is still the savings holding, since the looks change how a line appears and not its
    // value or place.
    const Item savings = assets::NetWorthOverview::liquidItems(d, noRates, pennrook::locale::AppLanguage::id, looks)[1];
    EXPECT_EQ(savings.sublabel, QStringLiteral("Rainy day"));
    EXPECT_EQ(savings.icon, QStringLiteral("banknote.fill"));
    EXPECT_EQ(savings.color, categories::categoryPalette().at(6));
    // The house has no override, so its name comes from the language asked for, even with looks
    // given for another category.
    EXPECT_EQ(assets::NetWorthOverview::nonLiquidItems(d, pennrook::locale::AppLanguage::id, looks)[0].sublabel, QStringLiteral("Properti"));

    const QList<Item> liabilities = assets::NetWorthOverview::liabilityItems(d, figuresOf(d), kEnglish, {});
    // The shared limit is one line named after its group, with the plan charged to it; the plan on
    // a card is not listed again; plans on a wallet, a deleted line or nothing are.
    EXPECT_EQ(ids(liabilities), (QStringList{"home", "G", "later", "onWallet", "onGone", "plain", "flat"}));
    // The group's 800 is 400 + 100 from its cards plus the plan of 300. The mortgage that is paid
    // off stays listed, as a line of 0 at the end.
    EXPECT_EQ(values(liabilities), (QList<double>{50'000, 800, 250, 60, 40, 20, 0}));
    const Item& group = liabilities[1];
    EXPECT_EQ(group.label, QStringLiteral("Shared limit"));
    EXPECT_EQ(group.icon, QStringLiteral("creditcard.and.123"));

    const assets::NetWorthOverview::Totals totals = assets::NetWorthOverview::totals(d, noRates);
    // Liquid is 2,000 + 2,000 - 300, so an overdrawn wallet lowers the assets and is not counted
    // among the liabilities; non-liquid is 90,000 + 900 + 700.
    EXPECT_EQ(totals, (assets::NetWorthOverview::Totals{3'700, 91'600, 800 + 250 + 50'000 + 60 + 40 + 20}));
    // 3,700 + 91,600 - 51,170 = 44,130, which ties the live figure to the same three totals the
    // page shows.
    EXPECT_EQ(assets::NetWorthOverview::liveNetWorth(d, noRates), totals.liquid + totals.nonLiquid - totals.liabilities);
    // Here every card's used limit is what it blocks: the lines add up to the total.
    EXPECT_EQ(assets::NetWorthOverview::unlistedLiabilities(totals.liabilities, liabilities), std::nullopt);
}

// The liquid class from the wallet balances the net worth's parts hold is the class worked out
// afresh: from the document's own parts, and from parts that lack a wallet (another document's),
// whose balance is worked out again.
TEST(NetWorthOverview, TheLiquidClassFromTheNetWorthPartsIsTheOneWorkedOutAfresh)
{
    const AppData d = household();
    AppData withAnotherWallet = d;
    withAnotherWallet.creditLines.append(line("spare", CreditLineType::debitCard, 500, {tx("x1", "2025-03-02", 120)}));
    struct Case {
        const char* what;
        // References, so both documents must outlive the table; they are locals declared before
        // it.
        const AppData& document;
        const AppData& partsOf;
    };
    const Case cases[] = {
        {"the document's own parts", d, d},
        {"parts without one of the wallets", withAnotherWallet, d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The parts may come from a different document than the lines below. In the second case
        // they know nothing of "spare", so its balance has to be found from the document itself.
        const assets::NetWorthParts parts = assets::netWorthParts(c.partsOf, noRates);
        const QList<Item> fromParts = assets::NetWorthOverview::liquidItems(c.document, parts, noRates, kEnglish, {});
        const QList<Item> afresh = assets::NetWorthOverview::liquidItems(c.document, noRates, kEnglish, {});
        EXPECT_EQ(ids(fromParts), ids(afresh));
        EXPECT_EQ(values(fromParts), values(afresh));
    }
    // Only the debit cards have an entry; the credit cards and the pay-later line do not. The
    // spare wallet holds 500 - 120 = 380.
    EXPECT_EQ(assets::netWorthParts(withAnotherWallet, noRates).walletBalances,
              (QHash<QString, double>{{QStringLiteral("wallet"), -300}, {QStringLiteral("spare"), 380}}));
}

TEST(NetWorthOverview, AGroupWithoutItsRecordIsNamedAfterItsFirstCard)
{
    AppData d = household();
    // The cards still name group "G"; only the record that carries its name and limit is gone.
    d.sharedLimitGroups.clear();
    const QList<Item> liabilities = assets::NetWorthOverview::liabilityItems(d, figuresOf(d), kEnglish, {});
    // The line keeps the group's id and its place after the home mortgage, so only the label falls
    // back to the bank name of the first card.
    EXPECT_EQ(liabilities[1].id, QStringLiteral("G"));
    EXPECT_EQ(liabilities[1].label, QStringLiteral("First Bank"));
}

TEST(NetWorthOverview, SaysHowFarTheLiabilityLinesAreFromTheirTotal)
{
    // The lines add up to 1,250.5. A total 0.004 away counts as equal, so tiny differences give no
    // extra figure. Beyond that the result is total less lines, and it is negative when the lines
    // exceed the total, as with 1,000 - 1,250.5 = -250.5.
    const QList<Item> lines{{"a", "", {}, "", "", 1'000}, {"b", "", {}, "", "", 250.5}};
    struct Case {
        double total;
        std::optional<double> unlisted;
    } cases[] = {{1'250.5, std::nullopt}, {1'250.504, std::nullopt}, {1'400.5, 150}, {1'000, -250.5}};
    for (const Case& c : cases)
        EXPECT_EQ(assets::NetWorthOverview::unlistedLiabilities(c.total, lines), c.unlisted) << c.total;
}

TEST(NetWorthOverview, HistoryTakesEachOwnersLatestSnapshotPerPeriod)
{
    AppData d;
    // The entries are not in date order, so the latest one must be found by its date, and by its
    // position when two share a day.
    d.netWorthHistory = {snapshot("2025-01-05", 100), snapshot("2025-01-20", 150),     // own: the later counts
                         snapshot("2025-01-10", 1'000, 7), snapshot("2025-01-02", 5, 7),  // partner: 1,000
                         snapshot("2025-02-28", 300), snapshot("2025-02-28", 310),        // same day: the later one
                         snapshot("2024-06-30", 40), snapshot("2024-12-31", 60, 7)};
    // January 2025 adds the owners: 150 + 1,000 = 1,150. February has no partner snapshot and
    // stays at 310, so January's 1,000 is not carried over. The current month has no snapshot and
    // takes the live 999.
    EXPECT_EQ(assets::NetWorthOverview::points(d, assets::HistoryPeriod::monthly, QStringLiteral("2025-03"), 999),
              (QList<Point>{{"2024-06", 40}, {"2024-12", 60}, {"2025-01", 1'150}, {"2025-02", 310}, {"2025-03", 999}}));
    // A year takes each owner's latest snapshot of the year; the current year is the live figure.
    EXPECT_EQ(assets::NetWorthOverview::points(d, assets::HistoryPeriod::yearly, QStringLiteral("2025"), 999),
              (QList<Point>{{"2024", 100}, {"2025", 999}}));
    // Without snapshots there is the live point alone.
    EXPECT_EQ(assets::NetWorthOverview::points(AppData{}, assets::HistoryPeriod::monthly, QStringLiteral("2025-03"), 5),
              (QList<Point>{{"2025-03", 5}}));
}

TEST(NetWorthOverview, HeaderFigureOfTheChosenPeriod)
{
    // The points include a negative start and a zero, the two values that would spoil a plain
    // division by the previous one.
    const QList<Point> points{{"2025-01", -1'000'000}, {"2025-02", -500'000}, {"2025-03", 0}, {"2025-04", 200}};
    using H = assets::NetWorthOverview::HeaderFigure;
    struct Case {
        const char* key;
        // In order: the figure, the change in percent, the previous point's key and its value.
        // From -1,000,000 to -500,000 the gain of 500,000 is divided by 1,000,000 without its
        // sign, giving +50; dividing by the negative value would show a fall.
        H header;
    } cases[] = {
        {"2025-02", {-500'000, 50.0, QStringLiteral("2025-01"), -1'000'000}},  // against the magnitude
        {"2025-01", {-1'000'000, std::nullopt, std::nullopt, 0}},              // the first point
        {"2025-04", {200, std::nullopt, QStringLiteral("2025-03"), 0}},        // after a zero: no change
        {"2024-12", {77, std::nullopt, std::nullopt, 0}},                      // not a point: the live figure
    };
    for (const Case& c : cases)
        EXPECT_EQ(assets::NetWorthOverview::headerFigure(points, QLatin1String(c.key), 77), c.header) << c.key;
}

TEST(NetWorthOverview, ChangePillAndSignedAmounts)
{
    using D = assets::NetWorthOverview::Direction;
    // The direction follows the rounded percentage: 0.04 shows as 0.0% and is flat, 0.06 shows as
    // 0.1% and is up. The text has no sign, so -12.34 reads 12.3% and only the direction tells
    // that it fell.
    struct Case {
        double percent;
        D direction;
        const char* text;
    } cases[] = {{0.04, D::flat, "0.0%"}, {0.06, D::up, "0.1%"}, {-12.34, D::down, "12.3%"}, {0, D::flat, "0.0%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(assets::NetWorthOverview::changeDirection(c.percent), c.direction) << c.percent;
        EXPECT_EQ(assets::NetWorthOverview::changePercentText(c.percent), QLatin1String(c.text)) << c.percent;
    }
    // The Unicode left-to-right isolate and the mark that closes it. The sign must come right
    // after the opening mark, inside the isolate, so that it stays before the amount in
    // right-to-left text.
    const QString lri(QChar(0x2066)), pdi(QChar(0x2069));
    EXPECT_TRUE(assets::NetWorthOverview::signedMoneyText(-5, true).startsWith(lri + u'-'));
    EXPECT_TRUE(assets::NetWorthOverview::signedMoneyText(5, true).startsWith(lri + u'+'));
    EXPECT_FALSE(assets::NetWorthOverview::signedMoneyText(5, false).contains(u'+'));
    // Zero gets no plus even when one is asked for, as it is no gain.
    EXPECT_FALSE(assets::NetWorthOverview::signedMoneyText(0, true).contains(u'+'));
    EXPECT_TRUE(assets::NetWorthOverview::signedMoneyText(0, true).endsWith(pdi));
}

TEST(NetWorthTrend, VerticalRangeKeepsRoomAroundTheValues)
{
    struct Case {
        QList<double> values;
        // For 100 to 200 the span is 100 and a fifth of it, 20, is added at both ends. A flat line
        // has no span, so the room comes from the value: 0.2% of 5,000,000 is 10,000. With no
        // points the range 0 to 1 gets the least room of 1, giving -1 to 2.
        double yMin, yMax;
    } cases[] = {
        {{5'000'000, 5'000'000, 5'000'000}, 4'990'000, 5'010'000},  // flat: 0.2% of the top
        {{0, 0}, -1, 1},                                            // all zero: at least 1
        {{100, 200, 150}, 80, 220},                                 // a fifth of the span
        {{-300, -100}, -340, -60},
        {{}, -1, 2},                                                // nothing: 0 to 1
    };
    for (const Case& c : cases) {
        QList<Point> points;
        for (double v : c.values) points.append({QString::number(points.size()), v});
        const assets::NetWorthTrendGeometry g = assets::NetWorthTrendGeometry::of(points, QString());
        EXPECT_DOUBLE_EQ(g.yMin(), c.yMin) << c.values.size();
        EXPECT_DOUBLE_EQ(g.yMax(), c.yMax) << c.values.size();
    }
}

TEST(NetWorthTrend, LabelsEveryStrideAndTheLastPoint)
{
    struct Case {
        int count;
        // The stride is the count divided by 8, rounded up: 8 points give 1, 10 give 2, 17 and 24
        // give 3. The last point is added when the stride misses it, so 24 points have eight
        // labels up to 21 and a ninth at 23.
        int stride;
        QList<int> labels;
        // Never below 1: a single point has index 0 but gives 1 here.
        int lastIndex;
    } cases[] = {
        {1, 1, {0}, 1},
        {2, 1, {0, 1}, 1},
        {8, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 7},
        {10, 2, {0, 2, 4, 6, 8, 9}, 9},
        {17, 3, {0, 3, 6, 9, 12, 15, 16}, 16},
        {24, 3, {0, 3, 6, 9, 12, 15, 18, 21, 23}, 23},
    };
    for (const Case& c : cases) {
        QList<Point> points;
        for (int i = 0; i < c.count; ++i) points.append({QString::number(i), double(i)});
        const assets::NetWorthTrendGeometry g = assets::NetWorthTrendGeometry::of(points, QString());
        EXPECT_EQ(g.labelStride, c.stride) << c.count;
        EXPECT_EQ(g.labelIndices, c.labels) << c.count;
        EXPECT_EQ(g.lastIndex, c.lastIndex) << c.count;
    }
}

TEST(NetWorthTrend, MarksTheActivePointElseTheLast)
{
    const QList<Point> points{{"2025-01", 1}, {"2025-02", 2}, {"2025-03", 3}};
    EXPECT_EQ(assets::NetWorthTrendGeometry::of(points, QStringLiteral("2025-02")).highlighted, 1);
    // A key that matches no point falls back to the last index; with no points at all there is
    // nothing to mark, whatever the key.
    EXPECT_EQ(assets::NetWorthTrendGeometry::of(points, QStringLiteral("2024-12")).highlighted, 2);
    EXPECT_EQ(assets::NetWorthTrendGeometry::of({}, QStringLiteral("2024-12")).highlighted, std::nullopt);
}

TEST(NetWorthTrend, AClickPicksTheNearestPoint)
{
    struct Case {
        // A position in units of points, rounded to the nearest with halves away from zero. With
        // 10 points, 3.5 gives 4, while -0.5 and 9.5 round to -1 and 10, outside the list, and
        // pick nothing. NaN must be turned away before any conversion, since converting it to int
        // is undefined in C++.
        double x;
        std::optional<int> index;
    } cases[] = {{3.5, 4}, {3.49, 3}, {-0.4, 0}, {-0.5, std::nullopt}, {9.4, 9}, {9.5, std::nullopt}, {NAN, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(assets::netWorthTrendIndexAt(c.x, 10), c.index) << c.x;
}

}  // namespace netWorthOverviewTest
