/*
 * Checks how revenue is divided among apps. One test passes bare amounts and compares shares and
 * their texts; the other passes whole reports and checks which amount is taken from each. Both
 * keep the overall total apart from the sum of the apps.
 */
#include "model/admin/AdminRevenueFigures.h"

#include <gtest/gtest.h>

namespace adminRevenueFiguresTest {

using namespace pennrook::model::admin;

AdminRevenue withPeriodTotal(double total)
{
    AdminRevenue r;
    r.periodRevenue = AdminRevenue::PeriodRevenue{total, total, 0};
    return r;
}

TEST(RevenueFigures, AppsShareWhatTheyEarnedTogether)
{
    struct Case {
        const char* what;
        QList<double> amounts;
        double appsTotal;
        QList<double> shares;
        QStringList texts;
    };
    // An app without income among earning ones shows 0%, but when all amounts are zero there is
    // nothing to divide by, so each share is 0 with a dash as its text.
    const Case cases[] = {
        {"one app", {500}, 500, {1}, {"100%"}},
        {"a third and two", {100, 200}, 300, {1.0 / 3, 2.0 / 3}, {"33%", "67%"}},
        {"an app that earned nothing", {0, 80}, 80, {0, 1}, {"0%", "100%"}},
        {"nobody earned", {0, 0}, 0, {0, 0}, {"\u2014", "\u2014"}},
        {"no apps", {}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The total of 7 matches none of the sums in the table, which shows that it is passed
        // through and not added up.
        const RevenueFigures figures = revenueFigures(std::optional<double>(7), c.amounts);
        EXPECT_EQ(figures.total, 7);
        EXPECT_DOUBLE_EQ(figures.appsTotal, c.appsTotal);
        // Stops the test before the loop could index past a shorter list.
        ASSERT_EQ(figures.apps.size(), c.amounts.size());
        for (qsizetype i = 0; i < c.amounts.size(); ++i) {
            EXPECT_DOUBLE_EQ(figures.apps[i].amount, c.amounts[i]);
            EXPECT_DOUBLE_EQ(figures.apps[i].share, c.shares[i]);
            EXPECT_EQ(figures.apps[i].shareText, c.texts[i]);
        }
    }
}

TEST(RevenueFigures, TheTotalIsTheReportInScopesAndEachAppCountsWhatItsReportOffers)
{
    AdminRevenue seriesOnly;
    seriesOnly.revenueSeries = QList<AdminRevenue::SeriesPoint>{
        {QStringLiteral("2025-03-01"), QStringLiteral("monthly"), QStringLiteral("apple"), 30}};
    AdminRevenue nothing;
    const AdminRevenue inScope = withPeriodTotal(1000);  // as several apps' merged report may say

    // The apps count 60 from a period total, 30 from a series and 0 from an empty report. Their
    // sum of 90 does not replace the 1000.
    const RevenueFigures figures = revenueFigures(inScope, {withPeriodTotal(60), seriesOnly, nothing}, false);
    EXPECT_EQ(figures.total, 1000);
    ASSERT_EQ(figures.apps.size(), 3);
    EXPECT_EQ(figures.apps[0].amount, 60);
    EXPECT_EQ(figures.apps[1].amount, 30);
    EXPECT_EQ(figures.apps[2].amount, 0);  // an app offering no figure counts nothing
    EXPECT_EQ(figures.appsTotal, 90);

    // An app's own 60 does not stand in for the missing total.
    EXPECT_EQ(revenueFigures(std::nullopt, {withPeriodTotal(60)}, false).total, std::nullopt);  // nothing in scope yet
    EXPECT_EQ(revenueFigures(nothing, {}, true).total, std::nullopt);  // a report without any total
}

}  // namespace adminRevenueFiguresTest
