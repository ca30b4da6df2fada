/*
 * Turns a prepared downloads scope into tiles ready for display, for the downloads page and for
 * the overview. Both builders start with downloadsMetric, end with countriesMetric and fill the
 * middle from the scope's apps and the optional account figures passed in. The scope has already
 * filtered, sorted and summed, so what is left here is picking, dividing and formatting. Nothing
 * is kept between calls. An account figure that can't be worked out becomes a dash, and its tile
 * keeps its place in the list.
 */
#include "model/admin/AdminDownloadsGrowth.h"

#include <QtCore/QLocale>

#include <cmath>

namespace pennrook::model::admin {

namespace {
QString grouped(qint64 n) { return QLocale().toString(n); }

// Every figure grid of downloads opens with them: the scope's downloads with their daily trend.
AdminGrowthMetric downloadsMetric(const AdminDownloadsScope& scope, const QString& appsLabel, AdminDownloadsRange range)
{
    // Built from scope.days, as scope.dates is, so value i of the trend belongs to date i.
    // dayTotal counts only the apps in scope, so the trend leaves out the same apps as the total.
    QList<double> dayTotals;
    dayTotals.reserve(scope.days.size());
    for (const auto& day : scope.days) dayTotals.append(double(scope.dayTotal(day)));
    return {QStringLiteral("downloads"), QStringLiteral("Downloads"), grouped(scope.total),
            QStringLiteral("arrow.down.circle"), AdminGrowthColor::teal, 0,
            (scope.combined ? QStringLiteral("All apps") : appsLabel) + QStringLiteral(" · ") + adminPeriodLabel(range),
            dayTotals, scope.dates, AdminGrowthAppIcon::none};
}

// ... and close with the countries: how many, and the first two with their shares.
AdminGrowthMetric countriesMetric(const AdminDownloadsScope& scope)
{
    QStringList best;
    // scope.countries is already sorted by downloads, so the first two are the largest.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, scope.countries.size()); ++i) {
        const auto& row = scope.countries[i];
        // scope.total is summed from the apps' counts and row.total from the country counts, so a
        // row can exist while scope.total is 0; the dash avoids that division. Shares are whole
        // percents: 2 of 3 downloads gives 66.67, shown as 67%.
        const QString share = scope.total < 1
                                  ? QStringLiteral("—")
                                  : QString::number(qint64(std::round(double(row.total) / double(scope.total) * 100.0))) + u'%';
        best.append(row.name + u' ' + share);
    }
    return {QStringLiteral("countries"), QStringLiteral("Countries"), grouped(scope.countries.size()),
            QStringLiteral("globe"), AdminGrowthColor::indigo, 0,
            best.isEmpty() ? QStringLiteral("No downloads yet") : best.join(QStringLiteral(" · ")), {}, {},
            AdminGrowthAppIcon::none};
}

// Searches the apps in scope, not the whole report. The result points into scope.apps, so it is
// valid only while the scope lives unchanged; null means the product's own app isn't in scope.
const AdminDownloads::App* ownApp(const AdminDownloadsScope& scope, const AdminStoreIdentity& identity)
{
    for (const auto& app : scope.apps)
        if (app.appleId == identity.ownAppleId) return &app;
    return nullptr;
}
}  // namespace

QList<AdminGrowthMetric> adminDownloadsGrowthMetrics(const AdminDownloadsScope& scope, const AdminGrowthInputs& inputs,
                                                     const AdminStoreIdentity& identity)
{
    const QString rangeLabel = adminPeriodLabel(inputs.range);
    const bool allTime = inputs.range == AdminDownloadsRange::all;
    QList<AdminGrowthMetric> metrics;

    metrics.append(downloadsMetric(scope, inputs.currentAppName, inputs.range));

    if (scope.combined) {
        // The scope keeps the report's app order and nothing sorts it here, so these are the
        // report's first two apps. With fewer than two apps there are fewer tiles.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, scope.apps.size()); ++i) {
            const AdminDownloads::App& app = scope.apps[i];
            QList<double> trend;
            trend.reserve(scope.days.size());
            // A day without an entry for the app counts as 0 instead of being skipped, which keeps
            // the trend as long as scope.dates.
            for (const auto& day : scope.days) trend.append(double(day.downloads.value(app.appleId, 0)));
            const AdminGrowthAppIcon icon = adminStoreAppIcon(app.appleId, app.title, identity);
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
        if (const AdminDownloads::App* own = ownApp(scope, identity)) {
            // Sign-ups and downloads must cover the same span, so the all-time range divides by
            // allTimeDownloads. With 30 sign-ups and 120 downloads the tile reads 25%; without
            // sign-ups, or with a base below 1, it reads a dash.
            const qint64 ownBase = allTime ? own->allTimeDownloads : own->downloads;
            metrics.append({QStringLiteral("signup"), QStringLiteral("Sign-up Rate"),
                            adminShareOfTotal(inputs.signups, ownBase),
                            QStringLiteral("line.3.horizontal.decrease.circle"), AdminGrowthColor::amber, 0,
                            inputs.signups ? grouped(*inputs.signups) + QStringLiteral(" of ") + grouped(ownBase)
                                                 + QStringLiteral(" signed up")
                                           : QStringLiteral("Needs daily sign-ups"),
                            {}, {}, AdminGrowthAppIcon::none});
        } else {
            // This branch also runs when no app is in scope, hence the isEmpty check before
            // first(). The downloads in the caption are all-time ones, whatever the range.
            metrics.append({QStringLiteral("buyers"), QStringLiteral("Paying Customers"),
                            inputs.payingCustomers ? grouped(*inputs.payingCustomers) : QStringLiteral("—"),
                            QStringLiteral("bag"), AdminGrowthColor::green, 0,
                            scope.apps.isEmpty() ? QStringLiteral("—")
                                                 : grouped(scope.apps.first().allTimeDownloads)
                                                       + QStringLiteral(" downloads in all"),
                            {}, {}, AdminGrowthAppIcon::none});
        }
    }

    metrics.append(countriesMetric(scope));
    return metrics;
}

QList<AdminGrowthMetric> adminOverviewDownloadsMetrics(const AdminDownloadsScope& scope, const AdminOverviewDownloadsInputs& inputs,
                                                       const AdminStoreIdentity& identity)
{
    const QString dash = QStringLiteral("—");
    const QString noAccounts = inputs.appsLabel + QStringLiteral(" has no accounts");
    QList<AdminGrowthMetric> metrics{downloadsMetric(scope, inputs.appsLabel, inputs.range)};

    // Both account tiles start in their "has no accounts" state, and only the block below
    // overwrites value and caption, so they are right as they stand when the built-in app is out
    // of scope.
    AdminGrowthMetric signup{QStringLiteral("signupRate"), QStringLiteral("Sign-up Rate"), dash,
                             QStringLiteral("line.3.horizontal.decrease.circle"), AdminGrowthColor::amber, 0, noAccounts, {}, {},
                             AdminGrowthAppIcon::none};
    AdminGrowthMetric active{QStringLiteral("activeWeek"), QStringLiteral("Active This Week"), dash, QStringLiteral("waveform.path.ecg"),
                             AdminGrowthColor::green, 0, noAccounts, {}, {}, AdminGrowthAppIcon::none};
    if (inputs.builtInInScope) {
        // Sign-ups count only against the product's own App Store app.
        const AdminDownloads::App* own = ownApp(scope, identity);
        const qint64 ownDownloads = !own ? 0 : inputs.range == AdminDownloadsRange::all ? own->allTimeDownloads : own->downloads;
        // Sign-ups are dropped when the own app isn't in scope, so value and caption agree: a dash
        // above "needs daily sign-ups", never a count set against 0 downloads.
        const std::optional<qint64> signups = own ? inputs.signups : std::nullopt;
        signup.value = own ? adminShareOfTotal(signups, ownDownloads) : dash;
        signup.caption = signups ? QStringLiteral("Pennrook · ") + grouped(*signups) + QStringLiteral(" of ") + grouped(ownDownloads)
                                       + QStringLiteral(" downloads")
                                 : QStringLiteral("Pennrook · needs daily sign-ups");
        // The caption divides one figure by the other, so the tile needs both; with just one
        // loaded, value and caption are both dashes.
        const bool retention = inputs.users && inputs.activeThisWeek;
        active.value = retention ? grouped(*inputs.activeThisWeek) : dash;
        active.caption = retention ? adminShareOfTotal(inputs.activeThisWeek, inputs.users) + QStringLiteral(" of Pennrook users") : dash;
    }
    // append stores a copy, so the tiles must be complete by now; later changes to signup or
    // active wouldn't reach the list.
    metrics.append(signup);
    metrics.append(active);
    metrics.append(countriesMetric(scope));
    return metrics;
}

AdminGrowthAppIcon adminStoreAppIcon(const QString& appleId, const QString& title, const AdminStoreIdentity& identity)
{
    // The own id is tested first, so the product's own app keeps its icon even if its title
    // contains the other app's word.
    if (appleId == identity.ownAppleId) return AdminGrowthAppIcon::pennrook;
    // The empty check matters because every string contains the empty one; without it, an identity
    // with no word set would give each remaining app the other app's icon.
    const bool titled = !identity.otherAppWord.isEmpty() && title.contains(identity.otherAppWord, Qt::CaseInsensitive);
    if (appleId == identity.otherAppleId || titled) return AdminGrowthAppIcon::other;
    return AdminGrowthAppIcon::none;
}

}  // namespace pennrook::model::admin
