#include "model/admin/AdminCountryFigures.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

namespace adminCountrySheetTest {

using namespace pennrook::model::admin;

const QString kOwn = QStringLiteral("6479462721");
const QString kOther = QStringLiteral("777");

// Countries with totals 8, 12 and 4 of 24 downloads (18 of the built-in app).
AdminDownloads report()
{
    AdminDownloads d;
    d.range = {QStringLiteral("2025-03-01"), QStringLiteral("2025-03-30"), 30};
    d.apps = {{kOwn, QStringLiteral("Pennrook"), 18, 40, 5000, {}}, {kOther, QStringLiteral("Tamsel"), 6, 5, 900, {}}};
    d.countries = {{QStringLiteral("DE"), {{kOwn, 8}}, 8},
                   {QStringLiteral("ID"), {{kOwn, 10}, {kOther, 2}}, 12},
                   {QStringLiteral("US"), {{kOther, 4}}, 4}};
    d.configured = true;
    return d;
}

AdminDownloadsScope scope(bool combined, const AdminScopeApp& current = {QStringLiteral("pennrook"), QStringLiteral("Pennrook")})
{
    return AdminDownloadsScope::make(report(), {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("T"), QStringLiteral("Tamsel")}},
                                     combined, current);
}

TEST(AdminCountrySheet, TheSubtitlePlacesTheCountryAmongThePagesCountries)
{
    EXPECT_EQ(adminCountryRankText(2, 45), QStringLiteral("#3 of 45 countries"));
    const AdminDownloadsScope all = scope(true);
    const AdminDownloadsScope own = scope(false);
    const struct {
        const AdminDownloadsScope* page;
        const char* code;
        AdminDownloadsRange range;
        QString subtitle;
    } cases[] = {
        // ID leads 12 of 24, DE is second with 8, US third with 4.
        {&all, "ID", AdminDownloadsRange::month, QStringLiteral("#1 of 3 countries · ") + QLocale().toString(50.0, 'f', 1) + QStringLiteral("% of downloads · Last 30 days")},
        {&all, "US", AdminDownloadsRange::all, QStringLiteral("#3 of 3 countries · ") + QLocale().toString(16.7, 'f', 1) + QStringLiteral("% of downloads · All time")},
        // With the built-in app alone, US has no downloads of it: no row, the range alone.
        {&own, "US", AdminDownloadsRange::week, QStringLiteral("Last 7 days")},
        {&own, "DE", AdminDownloadsRange::week, QStringLiteral("#2 of 2 countries · ") + QLocale().toString(44.4, 'f', 1) + QStringLiteral("% of downloads · Last 7 days")},
        // Without the page's reply, the range alone.
        {nullptr, "ID", AdminDownloadsRange::year, QStringLiteral("Last 365 days")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adminCountrySheetSubtitle(c.page, QString::fromLatin1(c.code), c.range), c.subtitle) << c.code;
}

TEST(AdminCountrySheet, FiguresAreDownloadsEachAppInScopeAndRedownloads)
{
    using Cells = QList<std::pair<QString, QString>>;
    EXPECT_EQ(adminCountryFigureCells(scope(true)),
              (Cells{{"Downloads", "24"}, {"Pennrook", "18"}, {"Tamsel", "6"}, {"Re-downloads", "45"}}));
    // One app keeps its own cell.
    EXPECT_EQ(adminCountryFigureCells(scope(false)),
              (Cells{{"Downloads", "18"}, {"Pennrook", "18"}, {"Re-downloads", "40"}}));
}

TEST(AdminCountrySheet, TheUsersSectionReadsTheCountrysRowAndItsBuyers)
{
    AdminRetention r;
    r.users = 1284;
    r.knownCountryUsers = 1222;
    r.activity.week = 40;
    r.countries = {{QStringLiteral("ID"), 8, 3}, {QStringLiteral("MY"), 8, 1}, {QStringLiteral("SG"), 0, 0}};
    r.buyerStorefronts = {{QStringLiteral("USA"), 2}, {QStringLiteral("us"), 3}, {QStringLiteral("ZZ"), 9}, {QString(), 4}, {QStringLiteral("ID"), 1}};
    using Cells = QList<std::pair<QString, QString>>;
    const struct {
        const char* code;
        Cells cells;
    } cases[] = {
        {"ID", {{"Users", "8"}, {"Active this week", "3 · 38%"}, {"Of all active users", "8%"}, {"App Store buyers", "1"}}},
        {"MY", {{"Users", "8"}, {"Active this week", "1 · 13%"}, {"Of all active users", "3%"}, {"App Store buyers", "0"}}},
        {"SG", {{"Users", "0"}, {"Active this week", "0 · —"}, {"Of all active users", "0%"}, {"App Store buyers", "0"}}},
        // No row: zeros; buyers of both spellings of the storefront are summed, unknown ones ignored.
        {"US", {{"Users", "0"}, {"Active this week", "0"}, {"Of all active users", "0%"}, {"App Store buyers", "5"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(adminCountryUsers(r, QString::fromLatin1(c.code)).cells, c.cells) << c.code;
    EXPECT_EQ(adminCountryUsers(r, QStringLiteral("ID")).hint,
              QStringLiteral("A user's country is where they last opened the app. Known for ") + QLocale().toString(1222) +
                  QStringLiteral(" of ") + QLocale().toString(1284) + QStringLiteral(" users."));
    // Nobody active this week anywhere: the share cannot be known.
    r.activity.week = 0;
    EXPECT_EQ(adminCountryUsers(r, QStringLiteral("US")).cells[2].second, QStringLiteral("—"));

    EXPECT_TRUE(adminCountrySheetShowsUsers(true, true, QStringLiteral("T")));
    EXPECT_TRUE(adminCountrySheetShowsUsers(true, false, QStringLiteral("pennrook")));
    EXPECT_FALSE(adminCountrySheetShowsUsers(true, false, QStringLiteral("T")));  // another app alone
    EXPECT_FALSE(adminCountrySheetShowsUsers(false, true, QStringLiteral("pennrook")));
}

}  // namespace adminCountrySheetTest
