/*
 * Composes the labels and cells of a country's sheet from a downloads scope and a retention
 * report, both only read here. Counts are grouped by the user's locale, while the wording around
 * them is fixed English. Download figures and user figures come from separate inputs, so a country
 * can have one without the other.
 */
#include "model/admin/AdminCountryFigures.h"

#include "model/admin/AdminDownloadsMap.h"
#include "model/admin/AdminRetentionFigures.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace pennrook::model::admin {

namespace {
QString sheetGrouped(qint64 n) { return QLocale().toString(n); }
}  // namespace

QString adminCountryRankText(qsizetype index, qsizetype count)
{
    return u'#' + QString::number(index + 1) + QStringLiteral(" of ") + QString::number(count) + QStringLiteral(" countries");
}

QString adminCountrySheetSubtitle(const AdminDownloadsScope* page, const QString& code, AdminDownloadsRange range)
{
    QStringList parts;
    if (page)
        for (qsizetype i = 0; i < page->countries.size(); ++i)
            if (page->countries[i].code == code) {
                // The rank is the row's place in the list as given; nothing is sorted here, so the
                // list's order decides it.
                parts << adminCountryRankText(i, page->countries.size())
                      << adminPercentOneDecimal(page->countries[i].fraction) + QStringLiteral(" of downloads");
                break;
            }
    parts << adminPeriodLabel(range);
    return parts.join(QStringLiteral(" \u00B7 "));
}

QList<std::pair<QString, QString>> adminCountryFigureCells(const AdminDownloadsScope& country)
{
    QList<std::pair<QString, QString>> cells{{QStringLiteral("Downloads"), sheetGrouped(country.total)}};
    for (const auto& app : country.apps) cells.append({adminScopeAppName(country, app), sheetGrouped(app.downloads)});
    cells.append({QStringLiteral("Re-downloads"), sheetGrouped(country.redownloads)});
    return cells;
}

AdminCountryUsers adminCountryUsers(const AdminRetention& retention, const QString& code)
{
    // Without a row for the country, the user counts become 0 and the section keeps its four
    // cells.
    const AdminRetention::Country* row = adminRetentionCountry(retention, code);
    const qint64 active = row ? row->activeWeek : 0;
    AdminCountryUsers out;
    // The two shares have different bases: 50 active of 200 users there is measured against 200 in
    // the second cell, and against the whole report's active week in the third. Buyers are looked
    // up by country code, independent of the row.
    out.cells = {{QStringLiteral("Users"), sheetGrouped(row ? row->users : 0)},
                 {QStringLiteral("Active this week"),
                  row ? sheetGrouped(row->activeWeek) + QStringLiteral(" \u00B7 ") + adminShareOfTotal(row->activeWeek, row->users)
                      : QStringLiteral("0")},
                 {QStringLiteral("Of all active users"), adminShareOfTotal(active, retention.activity.week)},
                 {QStringLiteral("App Store buyers"), sheetGrouped(adminStorefrontBuyers(retention, code))}};
    out.hint = QStringLiteral("A user's country is where they last opened the app. Known for ") + sheetGrouped(retention.knownCountryUsers) +
               QStringLiteral(" of ") + sheetGrouped(retention.users) + QStringLiteral(" users.");
    return out;
}

bool adminCountrySheetShowsUsers(bool hasRetention, bool showsAllApps, const QString& currentAppId)
{
    // With all apps in scope, the current app's id plays no part.
    return hasRetention && (showsAllApps || currentAppId == QLatin1String("pennrook"));
}

}  // namespace pennrook::model::admin
