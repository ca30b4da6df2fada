#pragma once

#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QHash>
#include <QtCore/QPoint>
#include <QtCore/QString>

#include <optional>

// What the downloads page draws beyond the scope itself: the country tile map (a 23 × 12 grid of
// hand-placed countries, shaded by downloads in seven steps), the focus line, and the two CSV
// exports.
namespace pennrook::model::admin {

inline constexpr int kAdminCountryGridColumns = 23;
inline constexpr int kAdminCountryGridRows = 12;
// The cell of each country on the map (1-based column and row), read once from the layout text.
const QHash<QString, QPoint>& adminCountryPositions();
// Entries "CODE column row" separated by commas; malformed entries are skipped, a later entry of
// a code replaces an earlier one.
QHash<QString, QPoint> adminParseCountryPositions(const QString& text);

struct AdminCountryShade {
    qint64 minimum;
    double opacity;
    const char* label;
};
// 1, 3, 6, 11, 26, 101, "500+".
const QList<AdminCountryShade>& adminCountryShades();
// The tile's tint opacity for its downloads; none for an empty tile.
std::optional<double> adminCountryShadeOpacity(qint64 downloads);
// A tile's code is white from the 0.55 shade on.
bool adminCountryTextIsWhite(std::optional<double> opacity);
// The scope's countries with downloads that have no cell on the map.
qsizetype adminCountriesOffMap(const AdminDownloadsScope& scope);
// The codes that get a tile: the report's countries in its order, those with a cell.
QStringList adminCountryTileCodes(const AdminDownloadsScope& scope);

// The focus line's country: the one pointed at, else the top country; none without countries.
const AdminDownloadsScope::CountryRow* adminFocusedCountry(const AdminDownloadsScope& scope, const std::optional<QString>& code);
// "1,204 downloads", "1 download".
QString adminDownloadsCountText(qint64 count);
// "12.5% of downloads", or with two or more apps shown together each app's count ("Pennrook 12 · Tamsel 3").
QString adminFocusDetail(const AdminDownloadsScope& scope, const AdminDownloadsScope::CountryRow& row);

// The display name of a scope app: its entry in the scope's names, else its title.
QString adminScopeAppName(const AdminDownloadsScope& scope, const AdminDownloads::App& app);

// "downloads.csv": date_utc and one count column per app, one line per day in the scope's order.
QString adminDownloadsCsv(const AdminDownloadsScope& scope);
inline constexpr auto kAdminDownloadsCsvName = "downloads.csv";
// "downloads-by-country.csv": country, name, downloads and one count column per app, best first.
QString adminDownloadsByCountryCsv(const AdminDownloadsScope& scope);
inline constexpr auto kAdminDownloadsByCountryCsvName = "downloads-by-country.csv";

// The notice above the sections while no App Store report has been read; none once one has.
struct AdminReportNotice {
    QString symbol;
    QString title;
    QString message;
    bool busy = false;
    bool operator==(const AdminReportNotice&) const = default;
};
std::optional<AdminReportNotice> adminDownloadsStatusNotice(const AdminDownloads& data);
// How the App Store reports stand, in one line under a heading: "App Store reports through Mar 1,
// 2025 · activity is live" once a report's day reads, else what the notice above would say.
QString adminDownloadsStatusLine(const AdminDownloads& data);
// Whether the page shows its sections: a connected report, or one that was read once.
bool adminDownloadsShowsSections(const AdminDownloads& data);

// The two letters a flag is made of ("🇮🇩" gives "ID"), for a screen whose fonts cannot draw the
// flag itself; a text that is no flag comes back as it is.
QString adminFlagLetters(const QString& flag);

// The data table's height: 34 points a day, at most 240.
int adminDownloadsTableHeight(qsizetype days);

// The country list beside the map: the first 10 countries, or all of them once asked (from 11 on
// there is a button for it, with the total of those not shown). Each row's bar is split by app in
// scope order, measured against the first country's total.
struct AdminCountryListRow {
    int position = 0;  // from 1
    AdminDownloadsScope::CountryRow country;
    QList<std::pair<int, double>> parts;  // palette index and fraction, per app in scope
    bool operator==(const AdminCountryListRow&) const = default;
};
struct AdminCountryList {
    QList<AdminCountryListRow> rows;
    bool showAllButton = false;
    QString buttonTitle;                // "Show all 14 countries", "Show top 10"
    std::optional<qint64> hiddenTotal;  // while only the first 10 are shown
    bool scrolls = false;               // while all are asked for: the rows in a scroll view
};
AdminCountryList adminCountryList(const AdminDownloadsScope& scope, bool showAll);
// A country's bar, one part per app in scope order: the app's palette index and its downloads
// there over `scale` (an app the country has none of gets a part of 0).
QList<std::pair<int, double>> adminCountryBarParts(const AdminDownloadsScope& scope, const AdminDownloadsScope::CountryRow& country,
                                                   double scale);

}  // namespace pennrook::model::admin
