/*
 * Derives what the downloads page shows from a finished scope or from the raw report: the tile
 * map, the focus line, the country list, two CSV texts and the status texts. Map functions share
 * one position table, parsed on first use and constant afterwards; the rest are pure functions of
 * their arguments. Country figures rely on scope.countries being sorted with the largest first and
 * holding only countries with downloads, which AdminDownloadsScope::make ensures.
 */
#include "model/admin/AdminDownloadsMap.h"

#include "model/admin/AdminCsv.h"
#include "model/admin/AdminDates.h"

#include <QtCore/QLocale>

namespace pennrook::model::admin {

namespace {
// The literals join into one text, so each line but the last must end with a comma. Without it two
// entries fuse, as in "PE 2 7BO 3 7", which splits into five parts and is skipped, taking both
// countries off the map.
const char* const kLayout =
    "CA 1 2, US 1 3, MX 1 4, JM 3 4, DO 4 4, PR 5 4, GT 1 5, CR 2 5, PA 3 5, TT 6 5, EC 2 6, CO 3 6, VE 4 6, PE 2 7, "
    "BO 3 7, BR 4 7, CL 2 8, PY 3 8, UY 4 8, AR 3 9, IS 8 1, DK 10 1, NO 11 1, SE 12 1, FI 13 1, IE 8 2, GB 9 2, "
    "NL 10 2, DE 11 2, PL 12 2, EE 13 2, RU 14 2, FR 9 3, BE 10 3, CZ 11 3, SK 12 3, BY 13 3, UA 14 3, PT 7 4, "
    "ES 8 4, CH 10 4, AT 11 4, HU 12 4, MD 13 4, IT 10 5, HR 11 5, RS 12 5, RO 13 5, GR 12 6, TR 14 5, GE 15 4, "
    "AM 15 5, AZ 16 5, KZ 16 3, UZ 16 4, KG 17 4, IL 13 6, JO 14 6, KW 15 6, SA 14 7, QA 15 7, AE 16 7, OM 17 7, "
    "EG 12 7, PK 17 6, NP 18 6, IN 18 7, LK 18 8, MN 20 4, KR 21 4, JP 22 4, CN 20 5, HK 20 6, TW 21 6, MM 19 6, "
    "TH 19 7, KH 20 7, VN 21 7, PH 22 7, MY 19 8, BN 21 8, SG 19 9, ID 20 9, AU 21 11, NZ 23 12, MA 8 6, DZ 9 6, "
    "TN 10 6, LY 11 6, SN 7 8, GH 8 8, NG 9 8, CM 10 8, UG 11 9, KE 12 9, ZM 11 10, TZ 12 10, ZA 11 11";
}  // namespace

QHash<QString, QPoint> adminParseCountryPositions(const QString& text)
{
    QHash<QString, QPoint> out;
    for (const QString& entry : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() != 3) continue;
        bool columnOk = false, rowOk = false;
        const int column = parts[1].toInt(&columnOk);
        const int row = parts[2].toInt(&rowOk);
        // toInt reports failure only through the flag and returns 0, so without this check a
        // malformed number would place the country in column or row 0, outside the 1-based grid.
        if (!columnOk || !rowOk) continue;
        out.insert(parts[0], QPoint(column, row));
    }
    return out;
}

const QHash<QString, QPoint>& adminCountryPositions()
{
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until the program ends, so callers may keep the reference.
    static const QHash<QString, QPoint> positions = adminParseCountryPositions(QString::fromLatin1(kLayout));
    return positions;
}

const QList<AdminCountryShade>& adminCountryShades()
{
    // Must stay in ascending order of minimum, because adminCountryShadeOpacity takes the last
    // step that fits.
    static const QList<AdminCountryShade> shades = {{1, 0.16, "1"},  {3, 0.26, "3"},   {6, 0.4, "6"},      {11, 0.55, "11"},
                                                    {26, 0.72, "26"}, {101, 0.88, "101"}, {501, 1.0, "500+"}};
    return shades;
}

std::optional<double> adminCountryShadeOpacity(qint64 downloads)
{
    // Each step reached overwrites the one before. 30 downloads pass 1, 3, 6, 11 and 26 and stop
    // short of 101, leaving 0.72; 0 passes none and the result stays empty.
    std::optional<double> opacity;
    for (const auto& s : adminCountryShades())
        if (downloads >= s.minimum) opacity = s.opacity;
    return opacity;
}

// The comparison with 0.55 is exact because the table holds the same literal. If that step's
// opacity changes, this limit has to change with it. In downloads, white text starts at 11.
bool adminCountryTextIsWhite(std::optional<double> opacity) { return opacity && *opacity >= 0.55; }

qsizetype adminCountriesOffMap(const AdminDownloadsScope& scope)
{
    qsizetype n = 0;
    for (const auto& row : scope.countries) n += adminCountryPositions().contains(row.code) ? 0 : 1;
    return n;
}

QStringList adminCountryTileCodes(const AdminDownloadsScope& scope)
{
    QStringList codes;
    // Goes through the report's countries rather than scope.countries, so a country with no
    // downloads in the current scope still gets a tile, one without a tint. Repeated codes are
    // taken once.
    for (const auto& c : scope.data.countries)
        if (adminCountryPositions().contains(c.country) && !codes.contains(c.country)) codes.append(c.country);
    return codes;
}

const AdminDownloadsScope::CountryRow* adminFocusedCountry(const AdminDownloadsScope& scope, const std::optional<QString>& code)
{
    // A tile can be pointed at without having a row in scope.countries, since tiles come from the
    // whole report; the focus then falls back to the top country. The pointer is valid only while
    // the scope lives unchanged.
    if (code)
        for (const auto& row : scope.countries)
            if (row.code == *code) return &row;
    return scope.countries.isEmpty() ? nullptr : &scope.countries.front();
}

QString adminDownloadsCountText(qint64 count)
{
    return QLocale().toString(count) + (count == 1 ? QStringLiteral(" download") : QStringLiteral(" downloads"));
}

QString adminScopeAppName(const AdminDownloadsScope& scope, const AdminDownloads::App& app)
{
    const auto it = scope.names.constFind(app.appleId);
    return it != scope.names.cend() ? *it : app.title;
}

QString adminFocusDetail(const AdminDownloadsScope& scope, const AdminDownloadsScope::CountryRow& row)
{
    // A split by app says something only with two or more apps; a combined scope with a single app
    // gets the percentage instead.
    if (scope.combined && scope.apps.size() >= 2) {
        QStringList parts;
        for (const auto& app : scope.apps)
            parts.append(adminScopeAppName(scope, app) + u' ' + QLocale().toString(row.byApp.value(app.appleId, 0)));
        return parts.join(QStringLiteral(" · "));
    }
    return adminPercentOneDecimal(row.fraction) + QStringLiteral(" of downloads");
}

QString adminDownloadsCsv(const AdminDownloadsScope& scope)
{
    QStringList header{QStringLiteral("date_utc")};
    QSet<int> numeric;
    for (const auto& app : scope.apps) {
        header.append(adminScopeAppName(scope, app));
        // Taken right after the append, so it is the index of the column just added: 1 for the
        // first app, as column 0 is the date.
        numeric.insert(int(header.size()) - 1);
    }
    QList<QStringList> lines;
    lines.reserve(scope.days.size());
    for (const auto& day : scope.days) {
        QStringList line{day.date.toUTC().date().toString(Qt::ISODate)};
        // QString::number writes plain digits, where the locale's format could put separators
        // inside a count. Each line gets a cell per app, 0 if the day has none, so lines match the
        // header's width.
        for (const auto& app : scope.apps) line.append(QString::number(day.downloads.value(app.appleId, 0)));
        lines.append(line);
    }
    return csvDocument(header, lines, numeric);
}

QString adminDownloadsByCountryCsv(const AdminDownloadsScope& scope)
{
    QStringList header{QStringLiteral("country"), QStringLiteral("name"), QStringLiteral("downloads")};
    // Column 2 is the total; the app columns follow from index 3.
    QSet<int> numeric{2};
    for (const auto& app : scope.apps) {
        header.append(adminScopeAppName(scope, app));
        numeric.insert(int(header.size()) - 1);
    }
    QList<QStringList> lines;
    for (const auto& row : scope.countries) {
        QStringList line{row.code, row.name, QString::number(row.total)};
        for (const auto& app : scope.apps) line.append(QString::number(row.byApp.value(app.appleId, 0)));
        lines.append(line);
    }
    return csvDocument(header, lines, numeric);
}

std::optional<AdminReportNotice> adminDownloadsStatusNotice(const AdminDownloads& data)
{
    // One report read is enough to drop the notice, even if the connection is gone or a sync is
    // running.
    if (data.lastReportDate) return std::nullopt;
    const QString firstRead = QStringLiteral("The first read covers every day since launch and takes a minute or two.");
    if (!data.configured)
        return AdminReportNotice{QStringLiteral("key"), QStringLiteral("App Store reports aren't connected"),
                                 QStringLiteral("Downloads use the same App Store Connect key and vendor number as the revenue reports."),
                                 false};
    if (data.syncing) return AdminReportNotice{QStringLiteral("arrow.down.circle"), QStringLiteral("Reading Apple's reports…"), firstRead, true};
    return AdminReportNotice{QStringLiteral("arrow.down.circle"), QStringLiteral("No App Store reports read yet"), firstRead, false};
}

QString adminDownloadsStatusLine(const AdminDownloads& data)
{
    // A stored date that adminUTCDay can't turn into a day is treated like no date, and the line
    // falls through to the states below.
    if (const auto day = data.lastReportDate ? adminUTCDay(*data.lastReportDate) : std::nullopt)
        return QStringLiteral("App Store reports through ") + formatAdminDayMonthYear(adminUTCStart(*day)) +
               QStringLiteral(" \u00B7 activity is live");
    if (data.syncing) return QStringLiteral("Reading Apple's reports…");
    if (!data.configured) return QStringLiteral("App Store reports aren't connected");
    return QStringLiteral("No App Store reports read yet");
}

bool adminDownloadsShowsSections(const AdminDownloads& data) { return data.configured || data.lastReportDate.has_value(); }

QString adminFlagLetters(const QString& flag)
{
    constexpr char32_t first = 0x1F1E6;  // REGIONAL INDICATOR SYMBOL LETTER A
    QString letters;
    // Regional indicators lie beyond 16 bits and take two QChars each, so the text is walked by
    // code point. U+1F1EE is 8 past the first and gives I, U+1F1E9 is 3 past it and gives D. One
    // character outside the 26 returns the whole text unchanged.
    for (char32_t c : flag.toUcs4()) {
        if (c < first || c > first + 25) return flag;
        letters.append(QChar(char16_t(u'A' + (c - first))));
    }
    return letters;
}

// Seven days give 238; from eight on, 272 and more are cut to 240. The limit is applied before
// narrowing to int.
int adminDownloadsTableHeight(qsizetype days) { return int(std::min<qsizetype>(days * 34, 240)); }

QList<std::pair<int, double>> adminCountryBarParts(const AdminDownloadsScope& scope, const AdminDownloadsScope::CountryRow& country,
                                                   double scale)
{
    // All parts share one scale, so together they make the bar's length. With a scale of 200, a
    // country with 30 and 20 downloads gets 0.15 and 0.1, a bar a quarter long. A scale of 0 or
    // less gives empty parts instead of a division by zero.
    QList<std::pair<int, double>> parts;
    for (const auto& app : scope.apps)
        parts.append({adminDownloadsAppPaletteIndex(app.appleId, scope.data.apps),
                      scale > 0 ? double(country.byApp.value(app.appleId, 0)) / scale : 0.0});
    return parts;
}

AdminCountryList adminCountryList(const AdminDownloadsScope& scope, bool showAll)
{
    AdminCountryList list;
    const qsizetype n = scope.countries.size();
    // The first country has the largest total because the scope is sorted, so no bar exceeds full
    // length by its total. The 1.0 only stands in for an empty list, where no row uses it.
    const double largest = n > 0 ? double(scope.countries.front().total) : 1.0;
    const bool many = n >= 11;
    // With 14 countries and showAll off, 10 rows are listed, the button offers all 14, and the
    // totals of the last four go into hiddenTotal. With 10 or fewer, everything is listed and
    // there is no button.
    const qsizetype shown = showAll || !many ? n : 10;
    for (qsizetype i = 0; i < shown; ++i) {
        list.rows.append({int(i + 1), scope.countries[i], adminCountryBarParts(scope, scope.countries[i], largest)});
    }
    list.showAllButton = many;
    list.scrolls = showAll;
    if (many) {
        list.buttonTitle = showAll ? QStringLiteral("Show top 10") : QStringLiteral("Show all ") + QString::number(n) + QStringLiteral(" countries");
        if (!showAll) {
            qint64 hidden = 0;
            for (qsizetype i = 10; i < n; ++i) hidden = adminSaturatingAdd(hidden, scope.countries[i].total);
            list.hiddenTotal = hidden;
        }
    }
    return list;
}

}  // namespace pennrook::model::admin
