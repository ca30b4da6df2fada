/*
 * Checks how the overview's state becomes the inputs for its figures, and which texts, download
 * range and top countries go with it. The state is filled by hand and passed through
 * adminOverviewInputs, or first narrowed to some apps by adminOverviewKeepApps, which changes it
 * in place. A report that lacks an app in scope is withheld rather than shown as if complete. The
 * country cases build a downloads scope with known totals, so that row count, order and bar
 * lengths can be worked out by hand.
 */
#include "model/admin/AdminOverviewInputs.h"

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
    // The choice is the shortest range that still covers the window's first day, counted with
    // today: 3 days fit the month, 34 and 65 the quarter, 95 and 338 the year, and 368 need
    // everything.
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
    // The streamed text tells which case failed; an all-time period has no year or month and
    // prints as 0-0.
    for (const Case& c : cases)
        EXPECT_EQ(adminOverviewDownloadsRange(c.rolling, c.period, now), c.range)
            << c.rolling << " " << c.period.year.value_or(0) << "-" << c.period.month.value_or(0);
}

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
    // The January point is older than the 30 days up to March 2, so it must not appear among the
    // window's dates.
    s.daily = {point("2025-03-01", 1), point("2025-03-02", 2), point("2025-01-01", 9)};
    s.apps = {{QStringLiteral("pennrook"), QStringLiteral("Pennrook"), {point("2025-03-01", 1)}, report},
              {QStringLiteral("A"), QStringLiteral("App A"), {}, std::nullopt}};
    s.revenue = report;
    AdminOverviewInputs in = adminOverviewInputs(s);
    EXPECT_FALSE(in.revenue.has_value());  // App A's report is missing
    // Only dates that have a point are listed, two here and not thirty.
    EXPECT_EQ(in.windowDates, (QStringList{"2025-03-01", "2025-03-02"}));  // the 30 days only
    ASSERT_EQ(in.apps.size(), 2);
    EXPECT_EQ(in.appPeriodRevenue.size(), 2);
    // The list keeps a place for App A, unset, so its entries still line up with the apps.
    EXPECT_FALSE(in.appPeriodRevenue[1].has_value());

    s.apps[1].revenuePage = report;
    in = adminOverviewInputs(s);
    // ASSERT leaves the test on failure; with EXPECT the lines below would go on to read an empty
    // optional.
    ASSERT_TRUE(in.revenue.has_value());
    // Taken from the state's own report: adding up the two app pages would give 240.
    EXPECT_EQ(in.revenue->mrrEstimate, 120);
    EXPECT_EQ(in.revenue->activeSubscribers, 4);
    EXPECT_EQ(adminOverviewMetrics(in).size(), 12);
}

// The apps kept are the only ones counted: their series by day, their reports merged, their
// accounts; and the page names those left out.
TEST(AdminOverviewPage, KeepingSomeAppsCountsThemAloneAndNamesTheOthers)
{
    AdminRevenue a, b;
    a.mrrEstimate = 100;
    // An empty series is still a series. Leaving it unset, as in b, means that the report has
    // none, and that is what hasRevenueForAllApps turns on below.
    a.revenueSeries = QList<AdminRevenue::SeriesPoint>{};
    b.mrrEstimate = 50;
    AdminOverviewState s;
    s.revenue = a;
    s.totalAccounts = 99;
    s.apps = {{QStringLiteral("pennrook"), QStringLiteral("Pennrook"), {point("2025-03-02", 2), point("2025-03-01", 1)}, a},
              {QStringLiteral("A"), QStringLiteral("App A"), {point("2025-03-01", 5)}, b},
              {QStringLiteral("B"), QStringLiteral("App B"), {point("2025-03-01", 7)}, std::nullopt}};
    // The call replaces the apps, merged report, daily points and account totals in s. The braces
    // copy the chosen apps first, so the list does not refer to the one being replaced.
    adminOverviewKeepApps(s, {s.apps[0], s.apps[1]}, AdminUsersTotals{{8, 1, 2, 3, 2}, 9, 4});
    ASSERT_EQ(s.apps.size(), 2);
    ASSERT_TRUE(s.revenue.has_value());
    // 100 + 50 from the two kept reports. App B has no report, but it is out of scope and so does
    // not hold the sum back.
    EXPECT_EQ(s.revenue->mrrEstimate, 150);
    EXPECT_FALSE(s.hasRevenueForAllApps);  // App A's report has no series
    ASSERT_EQ(s.daily.size(), 2);
    EXPECT_EQ(s.daily.front().date, QStringLiteral("2025-03-01"));
    // March 1 adds 1 and 5 from the kept apps, without App B's 7. Pennrook's points were given
    // newest first, yet the merged days run oldest first.
    EXPECT_EQ(s.daily.front().newSignups, 6);
    EXPECT_EQ(s.totalAccounts, 9);
    EXPECT_EQ(s.online, 4);
    EXPECT_EQ(s.tiers->trial, 3);
    adminOverviewKeepApps(s, {s.apps[0]}, std::nullopt);
    EXPECT_EQ(s.revenue->mrrEstimate, 100);
    EXPECT_TRUE(s.hasRevenueForAllApps);
    // Without new totals the earlier 9 is cleared; keeping it would show two apps' accounts for a
    // scope of one.
    EXPECT_EQ(s.totalAccounts, std::nullopt);

    // A single name stands alone; with three, commas separate the names and "and" joins the last
    // one.
    EXPECT_EQ(adminOverviewMissingAppsNote({QStringLiteral("Tamsel")}), QStringLiteral("Figures leave out Tamsel, which didn't answer."));
    EXPECT_EQ(adminOverviewMissingAppsNote({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
              QStringLiteral("Figures leave out A, B and C, which didn't answer."));
}

TEST(AdminOverviewPage, TheEstimatesNoteNamesTheDisplayCurrency)
{
    AdminCurrencyDisplay usd;
    usd.currency = AdminCurrency::usd;
    EXPECT_TRUE(adminOverviewEstimatesNote(usd).startsWith(QStringLiteral("Financial metrics are estimates in USD, not")));
    // A default display is in IDR.
    EXPECT_TRUE(adminOverviewEstimatesNote({}).contains(QStringLiteral("in IDR,")));
}

// `n` countries with totals 2n, 2n - 2, … 2 split evenly between two apps, except that the last
// country has downloads of the first app only (twice as many, so its total stays 2).
AdminDownloadsScope topCountriesScope(int n)
{
    // Countries refer to apps by these ids, while the scope's list uses other keys; only the
    // display names are common to both.
    const QString own = QStringLiteral("6479462721"), other = QStringLiteral("6502817736");
    AdminDownloads d;
    d.configured = true;
    d.apps = {{own, QStringLiteral("Pennrook"), 0, 0, 0, {}}, {other, QStringLiteral("Tamsel"), 0, 0, 0, {}}};
    for (int i = 0; i < n; ++i) {
        // For n = 4 the halves are 4, 3, 2, 1 and the totals 8, 6, 4, 2, so the countries are
        // already in falling order.
        const qint64 half = n - i;
        // Codes run CA, CB, CC and so on, which lets a test check a row's place from its code
        // alone.
        const QString code = QStringLiteral("C") + QChar(u'A' + i);
        if (i + 1 < n) d.countries.append({code, {{own, half}, {other, half}}, 2 * half});
        else d.countries.append({code, {{own, 2 * half}}, 2 * half});
    }
    return AdminDownloadsScope::make(d, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("T"), QStringLiteral("Tamsel")}},
                                     true, {QStringLiteral("pennrook"), QStringLiteral("Pennrook")});
}

TEST(AdminOverviewPage, TheTopCountriesAreTheFirstSixAndTheLinkCountsAllFromSevenOn)
{
    // Six and seven sit on either side of the limit: with six countries the rows show them all, so
    // the link has no count; with seven it names the full number while the rows stay at six.
    const struct {
        int countries;
        qsizetype rows;
        const char* link;
    } cases[] = {
        {0, 0, "Open Downloads"},
        {1, 1, "Open Downloads"},
        {6, 6, "Open Downloads"},
        {7, 6, "See all 7 countries"},
        {14, 6, "See all 14 countries"},
    };
    for (const auto& c : cases) {
        const AdminOverviewTopCountries top = adminOverviewTopCountries(topCountriesScope(c.countries), AdminDownloadsRange::quarter);
        EXPECT_EQ(top.rows.size(), c.rows) << c.countries;
        EXPECT_EQ(top.link, QString::fromLatin1(c.link)) << c.countries;
        EXPECT_EQ(top.caption, QStringLiteral("Downloads \u00B7 Last 90 days")) << c.countries;
        for (qsizetype i = 0; i < top.rows.size(); ++i) EXPECT_EQ(top.rows[i].country.code, QStringLiteral("C") + QChar(char16_t(u'A' + i)));
    }
    EXPECT_EQ(adminOverviewTopCountries(topCountriesScope(2), AdminDownloadsRange::all).caption, QStringLiteral("Downloads \u00B7 All time"));
}

TEST(AdminOverviewPage, EachTopCountrysBarIsSplitByAppOnTheFirstCountrysScale)
{
    const AdminOverviewTopCountries top = adminOverviewTopCountries(topCountriesScope(4), AdminDownloadsRange::month);
    ASSERT_EQ(top.rows.size(), 4);
    // A part pairs a colour with a fraction of the full bar width; adding up the fractions gives
    // the length of the whole bar.
    const auto sum = [](const QList<std::pair<int, double>>& parts) {
        double s = 0;
        for (const auto& p : parts) s += p.second;
        return s;
    };
    // The first country (8, split 4 : 4) fills its bar; the others are shorter in proportion.
    ASSERT_EQ(top.rows[0].parts.size(), 2);
    EXPECT_DOUBLE_EQ(top.rows[0].parts[0].second, 0.5);
    EXPECT_DOUBLE_EQ(sum(top.rows[0].parts), 1.0);
    // The second country has 3 + 3 = 6 against the first country's 8.
    EXPECT_DOUBLE_EQ(sum(top.rows[1].parts), 6.0 / 8);
    // The last country has none of the second app: a part of 0 in that app's place.
    ASSERT_EQ(top.rows[3].parts.size(), 2);
    // The total of 2 is all the first app's. The 0 part after it keeps the second app at index 1,
    // so that colours can be compared by position.
    EXPECT_DOUBLE_EQ(top.rows[3].parts[0].second, 2.0 / 8);
    EXPECT_DOUBLE_EQ(top.rows[3].parts[1].second, 0.0);
    // Each part in its app's colour, in the scope's order.
    EXPECT_NE(top.rows[0].parts[0].first, top.rows[0].parts[1].first);
    EXPECT_EQ(top.rows[3].parts[1].first, top.rows[0].parts[1].first);
}

}  // namespace adminOverviewPageTest
