#pragma once

#include "model/admin/AdminChartFigures.h"
#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminDisplayCurrency.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRevenue.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QTimeZone>

#include <optional>

// The figures of the console's revenue and transactions pages: the words for a purchase (its plan,
// its source, its amount), the revenue chart's bars and their export, the daily series behind the
// headline tiles, and the purchase list grouped by day. All of it pure: amounts arrive in rupiah and
// leave through the display currency.
namespace pennrook::model::admin {

// The web checkout as the console names it (its source key is "lynk").
inline QString adminWebCheckoutName() { return QStringLiteral("Lynk"); }
// "Apple IAP" for "apple" exactly, the web checkout for anything else.
QString adminSourceLabel(const QString& source);
// "Lifetime", else "Premium Yearly" / "Premium Monthly" ("Pro" for the maker's other app, whose
// name holds "tamsel").
QString adminPlanLabel(const AdminActivityEvent& event);
// "Monthly" from "monthly", "All tiers"-style titles are the caller's: each word's first letter in
// upper case, the rest in lower case, whatever the locale.
QString adminCapitalized(const QString& key);

// The titles of the filter menus: "All sources", "Apple IAP" or the web checkout; `allTitle` or
// the plan key capitalised.
QString adminSourceFilterTitle(const QString& key);
QString adminPlanFilterTitle(const QString& key, const QString& allTitle);

// The list identity of a purchase: its app, ":" and its id (ids repeat across apps).
inline QString adminListKey(const AdminActivityEvent& e) { return e.appID + u':' + e.id; }
// The price in the purchase's own currency with its code once ("$4.99 USD", "SGD 3.98"), when it
// has one.
std::optional<QString> adminPriceText(const AdminActivityEvent& event);
// The amount of a purchase in the display currency: its own price when it has none in rupiah
// ("Unavailable" without one), else the total (or the amount); "≈ " in front of an estimate.
QString adminAmountText(const AdminActivityEvent& event, const AdminCurrencyDisplay& display, bool showsCode);
// The country of a purchase: its storefront, "IDN" for the web checkout without one.
std::optional<QString> adminPurchaseCountryCode(const AdminActivityEvent& event);

// "12%" from round(part / total × 100), half away from zero; "—" unless total > 0.
QString adminShareText(double part, double total);
// "1 subscriber", "1,250 subscribers".
QString adminSubscribersText(qint64 count);

// ---- the revenue chart ----------------------------------------------------------------------------

// The points of the report's series (or its recent purchases) that pass both filters ("all" or an
// exact key), as the bucket builder takes them.
QList<AdminChartAmount> adminRevenueChartPoints(const QList<AdminRevenue::SeriesPoint>& series, const QString& plan,
                                                const QString& source);
// The bars of the chart, and the caption of one: "Week of Mar 3" for the quarter, "March 2025" for
// the year, "Mar 3, 2025" otherwise (UTC).
QString adminRevenueBucketLabel(const AdminRevenueBucket& bucket, AdminRevenueRange range);
// "revenue-chart.csv": a line per bar, oldest first, with the currency columns and the filters.
QString adminRevenueChartCsv(const QList<AdminRevenueBucket>& buckets, const AdminCurrencyDisplay& display,
                             const QString& scopeTitle, const QString& plan, const QString& source, bool historyComplete);
inline constexpr auto kAdminRevenueChartFileName = "revenue-chart.csv";

// ---- headline tiles -------------------------------------------------------------------------------

// The daily points of the period: a month's by their "yyyy-MM" prefix, else the last 30.
QList<AdminDailyPoint> adminPeriodDaily(const QList<AdminDailyPoint>& daily, const AdminPeriod& period);
// The last `count` points (all when fewer).
QList<AdminDailyPoint> adminLastDaily(const QList<AdminDailyPoint>& daily, qsizetype count);
// One day's value of a tile (00:00 UTC).
// One day of a metric's history, as the history sheet shows it.
using AdminDailyObservation = AdminMetricPoint;
struct AdminTileSeries {
    QList<double> trend;                   // every present value, in list order
    QList<AdminDailyObservation> history;  // dated and present (finite for money), oldest first
};
using AdminDailyField = std::optional<double> (*)(const AdminDailyPoint&);
AdminTileSeries adminDailySeries(const QList<AdminDailyPoint>& points, AdminDailyField field, bool money);
// The footnote of the revenue page.
QString adminRevenueNotes(const AdminRevenue& report, const AdminCurrencyDisplay& display);
// The source amounts the page shows: the period's own split, else the sources' estimates.
struct AdminSourceAmounts {
    double apple = 0, lynk = 0;
    double total() const { return apple + lynk; }
};
AdminSourceAmounts adminSourceAmounts(const AdminRevenue& report);
// "Mar 2025" for "2025-03"; the key itself when it names no month.
QString adminCohortMonthLabel(const QString& monthKey);

// ---- the purchase list ----------------------------------------------------------------------------

// Exact match of both filters, "all" passing everything; the store's order is kept.
bool adminMatchesFilters(const AdminActivityEvent& event, const QString& source, const QString& plan);
// The purchases by local day ("yyyy-MM-dd" in `zone`), newest day first, purchases of unreadable
// dates last under the empty key; within a day newest first by their date text.
struct AdminPurchaseDay {
    QString key;
    QList<AdminActivityEvent> events;
};
QList<AdminPurchaseDay> adminPurchasesByDay(const QList<AdminActivityEvent>& events, const QString& source,
                                            const QString& plan, const QTimeZone& zone = QTimeZone::systemTimeZone());
// The day's total of the purchases priced in rupiah, or "Conversion unavailable".
QString adminDayTotalText(const QList<AdminActivityEvent>& events, const AdminCurrencyDisplay& display);
// "Wednesday, December 16, 2026" for a day key; the key itself when it does not read.
QString adminDayHeaderText(const QString& key);
// "Showing the latest 150 of 1,234 purchases. …" while fewer are loaded than the report counts.
std::optional<QString> adminActivityCaption(qsizetype loaded, qint64 total);
// The web payments still waiting that the administrator has not closed, in the report's order.
QList<AdminRevenue::Pending> adminVisiblePending(const std::optional<AdminRevenue>& report, const QSet<QString>& dismissed);

}  // namespace pennrook::model::admin
