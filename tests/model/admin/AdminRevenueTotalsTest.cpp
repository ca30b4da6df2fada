/*
 * Checks how admin revenue reports are totalled, merged across apps, sorted by activity and tagged
 * with their app. The two builders below make dated series points and activity events, and the
 * tests put them into hand-made reports and compare exact results. A recurring rule is the
 * difference between an unknown figure, an empty optional, and a known zero. The tests share no
 * state, so they can run in any order.
 */
#include "model/admin/AdminRevenueTotals.h"

#include <gtest/gtest.h>

namespace adminRevenueTotalsTest {

using namespace pennrook::model::admin;

AdminRevenue::SeriesPoint point(const char* date, const char* source, double amount)
{
    return {QString::fromLatin1(date), QStringLiteral("monthly"), QString::fromLatin1(source), amount};
}

// The id repeats the date, so two events of one date also share an id and differ here just by
// amount. Without a third argument the grand total stays unknown.
AdminActivityEvent event(const char* date, double amount, std::optional<double> grandTotal = {})
{
    AdminActivityEvent e;
    e.date = QString::fromLatin1(date);
    e.id = e.date;
    e.amount = amount;
    e.grandTotal = grandTotal;
    return e;
}

TEST(AdminRevenueTotals, PeriodTotalTakesTheFirstFigureOnOffer)
{
    // Two sources disagree on purpose, 100 against 90, so the expected 100 shows which one is read
    // first.
    AdminRevenue both;
    both.periodRevenue = AdminRevenue::PeriodRevenue{100, 60, 40};
    both.revenueSummary = AdminRevenue::Summary{90, 0, 90};
    AdminRevenue estimateAndSeries;
    estimateAndSeries.totalRevenueEstimate = 500;
    estimateAndSeries.revenueSeries = QList{point("2025-03-01", "apple", 7), point("2025-03-02", "lynk", 3)};
    AdminRevenue activityOnly;
    // The first event counts with its grand total of 12 rather than its amount of 10, the second
    // with its amount of 5, which makes the 17 expected below.
    activityOnly.recentActivity = {event("2025-03-01", 10, 12), event("2025-03-02", 5)};

    struct Case {
        const char* what;
        // A reference may be bound to the temporary report in the last row because brace
        // initialization of an aggregate extends the temporary's life to that of the array.
        const AdminRevenue& report;
        bool allTime;
        std::optional<double> total;
        double orZero;
    };
    const Case cases[] = {
        {"period revenue wins", both, false, 100, 100},
        {"estimate for all time", estimateAndSeries, true, 500, 500},
        {"series for a month", estimateAndSeries, false, 10, 10},
        {"nothing but activity", activityOnly, false, std::nullopt, 17},
        {"nothing at all", AdminRevenue{}, true, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(periodTotal(c.report, c.allTime), c.total);
        EXPECT_EQ(periodTotalOrZero(c.report, c.allTime), c.orZero);
    }
}

TEST(AdminRevenueTotals, MergeSumsAndKeepsOnlyWhatEveryAppHas)
{
    AdminRevenue a;
    a.mrrEstimate = 10;
    a.activeSubscribers = {3, 1, 1, 1};
    // Churn is worked out again from the sums, not averaged: 3 + 1 churned of 8 + 8 decisions is 4
    // / 16, or 25 percent.
    a.churn.churned = 3;
    a.churn.decisions = 8;
    a.trial.active = 2;
    a.periodRevenue = AdminRevenue::PeriodRevenue{100, 60, 40};
    a.revenueSeries = QList{point("2025-03-02", "apple", 100)};
    a.trend = QList<AdminRevenue::TrendPoint>{{QStringLiteral("2025-02"), 5}, {QStringLiteral("2025-01"), 1}};
    a.recentActivity = {event("2025-03-01", 1), event("2025-03-03", 1)};
    a.activityNextCursor = QStringLiteral("x");
    AdminRevenue b;
    b.mrrEstimate = 5;
    b.activeSubscribers = {1, 1, 0, 0};
    b.churn.churned = 1;
    b.churn.decisions = 8;
    // This app has no period revenue, so its series stands in: 10 + 5 gives 15, 10 and 5, which
    // added to 100, 60 and 40 makes 115, 70 and 45.
    b.revenueSeries = QList{point("2025-03-01", "apple", 10), point("2025-03-01", "lynk", 5)};
    b.trend = QList<AdminRevenue::TrendPoint>{{QStringLiteral("2025-02"), 2}};
    b.recentActivity = {event("2025-03-02", 1)};
    b.activityNextCursor = QStringLiteral("y");
    b.priceCoverage = AdminRevenue::PriceCoverage{1, 2, 3};

    const AdminRevenue m = merged({a, b});
    EXPECT_EQ(m.mrrEstimate, 15);
    EXPECT_EQ(m.activeSubscribers, (AdminRevenue::Subscribers{4, 2, 1, 1}));
    EXPECT_EQ(m.churn.ratePercent, 25);
    EXPECT_EQ(m.trial.active, std::nullopt);  // the second app does not say
    EXPECT_EQ(m.newSubscribers.lastMonth, 0);
    EXPECT_EQ(m.periodRevenue, (AdminRevenue::PeriodRevenue{115, 70, 45}));
    ASSERT_TRUE(m.revenueSeries.has_value());
    EXPECT_EQ(m.revenueSeries->front().date, QStringLiteral("2025-03-01"));
    EXPECT_EQ(m.revenueSeries->size(), 3);
    // Months come out oldest first although the first app lists them the other way round, and the
    // shared month is summed, 5 + 2 = 7.
    const QList<AdminRevenue::TrendPoint> trend{{QStringLiteral("2025-01"), 1}, {QStringLiteral("2025-02"), 7}};
    EXPECT_EQ(m.trend, trend);
    QStringList dates;
    for (const auto& e : m.recentActivity) dates << e.date;
    EXPECT_EQ(dates, (QStringList{"2025-03-03", "2025-03-02", "2025-03-01"}));
    // Each app brought its own cursor, and the merged report carries neither.
    EXPECT_EQ(m.activityNextCursor, std::nullopt);
    // Unlike the trial count, coverage given by one app alone is kept as it is.
    EXPECT_EQ(m.priceCoverage, (AdminRevenue::PriceCoverage{1, 2, 3}));
    EXPECT_TRUE(m.pendingLynkPurchases.has_value());

    // Without the second app's decisions the rate is not known, while the sums still are.
    AdminRevenue noDecisions = b;
    noDecisions.churn.decisions.reset();
    const AdminRevenue partial = merged({a, noDecisions});
    EXPECT_EQ(partial.churn.ratePercent, std::nullopt);
    // The 8 is the first app's alone, a sum over what is known, whereas the rate needs the figure
    // from both.
    EXPECT_EQ(partial.churn.decisions, 8);

    // An app without a series leaves the merged series and its period revenue unknown.
    AdminRevenue bare = b;
    bare.revenueSeries.reset();
    const AdminRevenue noSeries = merged({a, bare});
    EXPECT_FALSE(noSeries.revenueSeries.has_value());
    EXPECT_FALSE(noSeries.periodRevenue.has_value());

    // A single report comes back unchanged, down to its cursor and its unsorted trend.
    EXPECT_EQ(merged({a}), a);
}

TEST(AdminRevenueTotals, EventsNewestFirstKeepTheOrderOfOneDate)
{
    // Amounts 1 and 3 share a date, so an unstable sort could swap them and fail the comparison.
    QList<AdminActivityEvent> events{event("2025-03-01", 1), event("2025-03-02", 2), event("2025-03-01", 3),
                                     event("2025-03-03", 4)};
    QList<double> amounts;
    for (const auto& e : newestActivityFirst(events)) amounts << e.amount;
    EXPECT_EQ(amounts, (QList<double>{4, 2, 1, 3}));
    EXPECT_EQ(events.size(), 4);  // the caller's list is left as it was
    EXPECT_EQ(events.front().amount, 1);
}

TEST(AdminRevenueTotals, TaggingMarksEveryEventWithItsApp)
{
    AdminRevenue r;
    r.recentActivity = {event("2025-03-01", 1), event("2025-03-02", 2)};
    const AdminRevenue t = tagged(r, QStringLiteral("A1"), QStringLiteral("Second"));
    for (const auto& e : t.recentActivity) {
        EXPECT_EQ(e.appID, QStringLiteral("A1"));
        EXPECT_EQ(e.appName, QStringLiteral("Second"));
    }
}

}  // namespace adminRevenueTotalsTest
