/*
 * Checks the spending widget at two levels: the calculations behind the heatmap and the bars, and
 * the texts, symbols and links that a drawn canvas holds. The drawing tests build a snapshot with
 * withSpending, pass it through drawnSpending and question the canvas that comes back, so no
 * pixels are compared. Many expected figures hang on the fixture moment, 10 March 2025: on another
 * day, today's amount and the daily average would differ.
 */
#include "widgets/SpendingWidgetView.h"

#include "WidgetFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace spendingWidgetTest {

using namespace pennrook::widgets;
using namespace widgetFixtures;
using namespace Qt::StringLiterals;
using pennrook::ui::Scheme;

// The list has 31 places, one for each day of March, with amounts on the 1st and on the 10th,
// which is the fixture's today. spent is not summed from them: a test may pass 300 while the days
// add up to 150.
Snapshot withSpending(double spent, double lastMonth, const QString& month = u"2025-03"_s)
{
    Snapshot s = fixtureSnapshot();
    Snapshot::Spending sp;
    sp.month = month;
    sp.spent = spent;
    sp.lastMonthSpent = lastMonth;
    sp.daily = QList<double>(31, 0.0);
    sp.daily[0] = 50;
    sp.daily[9] = 100;
    sp.topCategory = u"Food"_s;
    sp.topCategoryAmount = 80;
    s.spending = sp;
    return s;
}

// date is the moment of the timeline entry, not of the snapshot, so a later one shows old figures
// in a new month.
WidgetCanvas drawnSpending(const std::optional<Snapshot>& s, WidgetFamily family, bool redacted = false,
                           QDateTime date = fixtureNow())
{
    WidgetCanvas canvas(nullptr, Scheme::light);
    drawSpendingWidget(canvas, date, s, fixtureEnv(family, redacted));
    return canvas;
}

TEST(SpendingHeatmap, MonthLayoutStartsOnMonday)
{
    // The numbers are the days in the month, the empty cells before the 1st in a week that starts
    // on Monday, and the rows. June 2025 has 6 empty cells and 30 days: 36 cells need 6 rows.
    const struct {
        const char* month;
        MonthHeatmap::MonthLayout layout;
    } cases[] = {
        {"2021-02", {28, 0, 4}},  // 28 days from a Monday
        {"2025-06", {30, 6, 6}},  // from a Sunday
        {"2024-12", {31, 6, 6}},
        {"2025-03", {31, 5, 6}},  // from a Saturday
        {"2025", {30, 0, 5}},     // what does not read gets the fallback
        {"2025-03-01", {30, 0, 5}},
        {"march", {30, 0, 5}},
        {"2025-13", {30, 0, 5}},
    };
    for (const auto& c : cases) EXPECT_EQ(MonthHeatmap::layout(QString::fromLatin1(c.month)), c.layout) << c.month;
}

TEST(SpendingHeatmap, LevelsAndShadesUseTheSquareRootOfTheShare)
{
    // The root of 25/100 is 0.5. Amounts above the top are capped at 1; a top of zero, or an
    // amount that is not a number, gives 0.
    EXPECT_DOUBLE_EQ(MonthHeatmap::level(25, 100), 0.5);
    EXPECT_DOUBLE_EQ(MonthHeatmap::level(400, 100), 1);
    EXPECT_DOUBLE_EQ(MonthHeatmap::level(25, 0), 0);
    EXPECT_DOUBLE_EQ(MonthHeatmap::level(std::numeric_limits<double>::quiet_NaN(), 100), 0);
    // A shade includes its upper bound: 0.25 is still shade 0, 0.2501 is shade 1. An amount of
    // half the top has level 0.7071.
    const struct {
        double level;
        int shade;
    } shades[] = {{0.01, 0}, {0.25, 0}, {0.2501, 1}, {0.5, 1}, {0.7071, 2}, {0.76, 3}, {1, 3}};
    for (const auto& c : shades) EXPECT_EQ(heatShadeIndex(c.level), c.shade) << c.level;
}

TEST(SpendingBars, HeightsFollowTheDaysLargestAmount)
{
    QList<double> values(30, 0.0);
    values[0] = 400;
    values[1] = 100;
    values[2] = std::numeric_limits<double>::quiet_NaN();
    const auto bars = DailyBars::layout(values, 10, {300, 30});
    ASSERT_EQ(bars.size(), 30);
    EXPECT_DOUBLE_EQ(bars[0].rect.height(), 30);
    // 100 is a quarter of 400 and the root of that is 0.5, so the bar gets the 4 of a stub plus
    // half of the other 26: 17.
    EXPECT_DOUBLE_EQ(bars[1].rect.height(), 4 + 26 * 0.5);
    EXPECT_DOUBLE_EQ(bars[2].rect.height(), 4);  // not a number: a stub, left out of the top
    EXPECT_DOUBLE_EQ(bars[9].rect.height(), 4);   // today, nothing spent
    EXPECT_DOUBLE_EQ(bars[10].rect.height(), 3);  // days to come
    // 29 gaps of 1.5 take 43.5 of the 300, which leaves 256.5 for 30 bars, or 8.55 each.
    EXPECT_NEAR(bars[0].rect.width(), 8.55, 1e-9);
    EXPECT_DOUBLE_EQ(bars[1].rect.left() - bars[0].rect.right(), 1.5);
    EXPECT_DOUBLE_EQ(bars[5].rect.bottom(), 30);
    // Below one the top counts as one.
    EXPECT_DOUBLE_EQ(DailyBars::layout({0.5}, 1, {10, 30})[0].level, std::sqrt(0.5));
    EXPECT_TRUE(DailyBars::layout({}, 1, {10, 30}).isEmpty());
}

TEST(SpendingWidget, ChangeAgainstLastMonthAndItsLabel)
{
    const WidgetCanvas more = drawnSpending(withSpending(150, 100), WidgetFamily::small);
    EXPECT_TRUE(more.hasText(u"$150"_s));
    EXPECT_TRUE(more.hasText(u"50%"_s));
    EXPECT_TRUE(more.hasText(u"vs Feb"_s));
    EXPECT_TRUE(more.symbols().contains(u"arrow.up.right"_s));
    const WidgetCanvas less = drawnSpending(withSpending(50, 100), WidgetFamily::medium);
    EXPECT_TRUE(less.symbols().contains(u"arrow.down.right"_s));
    EXPECT_TRUE(less.hasText(u"Top category"_s));
    EXPECT_TRUE(less.hasText(u"Food"_s));
    EXPECT_TRUE(less.hasText(u"MAR"_s));
    // With nothing spent last month there is no base for a percentage, so both the label and the
    // arrow are left out.
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        const WidgetCanvas none = drawnSpending(withSpending(50, 0), family);
        EXPECT_FALSE(none.hasText(u"vs Feb"_s));
        EXPECT_FALSE(none.symbols().contains(u"arrow.down.right"_s));
    }
    EXPECT_EQ(more.linkAt({80, 80}), fixtureLink(u"spending"_s));
}

TEST(SpendingWidget, LargeShowsEveryMonthAndTheDaysFigures)
{
    Snapshot s = withSpending(300, 200);
    Snapshot::Spending::Month jan;
    jan.month = u"2025-01"_s;
    jan.daily = QList<double>(31, 10.0);
    Snapshot::Spending::Month feb;
    feb.month = u"2025-02"_s;
    feb.daily = QList<double>(28, 20.0);
    s.spending->earlier = QList<Snapshot::Spending::Month>{jan, feb};
    const WidgetCanvas c = drawnSpending(s, WidgetFamily::large);
    // Today's $100 is the tenth place of the list, and $30 is the 300 spent over ten days.
    for (const char* text : {"JAN", "FEB", "MAR", "Today", "$100", "Average", "$30", "Last month", "$200", "Food"})
        EXPECT_TRUE(c.hasText(QString::fromLatin1(text))) << text;

    // A daily list shorter than today: nothing today, the average over the days the list has.
    s.spending->daily = QList<double>(5, 1.0);
    s.spending->earlier.reset();
    const WidgetCanvas shortList = drawnSpending(s, WidgetFamily::large);
    EXPECT_TRUE(shortList.hasText(u"$0"_s));
    // 300 over the five listed days.
    EXPECT_TRUE(shortList.hasText(u"$60"_s));
    EXPECT_FALSE(shortList.hasText(u"JAN"_s));
}

TEST(SpendingWidget, NewMonthAndSignedOutMessages)
{
    // An entry of April with March's figures: the month has just turned.
    const WidgetCanvas fresh =
        drawnSpending(withSpending(150, 100), WidgetFamily::small, false, QDateTime(QDate(2025, 4, 1), QTime(0, 0, 5)));
    EXPECT_TRUE(fresh.hasText(u"No spending yet this month"_s));
    EXPECT_TRUE(fresh.hasText(u"A fresh month"_s));
    const WidgetCanvas out = drawnSpending(std::nullopt, WidgetFamily::large);
    // Comparing the whole list also shows that nothing else is written when there is no snapshot.
    EXPECT_EQ(out.texts(), (QStringList{u"Spent this month"_s, u"Open Pennrook to get started"_s, u"Open Pennrook"_s}));
}

// The snapshot's own isHidden stays false here; the hiding comes from the environment's redaction
// alone.
TEST(SpendingWidget, HiddenKeepsHeaderAndAmountRowOnly)
{
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        const WidgetCanvas c = drawnSpending(withSpending(150, 100), family, true);
        EXPECT_TRUE(c.hasText(u"Amounts hidden"_s));
        EXPECT_TRUE(c.hasText(u"••••"_s));
        EXPECT_FALSE(c.hasText(u"50%"_s));
        EXPECT_FALSE(c.hasText(u"Food"_s));
        EXPECT_FALSE(c.hasText(u"MAR"_s));
    }
}

}  // namespace spendingWidgetTest
