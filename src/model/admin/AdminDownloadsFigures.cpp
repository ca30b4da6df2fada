/*
 * Builds the content of the figures card from a downloads scope. adminDownloadsFigures tries its
 * cases in a fixed order: all apps combined, the product's own app, no app in the reports, and
 * last a single other app. Each case fills only its part of the result and returns, so the variant
 * tells which fields count. The two single-app cases with figures also append the cells of
 * adminDownloadsDayCells. adminDeviceSplitText stands apart and works on a plain list of devices.
 */
#include "model/admin/AdminDownloadsFigures.h"

#include "model/admin/AdminDates.h"
#include "model/admin/AdminDownloadsMap.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace pennrook::model::admin {

namespace {

// Counts follow the user's locale, so grouping marks can differ from those of the console's money
// amounts.
QString figureCount(qint64 n) { return QLocale().toString(n); }

AdminFiguresAppRow appRow(const AdminDownloadsScope& scope, const AdminDownloads::App& app, const AdminStoreIdentity& identity)
{
    AdminFiguresAppRow row;
    row.app = app;
    row.name = adminScopeAppName(scope, app);
    // The index is looked up in scope.data.apps, not in the scope's own list, so it does not hang
    // on which apps the scope shows.
    row.paletteIndex = adminDownloadsAppPaletteIndex(app.appleId, scope.data.apps, identity);
    return row;
}

}  // namespace

QList<std::pair<QString, QString>> adminDownloadsDayCells(const AdminDownloadsScope& scope)
{
    if (scope.days.isEmpty()) return {};
    qsizetype best = 0;
    qint64 bestCount = 0, sum = 0;
    for (qsizetype i = 0; i < scope.days.size(); ++i) {
        const qint64 n = scope.dayTotal(scope.days[i]);
        sum = adminSaturatingAdd(sum, n);
        // The first day seeds the search and only a higher count replaces it: with 5, 9 and 9 the
        // second day wins.
        if (i == 0 || n > bestCount) {
            best = i;
            bestCount = n;
        }
    }
    if (bestCount <= 0) return {};
    // The average divides by all days of the scope, those without downloads included: 5, 9 and 9
    // give 7.7.
    return {{QStringLiteral("Best day \u00B7 ") + formatAdminDayMonth(scope.days[best].date), figureCount(bestCount)},
            {QStringLiteral("Daily average"), QLocale().toString(double(sum) / double(scope.days.size()), 'f', 1)}};
}

AdminDownloadsFigures adminDownloadsFigures(const AdminDownloadsScope& scope, AdminDownloadsRange range, const QString& appName,
                                            std::optional<qint64> signups, const AdminStoreIdentity& identity)
{
    AdminDownloadsFigures f;
    const QString rangeLabel = adminPeriodLabel(range);
    // Points into scope.apps, so it is valid only while the scope lives.
    const AdminDownloads::App* own = nullptr;
    for (const auto& app : scope.apps)
        if (app.appleId == identity.ownAppleId && !own) own = &app;

    // Comes before the check for the own app, which is usually among the combined apps and would
    // otherwise turn the card into the funnel.
    if (scope.combined) {
        f.variant = AdminFiguresVariant::byApp;
        f.title = QStringLiteral("By app");
        f.caption = rangeLabel;
        for (const auto& app : scope.apps) {
            AdminFiguresAppRow row = appRow(scope, app, identity);
            // A total below 1 would divide by zero, so the bar stays empty and the share shows a
            // dash. 625 of 1000 give 0.625 and "62.5%".
            const double share = scope.total < 1 ? 0 : double(app.downloads) / double(scope.total);
            row.share = scope.total < 1 ? QStringLiteral("\u2014") : adminPercentOneDecimal(share);
            row.fraction = share;
            f.rows.append(row);
        }
        f.noDownloadsNote = scope.apps.isEmpty();
        f.cells = {{QStringLiteral("First-time downloads"), figureCount(scope.total)}, {QStringLiteral("Re-downloads"), figureCount(scope.redownloads)}};
        return f;
    }
    if (own) {
        f.variant = AdminFiguresVariant::funnel;
        const bool allTime = range == AdminDownloadsRange::all;
        // The base must cover the same period as the sign-ups, hence the all-time count for the
        // whole history and the range's count otherwise.
        const qint64 base = allTime ? own->allTimeDownloads : own->downloads;
        f.title = QStringLiteral("From download to sign-up");
        f.caption = QStringLiteral("Pennrook \u00B7 ") + rangeLabel;
        f.funnel.append({QStringLiteral("Downloaded"), figureCount(base), 1.0, false});
        // With 170 sign-ups for 500 downloads the bar is 0.34; 600 sign-ups would give 1.2.
        // Unknown sign-ups keep the step, with a dash and an empty bar.
        if (signups)
            f.funnel.append({QStringLiteral("Signed up"), figureCount(*signups) + QStringLiteral(" \u00B7 ") + adminShareOfTotal(signups, base),
                             base < 1 ? 0.0 : double(*signups) / double(base), true});
        else
            f.funnel.append({QStringLiteral("Signed up"), QStringLiteral("\u2014"), 0.0, true});
        // Written only for a positive difference, 330 in that example; equal or more sign-ups
        // leave no remainder.
        if (signups && *signups < base)
            f.remainder = figureCount(base - *signups) + QStringLiteral(" did not sign up. Some of them use Pennrook without an account.");
        // The first two devices in the order of the report, which is not sorted here.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, own->devices.size()); ++i)
            f.cells.append({own->devices[i].device, figureCount(own->devices[i].downloads)});
        f.cells += adminDownloadsDayCells(scope);
        f.cellsFill = true;
        return f;
    }
    if (scope.apps.isEmpty()) {
        f.variant = AdminFiguresVariant::notInReports;
        f.title = QStringLiteral("By app");
        f.caption = appName + QStringLiteral(" isn't in the App Store reports yet.");
        return f;
    }
    f.variant = AdminFiguresVariant::sinceLaunch;
    // The list cannot be empty here, since that case has returned above.
    const AdminDownloads::App& app = scope.apps.front();
    f.title = QStringLiteral("Since launch");
    AdminFiguresAppRow row = appRow(scope, app, identity);
    // A lone app has nothing to be compared with: its bar is full and its share stays unset.
    row.fraction = 1.0;
    f.rows.append(row);
    f.cells = {{QStringLiteral("Downloads in all"), figureCount(app.allTimeDownloads)}, {QStringLiteral("Re-downloads"), figureCount(app.redownloads)}};
    f.cells += adminDownloadsDayCells(scope);
    f.cellsFill = true;
    return f;
}

QString adminDeviceSplitText(const QList<std::pair<QString, qint64>>& devices)
{
    qint64 total = 0;
    // Sums every device, also those past the third that are not shown, so the listed percents can
    // add up to less than 100: 60, 25, 10 and 5 show 60%, 25% and 10%.
    for (const auto& [name, downloads] : devices) total += downloads;
    if (total < 1) return {};
    QStringList parts;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, devices.size()); ++i)
        parts << devices[i].first + u' ' + QString::number(qint64(std::round(double(devices[i].second) / double(total) * 100))) + u'%';
    return parts.join(QStringLiteral(" \u00b7 "));
}

}  // namespace pennrook::model::admin
