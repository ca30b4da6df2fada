#include "model/admin/AdminDownloadsGrowth.h"

#include <QtCore/QLocale>

#include <cmath>

namespace pennrook::model::admin {

namespace {
QString grouped(qint64 n) { return QLocale().toString(n); }
}  // namespace

QList<AdminGrowthMetric> adminDownloadsGrowthMetrics(const AdminDownloadsScope& scope, const AdminGrowthInputs& inputs,
                                                     const AdminStoreIdentity& identity)
{
    const QString rangeLabel = adminPeriodLabel(inputs.range);
    const bool allTime = inputs.range == AdminDownloadsRange::all;
    QList<AdminGrowthMetric> metrics;

    QList<double> dayTotals;
    dayTotals.reserve(scope.days.size());
    for (const auto& day : scope.days) dayTotals.append(double(scope.dayTotal(day)));
    metrics.append({QStringLiteral("downloads"), QStringLiteral("Downloads"), grouped(scope.total),
                    QStringLiteral("arrow.down.circle"), AdminGrowthColor::teal, 0,
                    (scope.combined ? QStringLiteral("All apps") : inputs.currentAppName) + QStringLiteral(" · ") + rangeLabel,
                    dayTotals, scope.dates, AdminGrowthAppIcon::none});

    if (scope.combined) {
        for (qsizetype i = 0; i < std::min<qsizetype>(2, scope.apps.size()); ++i) {
            const AdminDownloads::App& app = scope.apps[i];
            QList<double> trend;
            trend.reserve(scope.days.size());
            for (const auto& day : scope.days) trend.append(double(day.downloads.value(app.appleId, 0)));
            AdminGrowthAppIcon icon = AdminGrowthAppIcon::none;
            if (app.appleId == identity.ownAppleId) icon = AdminGrowthAppIcon::pennrook;
            else if (app.appleId == identity.otherAppleId || app.title.contains(identity.otherAppWord, Qt::CaseInsensitive))
                icon = AdminGrowthAppIcon::other;
            metrics.append({app.appleId, scope.names.value(app.appleId, app.title), grouped(app.downloads),
                            QStringLiteral("app"), AdminGrowthColor::palette,
                            adminDownloadsAppPaletteIndex(app.appleId, scope.data.apps, identity),
                            scope.total >= 1 ? adminPercentOneDecimal(double(app.downloads) / double(scope.total))
                                                   + QStringLiteral(" of downloads")
                                             : rangeLabel,
                            trend, scope.dates, icon});
        }
    } else {
        metrics.append({QStringLiteral("redownloads"), QStringLiteral("Re-downloads"), grouped(scope.redownloads),
                        QStringLiteral("arrow.clockwise.circle"), AdminGrowthColor::accent, 0,
                        QStringLiteral("Installed again"), {}, {}, AdminGrowthAppIcon::none});
        const AdminDownloads::App* own = nullptr;
        for (const auto& app : scope.apps)
            if (app.appleId == identity.ownAppleId) {
                own = &app;
                break;
            }
        if (own) {
            const qint64 ownBase = allTime ? own->allTimeDownloads : own->downloads;
            metrics.append({QStringLiteral("signup"), QStringLiteral("Sign-up Rate"),
                            adminShareOfTotal(inputs.signups, ownBase),
                            QStringLiteral("line.3.horizontal.decrease.circle"), AdminGrowthColor::amber, 0,
                            inputs.signups ? grouped(*inputs.signups) + QStringLiteral(" of ") + grouped(ownBase)
                                                 + QStringLiteral(" signed up")
                                           : QStringLiteral("Needs daily sign-ups"),
                            {}, {}, AdminGrowthAppIcon::none});
        } else {
            metrics.append({QStringLiteral("buyers"), QStringLiteral("Paying Customers"),
                            inputs.payingCustomers ? grouped(*inputs.payingCustomers) : QStringLiteral("—"),
                            QStringLiteral("bag"), AdminGrowthColor::green, 0,
                            scope.apps.isEmpty() ? QStringLiteral("—")
                                                 : grouped(scope.apps.first().allTimeDownloads)
                                                       + QStringLiteral(" downloads in all"),
                            {}, {}, AdminGrowthAppIcon::none});
        }
    }

    QStringList best;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, scope.countries.size()); ++i) {
        const auto& row = scope.countries[i];
        const QString share = scope.total < 1
                                  ? QStringLiteral("—")
                                  : QString::number(qint64(std::round(double(row.total) / double(scope.total) * 100.0))) + u'%';
        best.append(row.name + u' ' + share);
    }
    metrics.append({QStringLiteral("countries"), QStringLiteral("Countries"), grouped(scope.countries.size()),
                    QStringLiteral("globe"), AdminGrowthColor::indigo, 0,
                    best.isEmpty() ? QStringLiteral("No downloads yet") : best.join(QStringLiteral(" · ")), {}, {},
                    AdminGrowthAppIcon::none});
    return metrics;
}

}  // namespace pennrook::model::admin
