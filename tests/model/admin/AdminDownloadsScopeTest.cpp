/*
 * Checks how AdminDownloadsScope::make narrows a report to one app or to all of them, and what the
 * growth tiles and overview figures make of the result. report() supplies unsorted and unreadable
 * days and a country total that contradicts its apps; make turns this into apps, totals, bars and
 * ranked countries. The metric functions then combine that scope with sign-up and activity inputs.
 * The same identity has to go to make and to the metric functions, since it tells which store app
 * is the product's own. Helpers for shares, colours, sums and sign-ups are tested directly.
 */
#include "model/admin/AdminDownloadsGrowth.h"
#include "model/admin/AdminDownloadsScope.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminDownloadsScopeTest {

using namespace pennrook::model::admin;

const AdminStoreIdentity kIds;
const AdminScopeApp kBuiltIn{QStringLiteral("pennrook"), QStringLiteral("Pennrook")};
const AdminScopeApp kBudgetPal{QStringLiteral("B1"), QStringLiteral("Budget Pal")};

// The fifth value, ten times the downloads, is the all-time figure: 60 downloads in the range come
// with 600 in all, which the overview test divides by.
AdminDownloads::App app(const QString& id, const char* title, qint64 downloads, qint64 redownloads = 0)
{
    return {id, QString::fromUtf8(title), downloads, redownloads, downloads * 10, {}};
}

// Three apps: the product's own, Budget Pal Pro and one nobody registered.
AdminDownloads report()
{
    AdminDownloads d;
    d.range = {QStringLiteral("2025-03-01"), QStringLiteral("2025-03-03"), 3};
    d.apps = {app(kIds.ownAppleId, "Pennrook", 60, 5), app(QStringLiteral("2"), "Budget Pal Pro", 30, 1),
              app(QStringLiteral("1"), "Stray", 10)};
    // Two dates do not read: February has no 30th, and 2025-2-3 lacks its leading zeros. The
    // others are out of order; one has no entry for the own app and one has no entries at all.
    d.daily = {{QStringLiteral("2025-03-02"), {{kIds.ownAppleId, 4}, {QStringLiteral("2"), 1}}},
               {QStringLiteral("2025-02-30"), {{kIds.ownAppleId, 9}}},
               {QStringLiteral("2025-2-3"), {{kIds.ownAppleId, 9}}},
               {QStringLiteral("2025-03-01"), {{QStringLiteral("2"), 3}}},
               {QStringLiteral("2025-03-03"), {}}};
    // The stated 999 for ID contradicts its apps' 20 + 5. A scope that used it would rank ID
    // before DE and fail the order checks below.
    d.countries = {{QStringLiteral("ID"), {{kIds.ownAppleId, 20}, {QStringLiteral("2"), 5}}, 999},
                   {QStringLiteral("DE"), {{kIds.ownAppleId, 25}}, 25},
                   {QStringLiteral("MY"), {{QStringLiteral("1"), 7}}, 7},
                   {QStringLiteral("QQ"), {{kIds.ownAppleId, 1}}, 1}};
    return d;
}

QDateTime utc(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc()); }

TEST(AdminDownloadsScope, MatchingAppsToAdminApps)
{
    struct Case {
        const char* name;
        AdminDownloads::App storeApp;
        AdminScopeApp admin;
        bool matches;
    };
    // The built-in app goes by Apple ID alone, so Pennrook Lite fails despite its name. Other apps
    // match when the name contains the title or the title the name, in any letter case: BUDGET is
    // in Budget Pal. Every string contains the empty one, so empty names and titles need to be
    // ruled out.
    const Case cases[] = {
        {"own app, built-in", app(kIds.ownAppleId, "Pennrook", 1), kBuiltIn, true},
        {"other app, built-in", app("9", "Pennrook Lite", 1), kBuiltIn, false},
        {"name in title", app("9", "Budget Pal Pro", 1), kBudgetPal, true},
        {"title in name", app("9", "BUDGET", 1), kBudgetPal, true},
        {"own app never elsewhere", app(kIds.ownAppleId, "Budget Pal", 1), kBudgetPal, false},
        {"empty name", app("9", "Budget Pal", 1), {QStringLiteral("X"), QString()}, false},
        {"empty title", app("9", "", 1), kBudgetPal, false},
        {"unrelated", app("9", "Tamsel", 1), kBudgetPal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adminStoreAppMatches(c.storeApp, c.admin, kIds), c.matches);
    }
}

TEST(AdminDownloadsScope, OneAppInScope)
{
    const auto s = AdminDownloadsScope::make(report(), {kBuiltIn, kBudgetPal}, false, kBuiltIn, kIds);
    ASSERT_EQ(s.apps.size(), 1);
    EXPECT_EQ(s.apps[0].appleId, kIds.ownAppleId);
    // This is the app's own figure for the range, not a sum over the days, which would give 4.
    EXPECT_EQ(s.total, 60);
    EXPECT_EQ(s.redownloads, 5);
    // Days that do not read are dropped; the rest stay in the report's order.
    EXPECT_EQ(s.dates, (QList<QDateTime>{utc(2025, 3, 2), utc(2025, 3, 1), utc(2025, 3, 3)}));
    ASSERT_EQ(s.bars.size(), 3);
    // Mar 1 lists only another app and still gets a bar, with 0, so each readable day keeps its
    // place in the chart.
    EXPECT_EQ(s.bars[0].count, 4);
    EXPECT_EQ(s.bars[1].count, 0);
    // Country totals over the apps in scope only; ties by code; a country of other apps is left out.
    QStringList codes;
    for (const auto& row : s.countries) codes.append(row.code);
    EXPECT_EQ(codes, (QStringList{"DE", "ID", "QQ"}));
    EXPECT_EQ(s.countries[1].total, 20);
    // The share is taken of the 60 downloads in scope, not of the 46 that the countries add up to.
    EXPECT_DOUBLE_EQ(s.countries[0].fraction, 25.0 / 60.0);
    EXPECT_EQ(s.countries[2].name, QStringLiteral("QQ"));  // an unknown code names itself
    EXPECT_TRUE(s.countries[2].flag.isEmpty());
    // Names come from the registered admin apps, else the store title.
    EXPECT_EQ(s.names.value(QStringLiteral("2")), QStringLiteral("Budget Pal"));
    EXPECT_EQ(s.names.value(QStringLiteral("1")), QStringLiteral("Stray"));
}

TEST(AdminDownloadsScope, AllAppsCombined)
{
    const auto s = AdminDownloadsScope::make(report(), {kBuiltIn, kBudgetPal}, true, kBuiltIn, kIds);
    EXPECT_EQ(s.apps.size(), 3);
    EXPECT_EQ(s.total, 100);
    // Three readable days times three apps. The bars run day by day and, within a day, app by app,
    // so bar 4 (1 × 3 + 1) is the second day and the second app: Budget Pal on Mar 1.
    ASSERT_EQ(s.bars.size(), 9);
    for (int i = 0; i < s.bars.size(); ++i) EXPECT_EQ(s.bars[i].id, i);
    EXPECT_EQ(s.bars[4].date, utc(2025, 3, 1));
    EXPECT_EQ(s.bars[4].name, QStringLiteral("Budget Pal"));
    EXPECT_EQ(s.bars[4].count, 3);
    EXPECT_EQ(s.countries.size(), 4);
    // ID has 25 from two apps and DE 25 from one: equal totals go by code.
    EXPECT_EQ(s.countries[0].code, QStringLiteral("DE"));
    EXPECT_EQ(s.countries[1].code, QStringLiteral("ID"));
}

TEST(AdminDownloadsScope, SharedHelpers)
{
    const QList<AdminDownloads::App> apps{app("2", "b", 1), app("1", "a", 1), app(kIds.ownAppleId, "own", 1)};
    // The own app gets 0 although it comes last, and 1 comes before 2 although the list has them
    // the other way round, so colours do not follow the list's order. An app that is not in the
    // list gets 1.
    EXPECT_EQ(adminDownloadsAppPaletteIndex(QStringLiteral("2"), apps, kIds), 2);
    EXPECT_EQ(adminDownloadsAppPaletteIndex(QStringLiteral("1"), apps, kIds), 1);
    EXPECT_EQ(adminDownloadsAppPaletteIndex(kIds.ownAppleId, apps, kIds), 0);
    EXPECT_EQ(adminDownloadsAppPaletteIndex(QStringLiteral("missing"), apps, kIds), 1);

    EXPECT_EQ(adminShareOfTotal(3, 8), QStringLiteral("38%"));
    // 12.5 goes up to 13, where rounding to even would give 12. A zero total or an unknown part
    // has no share and gives a dash, not 0%.
    EXPECT_EQ(adminShareOfTotal(1, 8), QStringLiteral("13%"));
    EXPECT_EQ(adminShareOfTotal(5, 0), QStringLiteral("—"));
    EXPECT_EQ(adminShareOfTotal(std::nullopt, 8), QStringLiteral("—"));
    EXPECT_EQ(adminHexRGB(QStringLiteral(" #0E7C86")), 0x0E7C86u);
    EXPECT_EQ(adminHexRGB(QStringLiteral("#3CB7C2\n")), 0x3CB7C2u);
    // Text that is no hex number reads as 0, the same value as black.
    EXPECT_EQ(adminHexRGB(QStringLiteral("teal")), 0u);
    // The sum stops at the maximum, because signed overflow is undefined in C++.
    EXPECT_EQ(adminSaturatingAdd(std::numeric_limits<qint64>::max(), 1), std::numeric_limits<qint64>::max());

    const AdminDownloads::Range week{QStringLiteral("2025-03-01"), QStringLiteral("2025-03-07"), 7};
    QList<AdminSignupDay> days;
    for (int d = 1; d <= 7; ++d) days.append({QStringLiteral("2025-03-0%1").arg(d), d});
    days.append({QStringLiteral("2025-03-08"), 100});  // outside the range
    // 1 + 2 + … + 7 = 28; the 100 of Mar 8 is left out.
    EXPECT_EQ(adminDownloadsRangeSignups(week, false, std::nullopt, days), 28);
    // Without Mar 1 the sum would be 27 and pass for a whole week, so one missing day makes the
    // figure unknown.
    EXPECT_EQ(adminDownloadsRangeSignups(week, false, std::nullopt, days.mid(1)), std::nullopt);
    auto gap = days;
    // Index 3 is Mar 4: the day is listed but has no count, which is treated like a missing day.
    gap[3].newSignups.reset();
    EXPECT_EQ(adminDownloadsRangeSignups(week, false, std::nullopt, gap), std::nullopt);
    // With the flag set, the given number is the answer. The days do not replace it, even when it
    // is unknown.
    EXPECT_EQ(adminDownloadsRangeSignups(week, true, 500, {}), 500);
    EXPECT_EQ(adminDownloadsRangeSignups(week, true, std::nullopt, days), std::nullopt);
}

// Keeps the order, so comparing the result checks both which tiles there are and where they stand.
QStringList idsOf(const QList<AdminGrowthMetric>& metrics)
{
    QStringList ids;
    for (const auto& m : metrics) ids.append(m.id);
    return ids;
}

TEST(AdminDownloadsScope, GrowthTiles)
{
    AdminDownloads d = report();
    d.apps[2].title = QStringLiteral("TAMSEL Budget");
    const auto combined = adminDownloadsGrowthMetrics(AdminDownloadsScope::make(d, {kBuiltIn, kBudgetPal}, true, kBuiltIn, kIds),
                                                      {AdminDownloadsRange::week, QStringLiteral("Pennrook"), {}, {}}, kIds);
    // Three apps are in scope, but only the first two get a tile; the one renamed above has none.
    EXPECT_EQ(idsOf(combined), (QStringList{"downloads", kIds.ownAppleId, "2", "countries"}));
    EXPECT_EQ(combined[0].caption, QStringLiteral("All apps · Last 7 days"));
    // Each point adds up the apps for one day, in the report's order: 4 + 1 on Mar 2, 3 on Mar 1
    // and none on Mar 3. The unreadable days leave no point.
    EXPECT_EQ(combined[0].trend, (QList<double>{5, 3, 0}));
    EXPECT_EQ(combined[1].appIcon, AdminGrowthAppIcon::pennrook);
    EXPECT_TRUE(combined[2].caption.endsWith(QStringLiteral(" of downloads")));

    const auto own = adminDownloadsGrowthMetrics(AdminDownloadsScope::make(d, {kBuiltIn, kBudgetPal}, false, kBuiltIn, kIds),
                                                 {AdminDownloadsRange::week, QStringLiteral("Pennrook"), 12, {}}, kIds);
    // One app alone has redownloads and sign-ups where the combined view has its app tiles.
    EXPECT_EQ(idsOf(own), (QStringList{"downloads", "redownloads", "signup", "countries"}));
    EXPECT_EQ(own[2].value, QStringLiteral("20%"));
    EXPECT_EQ(own[2].caption, QStringLiteral("12 of 60 signed up"));
    EXPECT_EQ(own[0].caption, QStringLiteral("Pennrook · Last 7 days"));

    const auto allTime = adminDownloadsGrowthMetrics(AdminDownloadsScope::make(d, {kBuiltIn}, false, kBuiltIn, kIds),
                                                     {AdminDownloadsRange::all, QStringLiteral("Pennrook"), {}, {}}, kIds);
    // A sign-up count that was not given is unknown, not zero, so the tile shows a dash and says
    // what it needs.
    EXPECT_EQ(allTime[2].value, QStringLiteral("—"));
    EXPECT_EQ(allTime[2].caption, QStringLiteral("Needs daily sign-ups"));

    // This name matches no store title, so the scope is empty. Downloads are then a plain 0, while
    // the buyers, for which no number is passed, stay a dash. The buyers tile stands where the
    // built-in app has its sign-ups.
    const AdminScopeApp nobody{QStringLiteral("N"), QStringLiteral("Nothing Like It")};
    const auto other = adminDownloadsGrowthMetrics(AdminDownloadsScope::make(d, {kBuiltIn, nobody}, false, nobody, kIds),
                                                   {AdminDownloadsRange::week, nobody.name, {}, {}}, kIds);
    EXPECT_EQ(idsOf(other), (QStringList{"downloads", "redownloads", "buyers", "countries"}));
    EXPECT_EQ(other[0].value, QStringLiteral("0"));
    EXPECT_EQ(other[2].value, QStringLiteral("—"));
    EXPECT_EQ(other[2].caption, QStringLiteral("—"));
    EXPECT_EQ(other[3].caption, QStringLiteral("No downloads yet"));

    // Combined with nothing downloaded: range labels instead of shares, dashes for the countries.
    AdminDownloads quiet = report();
    // Only the apps' totals are cleared. The country counts stay, so their shares have a zero to
    // divide by.
    for (auto& a : quiet.apps) a.downloads = 0;
    const auto zero = adminDownloadsGrowthMetrics(AdminDownloadsScope::make(quiet, {kBuiltIn}, true, kBuiltIn, kIds),
                                                  {AdminDownloadsRange::month, QString(), {}, {}}, kIds);
    EXPECT_EQ(zero[1].caption, QStringLiteral("Last 30 days"));
    EXPECT_TRUE(zero.last().caption.contains(QStringLiteral(" —")));
}

TEST(AdminDownloadsScope, AStoreAppsIconComesFromItsIdOrTheOtherAppsWord)
{
    const AdminStoreIdentity known;
    AdminStoreIdentity noWord;
    noWord.otherAppWord.clear();
    struct Case {
        QString appleId;
        QString title;
        const AdminStoreIdentity* identity;
        AdminGrowthAppIcon icon;
    };
    // In the first two rows the title says nothing, so the Apple ID alone has to settle the icon.
    // The third has an unknown ID and is told by the word in its title.
    const Case cases[] = {
        {known.ownAppleId, QStringLiteral("Anything"), &known, AdminGrowthAppIcon::pennrook},
        {known.otherAppleId, QStringLiteral("Anything"), &known, AdminGrowthAppIcon::other},
        {QStringLiteral("1"), QStringLiteral("TAMSEL Lite"), &known, AdminGrowthAppIcon::other},
        {QStringLiteral("1"), QStringLiteral("Ledger"), &known, AdminGrowthAppIcon::none},
        // An identity without a word names no app by its title (an empty word is in every title).
        {QStringLiteral("1"), QStringLiteral("Ledger"), &noWord, AdminGrowthAppIcon::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adminStoreAppIcon(c.appleId, c.title, *c.identity), c.icon) << c.appleId.toStdString() << " "
                                                                             << c.title.toStdString();
}

TEST(AdminDownloadsScope, TheOverviewsDownloadsAndActivityFigures)
{
    const AdminDownloads d = report();  // the product's own app: 60 downloads in the range, 600 in all
    const AdminDownloadsScope ownScope = AdminDownloadsScope::make(d, {kBuiltIn, kBudgetPal}, false, kBuiltIn, kIds);
    // Holds app 2 alone, without the own app's downloads. In the last case sign-ups therefore have
    // nothing to be divided by and get a dash, while the activity needs only the accounts and
    // keeps its 14.
    const AdminDownloadsScope palScope = AdminDownloadsScope::make(d, {kBuiltIn, kBudgetPal}, false, kBudgetPal, kIds);
    struct Case {
        const char* name;
        const AdminDownloadsScope* scope;
        AdminOverviewDownloadsInputs inputs;
        const char *signupValue, *signupCaption, *activeValue, *activeCaption;
    };
    // The numbers after the flag are sign-ups, accounts and active accounts: 12 / 60 = 20% and 14
    // / 40 = 35%. All time divides by 600 instead, and 40 / 600 = 6.7 shows as 7%. Without
    // accounts, 0 of 60 is a real 0%, but 0 of 0 has no share, hence the dash. With the flag off,
    // the numbers are ignored and both captions say there are no accounts.
    const Case cases[] = {
        {"the built-in app", &ownScope, {AdminDownloadsRange::week, QStringLiteral("Pennrook"), true, 12, 40, 14},
         "20%", "Pennrook · 12 of 60 downloads", "14", "35% of Pennrook users"},
        {"all time: against every download", &ownScope, {AdminDownloadsRange::all, QStringLiteral("Pennrook"), true, 40, 40, 14},
         "7%", "Pennrook · 40 of 600 downloads", "14", "35% of Pennrook users"},
        {"no daily sign-ups, no retention", &ownScope, {AdminDownloadsRange::month, QStringLiteral("Pennrook"), true, {}, {}, {}},
         "—", "Pennrook · needs daily sign-ups", "—", "—"},
        {"no accounts yet", &ownScope, {AdminDownloadsRange::week, QStringLiteral("Pennrook"), true, 0, 0, 0},
         "0%", "Pennrook · 0 of 60 downloads", "0", "— of Pennrook users"},
        {"another app alone", &palScope, {AdminDownloadsRange::week, QStringLiteral("Budget Pal"), false, 12, 40, 14},
         "—", "Budget Pal has no accounts", "—", "Budget Pal has no accounts"},
        {"the own App Store app out of scope", &palScope, {AdminDownloadsRange::week, QStringLiteral("All Apps"), true, 12, 40, 14},
         "—", "Pennrook · needs daily sign-ups", "14", "35% of Pennrook users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto metrics = adminOverviewDownloadsMetrics(*c.scope, c.inputs, kIds);
        // The checks below pick metrics by index, so a wrong set or order ends the test here.
        ASSERT_EQ(idsOf(metrics), (QStringList{"downloads", "signupRate", "activeWeek", "countries"}));
        EXPECT_EQ(metrics[1].value, QString::fromUtf8(c.signupValue));
        EXPECT_EQ(metrics[1].caption, QString::fromUtf8(c.signupCaption));
        EXPECT_EQ(metrics[2].value, QString::fromUtf8(c.activeValue));
        EXPECT_EQ(metrics[2].caption, QString::fromUtf8(c.activeCaption));
        EXPECT_TRUE(metrics[1].trend.isEmpty() && metrics[2].trend.isEmpty());
    }
    // Downloads and countries read as on the downloads page.
    const auto page = adminDownloadsGrowthMetrics(ownScope, {AdminDownloadsRange::week, QStringLiteral("Pennrook"), {}, {}}, kIds);
    const auto overview = adminOverviewDownloadsMetrics(ownScope, cases[0].inputs, kIds);
    // Whole metrics are compared, not just values: the sign-up and activity inputs, which the page
    // does not get, must not change these two.
    EXPECT_EQ(overview.first(), page.first());
    EXPECT_EQ(overview.last(), page.last());
}

}  // namespace adminDownloadsScopeTest
