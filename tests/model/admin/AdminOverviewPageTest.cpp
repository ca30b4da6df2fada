/*
 * Checks the step from the overview page's state to the inputs of its figures, plus the download
 * range and the note on estimates. The state holds merged daily points and a report next to the
 * per-app ones, and adminOverviewInputs decides what is complete enough to count. Times are fixed
 * in UTC, so the day counts do not depend on the machine.
 */
#include "model/admin/AdminOverviewPage.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminOverviewPageTest {

using namespace pennrook::model::admin;

TEST(AdminOverviewPage, TheDownloadsRangeReachesBackToTheWindowsFirstDay)
{
    const QDateTime now(QDate(2025, 9, 3), QTime(10, 0), QTimeZone::utc());
    struct Case {
        bool rolling;
        AdminPeriod period;
        AdminDownloadsRange range;
    };
    // Calendar months are measured from their first day to now, so the same month needs a longer
    // range as time passes. August has 31 days, which with 3 in September makes 34, too many for
    // the month range.
    const Case cases[] = {
        {true, AdminPeriod::allTime(), AdminDownloadsRange::month},        // the last 30 days
        {false, AdminPeriod::allTime(), AdminDownloadsRange::all},
        {false, AdminPeriod::monthOf(2025, 9), AdminDownloadsRange::month},    // this month, early on
        {false, AdminPeriod::monthOf(2025, 8), AdminDownloadsRange::quarter},  // Aug 1 is 34 days back
        {false, AdminPeriod::monthOf(2025, 7), AdminDownloadsRange::quarter},  // 65 days with today
        {false, AdminPeriod::monthOf(2025, 6), AdminDownloadsRange::year},     // 95 days
        {false, AdminPeriod::monthOf(2024, 9), AdminDownloadsRange::all},      // Sep 1 2024: 368 days
        {false, AdminPeriod::monthOf(2024, 10), AdminDownloadsRange::year},    // 338 days
    };
    for (const Case& c : cases)
        EXPECT_EQ(adminOverviewDownloadsRange(c.rolling, c.period, now), c.range)
            << c.rolling << " " << c.period.year.value_or(0) << "-" << c.period.month.value_or(0);
}

// The user total is the same for each point, so only the date and sign-ups tell points apart.
AdminDailyPoint point(const char* date, qint64 signups)
{
    AdminDailyPoint p;
    p.date = QString::fromLatin1(date);
    p.newSignups = signups;
    p.totalUsers = 10;
    return p;
}

TEST(AdminOverviewPage, RevenueCountsOnlyWhenEveryAppInScopeHasItsPage)
{
    const QDateTime now(QDate(2025, 3, 2), QTime(10, 0), QTimeZone::utc());
    AdminRevenue report;
    report.mrrEstimate = 120;
    report.activeSubscribers.total = 4;
    AdminOverviewState s;
    s.now = now;
    s.rolling = true;
    // Two points lie within the 30 days up to March 2 and one lies well before them, to show that
    // the window is applied.
    s.daily = {point("2025-03-01", 1), point("2025-03-02", 2), point("2025-01-01", 9)};
    s.apps = {{QStringLiteral("pennrook"), QStringLiteral("Pennrook"), {point("2025-03-01", 1)}, report},
              {QStringLiteral("A"), QStringLiteral("App A"), {}, std::nullopt}};
    // The merged report is set even so; it is App A's empty page that keeps it out of the inputs.
    s.revenue = report;
    AdminOverviewInputs in = adminOverviewInputs(s);
    EXPECT_FALSE(in.revenue.has_value());  // App A's report is missing
    EXPECT_EQ(in.windowDates, (QStringList{"2025-03-01", "2025-03-02"}));  // the 30 days only
    // App A has neither days nor a report, yet it stays in the list: dropping it would make the
    // scope look complete.
    ASSERT_EQ(in.apps.size(), 2);
    EXPECT_EQ(in.appPeriodRevenue.size(), 2);
    EXPECT_FALSE(in.appPeriodRevenue[1].has_value());

    // With the last page filled in, the same state now passes its report on.
    s.apps[1].revenuePage = report;
    in = adminOverviewInputs(s);
    ASSERT_TRUE(in.revenue.has_value());
    // The value is the merged report's 120 and is not added up again from the two pages.
    EXPECT_EQ(in.revenue->mrrEstimate, 120);
    EXPECT_EQ(in.revenue->activeSubscribers, 4);
    EXPECT_EQ(adminOverviewMetrics(in).size(), 12);
}

TEST(AdminOverviewPage, TheEstimatesNoteNamesTheDisplayCurrency)
{
    AdminCurrencyDisplay usd;
    usd.currency = AdminCurrency::usd;
    EXPECT_TRUE(adminOverviewEstimatesNote(usd).startsWith(QStringLiteral("Financial metrics are estimates in USD, not")));
    EXPECT_TRUE(adminOverviewEstimatesNote({}).contains(QStringLiteral("in IDR,")));
}

}  // namespace adminOverviewPageTest
