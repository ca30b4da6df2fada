#pragma once

#include "model/admin/AdminChartModel.h"
#include "model/admin/AdminDisplayCurrency.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The overview page's twelve key figures for the admin apps in scope and the chosen coverage (the
// last 30 days, one month, or all time), with their trends over the days of the window. Each app's
// daily list is indexed by date once per build, and the index serves every trend and sum.
namespace pennrook::model::admin {

// One day of an app's daily statistics (amounts in rupiah).
struct AdminDayFigures {
    QString date;  // "yyyy-MM-dd"
    std::optional<qint64> newSignups, totalUsers, free, trial, lifetime, activeSubscribers;
    std::optional<double> mrrEstimate, revenue, refundsEstimate;
    std::optional<double> appleRevenue, lynkRevenue;  // the day's revenue by payment source
};

enum class AdminDayField {
    newSignups, totalUsers, free, trial, lifetime, activeSubscribers, mrrEstimate, revenue, refundsEstimate, appleRevenue,
    lynkRevenue
};
std::optional<double> adminDayValue(const AdminDayFigures& day, AdminDayField field);

// One app's daily list with its date index (the first point of a date counts, later ones are ignored).
class AdminDailySeries {
public:
    AdminDailySeries() = default;
    explicit AdminDailySeries(QList<AdminDayFigures> points);
    const QList<AdminDayFigures>& points() const { return m_points; }
    const AdminDayFigures* at(const QString& date) const;
    // The points inside the window, in date order.
    QList<AdminDayFigures> inWindow(const AdminOverviewWindow& window) const { return window.filter(m_points); }

private:
    QList<AdminDayFigures> m_points;
    QHash<QString, qsizetype> m_byDate;
};

// The per-day sum over the apps of one field, for each of the window's day texts; empty unless
// every app has every day with the field.
QList<double> adminOverviewTrend(const QList<AdminDailySeries>& apps, const QStringList& windowDates, AdminDayField field);
// The field summed over the window's days, present only when every app has each of the window's
// days exactly once with the field (and a finite amount); absent for a window without a start.
std::optional<double> adminCompleteDailySum(const QList<AdminDailySeries>& apps, const AdminOverviewWindow& window,
                                            AdminDayField field);

// The parts of the merged revenue report of the apps in scope that the figures show.
struct AdminOverviewRevenue {
    double mrrEstimate = 0;
    qint64 activeSubscribers = 0;
    std::optional<qint64> trialActive;
    std::optional<qint64> trialConversionPercent;
    std::optional<qint64> churnRatePercent;
    std::optional<double> summaryRefunds;  // present when the report has a summary
    QList<AdminChartAmount> seriesPoints;
    // The same points of each payment source, and each source's revenue of the report's period.
    QList<AdminChartAmount> appleSeriesPoints{}, webSeriesPoints{};
    std::optional<double> periodApple{}, periodWeb{};
};

struct AdminOverviewInputs {
    bool rolling = true;
    AdminChartPeriod period;
    QDateTime now;
    bool showsAllApps = false;
    std::optional<qint64> totalAccounts;
    std::optional<qint64> online;
    std::optional<qint64> tierTrial, tierLifetime, tierFree;  // present with the tier counts
    QList<AdminDailySeries> apps;                            // each app in scope
    QStringList windowDates;                                 // the page's days in the window
    std::optional<AdminOverviewRevenue> revenue;             // when revenue is loaded for the scope
    bool hasRevenueForAllApps = false;
    // Each app's revenue figure for the period (its period total, else the summary's gross sales,
    // else for all time its total estimate, else its series' sum); absent for an app without one.
    QList<std::optional<double>> appPeriodRevenue;
    AdminCurrencyDisplay currency;
};

enum class AdminOverviewColor { accent, green, orange, purple, pink };

struct AdminOverviewMetric {
    QString id;
    QString title;
    QString value;
    QString icon;
    AdminOverviewColor color = AdminOverviewColor::accent;
    QString caption;
    QList<double> trend;
    bool operator==(const AdminOverviewMetric&) const = default;
};

// "Last 30 days", "All time" or the month.
QString adminOverviewPeriodLabel(bool rolling, const AdminChartPeriod& period);
std::optional<double> adminOverviewRevenueTotal(const AdminOverviewInputs& in);
std::optional<double> adminOverviewRefundsTotal(const AdminOverviewInputs& in);
std::optional<qint64> adminOverviewNewCustomers(const AdminOverviewInputs& in);
QList<AdminOverviewMetric> adminOverviewMetrics(const AdminOverviewInputs& in);

// The "Cohort retention" table: checkpoint columns M0 up to the block's highest offset, at most 12;
// a cohort's cell at a checkpoint, absent past its own figures.
int adminCohortColumnCount(qint64 maxOffset);
std::optional<qint64> adminCohortCell(const QList<std::optional<qint64>>& retention, int checkpoint);
QString adminCohortEmptyText(bool showsAllApps);

// "Revenue by app" over the last 30 days: one app's complete daily revenue in the window.
std::optional<double> adminAppRollingRevenue(const AdminDailySeries& app, const QDateTime& now);

// The "Pennrook operations" heading shows unless the built-in app alone is in scope.
bool adminOperationsHeadingShown(bool showsAllApps, const QString& singleAppId);

}  // namespace pennrook::model::admin
