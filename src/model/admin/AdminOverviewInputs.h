#pragma once

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminOverviewFigures.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRevenue.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

// The overview page's inputs gathered from the store's state: what it covers (the last 30 days, a
// month or all time), the downloads range that goes with it, and the figures of the apps in scope.
namespace pennrook::model::admin {

AdminChartPeriod adminChartPeriod(const AdminPeriod& period);

// The downloads range of an overview window: the last 30 days ask for a month, all time for all,
// a month for the shortest range that reaches back to its first day.
AdminDownloadsRange adminOverviewDownloadsRange(bool rolling, const AdminPeriod& period, const QDateTime& now);

AdminDayFigures adminDayFigures(const AdminDailyPoint& point);

struct AdminOverviewApp {
    QString id;
    QString name;
    QList<AdminDailyPoint> daily;             // empty when the app sent none
    std::optional<AdminRevenue> revenuePage;  // its own report of the period
};

struct AdminOverviewState {
    bool rolling = true;
    AdminPeriod period;
    QDateTime now;
    bool showsAllApps = false;
    QList<AdminOverviewApp> apps;  // in scope, in registry order
    QList<AdminDailyPoint> daily;  // the store's combined series
    std::optional<AdminRevenue> revenue;  // the combined report
    bool hasRevenueForAllApps = false;
    std::optional<AdminTierCounts> tiers;
    std::optional<qint64> totalAccounts;
    std::optional<qint64> online;
    AdminCurrencyDisplay currency;
};

// The key figures' inputs: the revenue counts only when every app in scope has its page.
AdminOverviewInputs adminOverviewInputs(const AdminOverviewState& state);

// With all apps shown, an app whose users, revenue or daily figures did not load this time counts
// nowhere on the overview: `state` keeps to `apps` (the others), whose daily series and reports are
// combined as the store combines every app's, and whose account figures are `users` (none when
// none of them has any). So no figure counts an app that another figure leaves out.
void adminOverviewKeepApps(AdminOverviewState& state, QList<AdminOverviewApp> apps, std::optional<AdminUsersTotals> users);
// What the overview says of the apps it leaves out: "Figures leave out Tamsel, which didn't answer."
QString adminOverviewMissingAppsNote(const QStringList& names);

// The purchases without an available exchange rate among those the figures shown hold (the report
// the page's figures are made of: on the overview with an app missing, the answered apps' only);
// none when there are none, or the report does not say.
std::optional<qint64> adminUnpricedPurchases(const std::optional<AdminRevenue>& shown);

// "Financial metrics are estimates in IDR, not App Store proceeds. …"
QString adminOverviewEstimatesNote(const AdminCurrencyDisplay& currency);

// The overview's top-countries card: the first six countries of the scope, each bar split by app
// on the scale of the first country's downloads (at least 1); its caption names the range, and
// the link under the rows counts every country once there are more than six.
struct AdminOverviewTopCountries {
    QList<AdminCountryListRow> rows;
    QString caption;  // "Downloads · Last 30 days"
    QString link;     // "See all 14 countries", or "Open Downloads"
};
AdminOverviewTopCountries adminOverviewTopCountries(const AdminDownloadsScope& scope, AdminDownloadsRange range);

}  // namespace pennrook::model::admin
