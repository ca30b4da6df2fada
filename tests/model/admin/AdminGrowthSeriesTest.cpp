/*
 * Checks the numbers behind the admin growth chart: one point for each day, the CSV export and the
 * marks on both axes. adminGrowthPoints merges the apps' days with the report's revenue series
 * inside a window; the other functions work from finished points, a day count or a maximum. The
 * current time is fixed in UTC, so the windows are the same on every run.
 */
#include "model/admin/AdminGrowthSeries.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <cmath>

namespace adminGrowthChartTest {

using namespace pennrook::model::admin;

AdminDailyPoint day(const char* date, std::optional<double> revenue, std::optional<qint64> signups)
{
    AdminDailyPoint p;
    p.date = QString::fromLatin1(date);
    p.revenue = revenue;
    p.newSignups = signups;
    return p;
}

TEST(AdminGrowthChart, ADayMissingForOneAppFallsBackToTheSeriesOrGoesWithout)
{
    const QDateTime now(QDate(2025, 3, 3), QTime(9, 0), QTimeZone::utc());
    const AdminOverviewWindow window = AdminOverviewWindow::make(true, std::nullopt, now);
    // The first app lists Mar 2 twice and the second not at all. Two entries for two apps must not
    // pass for a complete day.
    const QList<QList<AdminDailyPoint>> apps = {{day("2025-03-01", 100, 2), day("2025-03-02", 50, 1), day("2025-03-02", 999, 9)},
                                                {day("2025-03-01", 20, 1)}};
    // This list says which days exist; its zeros never reach the points.
    const QList<AdminDailyPoint> combined = {day("2025-03-02", 0, 0), day("2025-03-01", 0, 0), day("not a day", 0, 0)};
    AdminRevenue report;
    report.revenueSeries = QList<AdminRevenue::SeriesPoint>{{QStringLiteral("2025-03-02T10:00:00Z"), {}, {}, 30},
                                                            {QStringLiteral("2025-03-02T12:00:00Z"), {}, {}, 12}};
    struct Case {
        bool everyRevenue;
        std::optional<double> secondDayRevenue;
    };
    // With the flag set, the incomplete day takes the sum of its series entries, 30 + 12 = 42;
    // otherwise its revenue is unknown. Customers have no such fallback.
    for (const Case c : {Case{true, 42.0}, Case{false, std::nullopt}}) {
        const auto points = adminGrowthPoints(apps, combined, report, c.everyRevenue, window);
        ASSERT_EQ(points.size(), 2);  // sorted, the unreadable day dropped
        EXPECT_EQ(points[0].date, QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc()));
        EXPECT_EQ(points[0].revenue, 120.0);  // both apps have the day
        EXPECT_EQ(points[0].customers, 3.0);
        EXPECT_EQ(points[1].revenue, c.secondDayRevenue);  // the second app has no such day
        EXPECT_EQ(points[1].customers, std::nullopt);
    }

    // No combined days in a month: every day of the window, from the series.
    const AdminOverviewWindow march = AdminOverviewWindow::make(false, AdminChartMonth{2025, 3}, now);
    const auto month = adminGrowthPoints({{}}, {}, report, true, march);
    // The window stops at the current day, Mar 3, so March has three days here, not 31. A day
    // without a series entry counts as 0.0, not as unknown.
    ASSERT_EQ(month.size(), 3);
    EXPECT_EQ(month[1].revenue, 42.0);
    EXPECT_EQ(month[0].revenue, 0.0);
}

TEST(AdminGrowthChart, TheExportWritesShortestNumbersAndNeverGuardsANegativeRevenue)
{
    const QList<AdminGrowthPoint> points = {
        {QDateTime(QDate(2025, 3, 1), QTime(0, 0), QTimeZone::utc()), 125000, 3},
        {QDateTime(QDate(2025, 3, 2), QTime(0, 0), QTimeZone::utc()), -5000, std::nullopt},
    };
    // Without a display currency the amount is repeated in IDR and both rate columns stay empty.
    // An apostrophe before the minus would turn the number into text. A missing customer count is
    // an empty field, not 0.0.
    EXPECT_EQ(adminGrowthCsv(points, {}),
              QStringLiteral("\"date_utc\",\"revenue_idr_estimate\",\"revenue_display_estimate\",\"display_currency\","
                             "\"fx_idr_per_usd\",\"fx_as_of\",\"new_customers\"\r\n"
                             "\"2025-03-01\",\"125000.0\",\"125000.0\",\"IDR\",\"\",\"\",\"3.0\"\r\n"
                             "\"2025-03-02\",\"-5000.0\",\"-5000.0\",\"IDR\",\"\",\"\",\"\"\r\n"));
}

// The bottom axis leaves the first and the last day to the plot's edges once there are three.
TEST(AdminGrowthChart, TheDateAxisLabelsInnerDaysSpreadOverTheWindow)
{
    // Eight days have six inner ones, all marked; nine have seven, so every second is marked.
    // Thirty step by 7 with equal room at both ends: 4 before the first mark and 4 from 25 to the
    // last index, 29.
    const struct {
        int count;
        QList<int> marked;
    } cases[] = {
        {0, {}},
        {1, {0}},
        {2, {0, 1}},
        {3, {1}},
        {8, {1, 2, 3, 4, 5, 6}},
        {9, {1, 3, 5, 7}},
        {30, {4, 11, 18, 25}},
    };
    for (const auto& c : cases) EXPECT_EQ(adminGrowthDateMarks(c.count), c.marked) << c.count << " days";
}

TEST(AdminGrowthChart, TheCustomersAxisStepsByAQuarterRoundedUpAndNeverPassesTheLargestDay)
{
    // A quarter of 10 is 2.5, rounded up to 3; the next tick after 9 would be 12 and pass 10. Zero
    // and NaN get the axis of a maximum of 1, so it still has a length.
    const struct {
        double customerMax;
        QList<double> ticks;
    } cases[] = {
        {10, {0, 3, 6, 9}},
        {3, {0, 1, 2, 3}},
        {1, {0, 1}},
        {8, {0, 2, 4, 6, 8}},
        {0, {0, 1}},
        {std::nan(""), {0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(adminGrowthCustomerTicks(c.customerMax), c.ticks) << c.customerMax;
}

}  // namespace adminGrowthChartTest
