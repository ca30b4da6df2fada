/*
 * Checks the overview's metric cards, the totals behind them, the cohort table and the revenue per
 * app. Most cases start from fullMonth, whose 30 complete days end on a fixed date, and then break
 * one thing: a day removed, a value made infinite, a report left out. A daily sum or trend counts
 * only when the days are complete; otherwise the value comes from the report or stays absent. An
 * absent figure shows as a dash and is not the same as 0.
 */
#include "model/admin/AdminOverviewFigures.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace adminOverviewFiguresTest {

using namespace pennrook::model::admin;

// A fixed UTC time keeps the window at March 1 to March 30, whatever the clock or time zone of the
// machine.
const QDateTime kNow(QDate(2025, 3, 30), QTime(15, 0), QTimeZone::utc());

// 30 days ending on kNow's day, each with every field.
QList<AdminDayFigures> fullMonth(double revenue, qint64 signups)
{
    QList<AdminDayFigures> days;
    for (int i = 29; i >= 0; --i) {
        AdminDayFigures d;
        d.date = kNow.date().addDays(-i).toString(Qt::ISODate);
        d.newSignups = signups;
        // The running total climbs from 100 on the first day to 129 on the last, so a test can
        // tell the latest value from a sum.
        d.totalUsers = 100 + (29 - i);
        d.free = d.trial = d.lifetime = d.activeSubscribers = 1;
        d.mrrEstimate = d.revenue = revenue;
        d.refundsEstimate = 1;
        days.append(d);
    }
    return days;
}

QStringList datesOf(const QList<AdminDayFigures>& days)
{
    QStringList dates;
    for (const auto& d : days) dates.append(d.date);
    return dates;
}

AdminOverviewInputs rollingInputs(QList<QList<AdminDayFigures>> apps)
{
    AdminOverviewInputs in;
    in.now = kNow;
    for (auto& a : apps) in.apps.append(AdminDailySeries(a));
    // The trend dates are set by hand from a full month, so they stay complete even when an app's
    // own days have a hole.
    in.windowDates = datesOf(fullMonth(0, 0));
    return in;
}

// Returns a reference into the list, so with a temporary list it may be used only within the same
// statement. An unknown id gives an empty metric, which makes the comparison fail instead of
// crashing the test.
const AdminOverviewMetric& metric(const QList<AdminOverviewMetric>& all, const char* id)
{
    for (const auto& m : all)
        if (m.id == QLatin1String(id)) return m;
    static const AdminOverviewMetric none;
    return none;
}

TEST(AdminOverviewFigures, TwelveFiguresWithTrendsOverCompleteDays)
{
    auto in = rollingInputs({fullMonth(1000, 2), fullMonth(500, 1)});
    const auto all = adminOverviewMetrics(in);
    ASSERT_EQ(all.size(), 12);
    // 30 × (1000 + 500) = 45,000, and below 30 × (2 + 1) = 90 sign-ups.
    EXPECT_EQ(metric(all, "revenue").value, QStringLiteral("45,000"));
    EXPECT_EQ(metric(all, "revenue").caption, QStringLiteral("IDR · estimate · Last 30 days"));
    EXPECT_EQ(metric(all, "new").value, QStringLiteral("90"));
    EXPECT_EQ(metric(all, "revenue").trend.size(), 30);
    EXPECT_EQ(metric(all, "revenue").trend.first(), 1500);
    // The two apps are added day by day: 129 + 129 on the last day.
    EXPECT_EQ(metric(all, "users").trend.last(), 258);
    // Without revenue loaded the report's figures are dashes; trials fall back to the tier counts.
    EXPECT_EQ(metric(all, "subscribers").value, QStringLiteral("—"));
    EXPECT_EQ(metric(all, "trials").value, QStringLiteral("—"));
    in.tierTrial = 7;
    EXPECT_EQ(metric(adminOverviewMetrics(in), "trials").value, QStringLiteral("7"));

    // One day missing from one app: no trends, no daily sums; revenue falls back to the series.
    auto gap = fullMonth(500, 1);
    // Takes out March 11 in one app only; the other app is complete, but that must not yield a
    // partial sum.
    gap.removeAt(10);
    auto holed = rollingInputs({fullMonth(1000, 2), gap});
    const auto withHole = adminOverviewMetrics(holed);
    EXPECT_TRUE(metric(withHole, "revenue").trend.isEmpty());
    EXPECT_EQ(metric(withHole, "new").value, QStringLiteral("—"));
    EXPECT_EQ(metric(withHole, "refunds").value, QStringLiteral("—"));
    EXPECT_EQ(metric(withHole, "revenue").value, QStringLiteral("—"));
    holed.hasRevenueForAllApps = true;
    holed.revenue = AdminOverviewRevenue{};
    // The first two points fall inside the window, whose first day counts, and give 300 + 200 =
    // 500. The February point is left out.
    holed.revenue->seriesPoints = {{"2025-03-30T10:00:00Z", 300}, {"2025-03-01", 200}, {"2025-02-01", 9999}};
    EXPECT_EQ(metric(adminOverviewMetrics(holed), "revenue").value, QStringLiteral("500"));

    // A day that is not finite spoils the daily sum as well.
    auto odd = fullMonth(1000, 2);
    // One infinite day would make the whole sum infinite, so the result is absent instead.
    odd[3].revenue = std::numeric_limits<double>::infinity();
    EXPECT_EQ(adminCompleteDailySum({AdminDailySeries(odd)}, AdminOverviewWindow::make(true, {}, kNow), AdminDayField::revenue),
              std::nullopt);
    // The first point of a date counts; a later repeat is ignored.
    auto repeated = fullMonth(1000, 2);
    AdminDayFigures again = repeated.last();
    again.revenue = 1;
    repeated.append(again);
    EXPECT_EQ(adminOverviewTrend({AdminDailySeries(repeated)}, {repeated.last().date}, AdminDayField::revenue),
              (QList<double>{1000}));
}

TEST(AdminOverviewFigures, CaptionsAndTotalsByCoverage)
{
    AdminOverviewInputs month = rollingInputs({fullMonth(10, 1)});
    month.rolling = false;
    month.period = AdminChartMonth{2025, 3};
    // Filled by position, so the order of the struct's fields matters: the checks below read 16250
    // as mrr, 2 as trials, 40 as conversion and 12 as refunds.
    month.revenue = AdminOverviewRevenue{16250, 3, 2, 40, 5, 12, {}};
    month.appPeriodRevenue = {4200};
    // The quote is 16250 IDR to the dollar, so an mrr of 16250 shows as exactly $1.00.
    month.currency = {AdminCurrency::usd, AdminExchangeQuote{"fx:USD", 16250, "IDR", "s", {}, "ok"}};
    const auto m = adminOverviewMetrics(month);
    EXPECT_EQ(metric(m, "subscribers").caption, QStringLiteral("At end of selected month"));
    EXPECT_EQ(metric(m, "mrr").caption, QStringLiteral("USD · estimate · month end"));
    EXPECT_EQ(metric(m, "mrr").value, QStringLiteral("$1.00"));
    EXPECT_EQ(metric(m, "conversion").value, QStringLiteral("40%"));
    EXPECT_EQ(metric(m, "conversion").caption, QStringLiteral("All history · estimate"));
    EXPECT_EQ(metric(m, "trials").value, QStringLiteral("2"));
    // Comes from the per-app period revenue, not from the daily figures, which would sum to 300.
    EXPECT_EQ(adminOverviewRevenueTotal(month), 4200);
    EXPECT_EQ(adminOverviewRefundsTotal(month), 12);
    // March up to the 30th: the month's sign-ups so far.
    EXPECT_EQ(adminOverviewNewCustomers(month), 30);
    // One app without a figure leaves the total absent rather than 0.
    month.appPeriodRevenue = {std::nullopt};
    EXPECT_EQ(adminOverviewRevenueTotal(month), std::nullopt);

    AdminOverviewInputs allTime = rollingInputs({fullMonth(10, 1), fullMonth(10, 1)});
    allTime.rolling = false;
    allTime.showsAllApps = true;
    // For all time the count is the latest user total of each app, 129 + 129 = 258, and not the 60
    // sign-ups within the 30 days.
    EXPECT_EQ(adminOverviewNewCustomers(allTime), 258);
    const auto a = adminOverviewMetrics(allTime);
    EXPECT_EQ(metric(a, "subscribers").caption, QStringLiteral("Current · includes lifetime"));
    EXPECT_EQ(metric(a, "conversion").caption, QStringLiteral("Choose one app for this rate"));
    EXPECT_EQ(metric(a, "new").caption, QStringLiteral("All time"));
    // No apps means no figure; a 0 would claim that nobody signed up.
    allTime.apps.clear();
    EXPECT_EQ(adminOverviewNewCustomers(allTime), std::nullopt);
}

TEST(AdminOverviewFigures, CohortTableRevenueByAppAndOperations)
{
    struct Columns {
        qint64 maxOffset;
        int columns;
    };
    // The columns run from offset 0 to the largest one, so 3 gives 4. The count is kept between 1
    // and 12: 15 gives 12, and -1 still gives 1.
    for (const Columns c : {Columns{3, 4}, Columns{15, 12}, Columns{-1, 1}, Columns{0, 1}})
        EXPECT_EQ(adminCohortColumnCount(c.maxOffset), c.columns);
    const QList<std::optional<qint64>> retention{100, std::nullopt, 40};
    EXPECT_EQ(adminCohortCell(retention, 0), 100);
    EXPECT_EQ(adminCohortCell(retention, 1), std::nullopt);
    // Offset 3 lies past the end of the three values and reads as absent, just like the unset
    // value at offset 1.
    EXPECT_EQ(adminCohortCell(retention, 3), std::nullopt);
    EXPECT_EQ(adminCohortEmptyText(true), QStringLiteral("Choose one app to view its acquisition cohorts."));
    EXPECT_EQ(adminCohortEmptyText(false), QStringLiteral("No cohort data available."));

    EXPECT_EQ(adminAppRollingRevenue(AdminDailySeries(fullMonth(10, 1)), kNow), 300);
    auto gap = fullMonth(10, 1);
    // Drops March 1, the first day of the window; 29 of 30 days give no figure instead of 290.
    gap.removeFirst();
    EXPECT_EQ(adminAppRollingRevenue(AdminDailySeries(gap), kNow), std::nullopt);

    // The heading shows if the flag is set or if the app is not pennrook; only pennrook with the
    // flag off hides it.
    EXPECT_TRUE(adminOperationsHeadingShown(true, QStringLiteral("pennrook")));
    EXPECT_FALSE(adminOperationsHeadingShown(false, QStringLiteral("pennrook")));
    EXPECT_TRUE(adminOperationsHeadingShown(false, QStringLiteral("other")));
}

}  // namespace adminOverviewFiguresTest
