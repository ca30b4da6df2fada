#pragma once

#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminRevenue.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The overview's daily history of revenue and new customers over its window, and its export.
namespace pennrook::model::admin {

struct AdminGrowthPoint {
    QDateTime date;  // 00:00 UTC
    std::optional<double> revenue;    // rupiah
    std::optional<double> customers;  // new sign-ups
    bool operator==(const AdminGrowthPoint&) const = default;
};

// One point per day of the combined series in the window (every day of the window when there is
// none but every app has its revenue). A day's revenue is the sum over the apps when each has the
// day with a revenue, else, when every app has its revenue report, the report's series total of the
// day; its customers the sum of the apps' sign-ups when each has them.
QList<AdminGrowthPoint> adminGrowthPoints(const QList<QList<AdminDailyPoint>>& perApp, const QList<AdminDailyPoint>& windowDaily,
                                          const std::optional<AdminRevenue>& revenue, bool hasRevenueForAllApps,
                                          const AdminOverviewWindow& window);

// "revenue-growth.csv": date_utc, revenue_idr_estimate, revenue_display_estimate, display_currency,
// fx_idr_per_usd, fx_as_of, new_customers.
QString adminGrowthCsv(const QList<AdminGrowthPoint>& points, const AdminCurrencyDisplay& currency);
inline constexpr auto kAdminGrowthCsvName = "revenue-growth.csv";

// The days of `count` whose dates the chart's bottom axis labels: four spread over the days between
// the first and the last (every one of them when there are six or fewer); with fewer than three
// days, every day.
QList<int> adminGrowthDateMarks(int count);

// The counts the customers axis marks for the largest day `customerMax` (at least 1): 0 and every
// quarter of it rounded up to a whole number, as long as they stay within it.
QList<double> adminGrowthCustomerTicks(double customerMax);

}  // namespace pennrook::model::admin
