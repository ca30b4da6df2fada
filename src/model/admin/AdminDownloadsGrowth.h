#pragma once

#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// The growth tiles that open the downloads page: downloads always first and countries always
// last; between them the first two apps when all apps are shown together, else re-downloads and
// either the sign-up rate (the product's own app) or paying customers (any other app).
namespace pennrook::model::admin {

enum class AdminGrowthColor { teal, amber, indigo, green, accent, palette };
enum class AdminGrowthAppIcon { none, pennrook, other };

// Which app's own icon stands for a store app: the product's own by its store id, the other known
// app by its store id or its word in the title; none for any other app.
AdminGrowthAppIcon adminStoreAppIcon(const QString& appleId, const QString& title, const AdminStoreIdentity& identity);

struct AdminGrowthMetric {
    QString id;
    QString title;
    QString value;
    QString icon;  // a symbol name
    AdminGrowthColor color = AdminGrowthColor::teal;
    int paletteIndex = 0;  // for `palette`
    QString caption;
    QList<double> trend;
    QList<QDateTime> dates;
    AdminGrowthAppIcon appIcon = AdminGrowthAppIcon::none;
    bool operator==(const AdminGrowthMetric&) const = default;
};

struct AdminGrowthInputs {
    AdminDownloadsRange range = AdminDownloadsRange::month;
    QString currentAppName;                 // the admin app shown alone
    std::optional<qint64> signups;          // adminDownloadsRangeSignups of the report's range
    std::optional<qint64> payingCustomers;  // the shown app's active subscribers, when its revenue is loaded
};

QList<AdminGrowthMetric> adminDownloadsGrowthMetrics(const AdminDownloadsScope& scope, const AdminGrowthInputs& inputs,
                                                     const AdminStoreIdentity& identity = {});

// The overview's four downloads-and-activity figures: downloads, the sign-up rate of the product's
// own app, its accounts active this week and the countries. The account figures need the built-in
// app in scope; they read "—" and "<apps> has no accounts" without it.
struct AdminOverviewDownloadsInputs {
    AdminDownloadsRange range = AdminDownloadsRange::month;
    QString appsLabel;                    // "All Apps", or the one app's name
    bool builtInInScope = false;
    std::optional<qint64> signups;        // adminDownloadsRangeSignups of the report's range
    std::optional<qint64> users;          // the retention report's accounts and those active this
    std::optional<qint64> activeThisWeek; // week, when it is loaded
};
QList<AdminGrowthMetric> adminOverviewDownloadsMetrics(const AdminDownloadsScope& scope, const AdminOverviewDownloadsInputs& inputs,
                                                       const AdminStoreIdentity& identity = {});

}  // namespace pennrook::model::admin
