#pragma once

#include "model/admin/AdminDownloadsScope.h"
#include "model/admin/AdminRetention.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

// What the sheet of one country says beside its chart: its place among the page's countries, its
// figures for the apps in scope, and what the retention report knows of the product's users there.
namespace pennrook::model::admin {

// "#3 of 45 countries" for the country at 0-based `index` of `count`.
QString adminCountryRankText(qsizetype index, qsizetype count);

// The rank and share of the country on the page (when the page's scope has a row for it), then the
// range: "#3 of 45 countries · 12.5% of downloads · Last 30 days", or the range alone.
QString adminCountrySheetSubtitle(const AdminDownloadsScope* page, const QString& code, AdminDownloadsRange range);

// Downloads, one cell per app in scope order, then re-downloads; grouped counts.
QList<std::pair<QString, QString>> adminCountryFigureCells(const AdminDownloadsScope& country);

// The users section: users, active this week with its share of them, the share of everyone active
// this week, and the App Store buyers of the country; then the note on how countries are known.
struct AdminCountryUsers {
    QList<std::pair<QString, QString>> cells;
    QString hint;
    bool operator==(const AdminCountryUsers&) const = default;
};
AdminCountryUsers adminCountryUsers(const AdminRetention& retention, const QString& code);

// The users section is shown while the retention report is there and the built-in app is among
// the apps in scope (all of them, or the one shown alone).
bool adminCountrySheetShowsUsers(bool hasRetention, bool showsAllApps, const QString& currentAppId);

}  // namespace pennrook::model::admin
