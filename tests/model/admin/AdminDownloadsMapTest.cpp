/*
 * Checks what stands behind the admin downloads map: country cells and shades, the focused
 * country, CSV exports, flag letters, status texts and the country list with its bars. Some tests
 * build a report by hand, narrow it through AdminDownloadsScope::make and compare what the free
 * functions return for that scope; others run a table of cases straight through a function.
 * report(), allApps() and countries() build new values on each call, so the tests share no state
 * and can run in any order.
 */
#include "model/admin/AdminDownloadsMap.h"

#include <gtest/gtest.h>

namespace adminDownloadsPageTest {

using namespace pennrook::model::admin;

// Two apps over two days, with figures that agree: the days add up to each app's downloads (4 + 5
// = 9, 1 + 2 = 3), and so do the countries (7 + 2 = 9, and 3). Change one number and the others
// have to follow.
AdminDownloads report()
{
    AdminDownloads d;
    d.range = {QStringLiteral("2025-03-01"), QStringLiteral("2025-03-02"), 2};
    d.apps = {{QStringLiteral("6479462721"), QStringLiteral("Pennrook"), 9, 1, 50, {}},
              {QStringLiteral("777"), QStringLiteral("=cmd"), 3, 0, 3, {}}};
    d.daily = {{QStringLiteral("2025-03-01"), {{QStringLiteral("6479462721"), 4}, {QStringLiteral("777"), 1}}},
               {QStringLiteral("2025-03-02"), {{QStringLiteral("6479462721"), 5}, {QStringLiteral("777"), 2}}}};
    d.countries = {{QStringLiteral("ID"), {{QStringLiteral("6479462721"), 7}}, 7},
                   {QStringLiteral("XK"), {{QStringLiteral("777"), 3}}, 3},  // no cell on the map
                   {QStringLiteral("DE"), {{QStringLiteral("6479462721"), 2}}, 2}};
    d.configured = true;
    return d;
}

// Both apps in one scope. Admin app B has the same name as the second store app, which ties the
// two together.
AdminDownloadsScope allApps()
{
    return AdminDownloadsScope::make(report(), {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("B"), QStringLiteral("=cmd")}},
                                     true, {QStringLiteral("pennrook"), QStringLiteral("Pennrook")});
}

TEST(AdminDownloadsPage, TheMapHoldsNinetyEightCountriesOnItsGrid)
{
    // Cells count from 1, so the column and row counts are themselves valid positions.
    const auto& positions = adminCountryPositions();
    EXPECT_EQ(positions.size(), 98);
    QSet<QPair<int, int>> cells;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        EXPECT_GE(it->x(), 1);
        EXPECT_LE(it->x(), kAdminCountryGridColumns);
        EXPECT_GE(it->y(), 1);
        EXPECT_LE(it->y(), kAdminCountryGridRows);
        cells.insert({it->x(), it->y()});
    }
    EXPECT_EQ(cells.size(), 98);  // no cell twice
    EXPECT_EQ(positions.value(QStringLiteral("ID")), QPoint(20, 9));
    // Blanks around entries do not matter; malformed ones are skipped; a later entry wins.
    const auto parsed = adminParseCountryPositions(QStringLiteral(" AA 1 2,,BB x 3, CC 4, AA  5 6 "));
    // The double comma makes an empty entry, BB has a letter for its column and CC has no row, so
    // all three vanish. AA comes twice and ends at 5, 6, which leaves one key.
    EXPECT_EQ(parsed.size(), 1);
    EXPECT_EQ(parsed.value(QStringLiteral("AA")), QPoint(5, 6));
}

TEST(AdminDownloadsPage, TilesShadeInSevenStepsAndTurnWhiteFromElevenDownloads)
{
    struct Case {
        qint64 downloads;
        std::optional<double> opacity;
        bool white;
    };
    // The rows sit on the limits of the steps: 1-2, 3-5, 6-10, 11-25, 26-100, 101-500 and from 501
    // on. Zero downloads give no shade at all, which is nullopt and not an opacity of 0.
    const Case cases[] = {{0, std::nullopt, false}, {1, 0.16, false}, {2, 0.16, false}, {3, 0.26, false}, {5, 0.26, false},
                          {6, 0.4, false},          {10, 0.4, false}, {11, 0.55, true}, {25, 0.55, true}, {26, 0.72, true},
                          {100, 0.72, true},        {101, 0.88, true}, {500, 0.88, true}, {501, 1.0, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(adminCountryShadeOpacity(c.downloads), c.opacity) << c.downloads;
        // The text colour follows from the opacity, not from the count, so changing a shade can
        // also move the point where the text turns white.
        EXPECT_EQ(adminCountryTextIsWhite(adminCountryShadeOpacity(c.downloads)), c.white) << c.downloads;
    }
}

TEST(AdminDownloadsPage, CountriesWithoutACellAreCountedAndTheFocusFallsToTheTop)
{
    const AdminDownloadsScope scope = allApps();
    // XK has downloads but no cell: it is counted here and missing from the tile codes.
    EXPECT_EQ(adminCountriesOffMap(scope), 1);
    EXPECT_EQ(adminCountryTileCodes(scope), (QStringList{"ID", "DE"}));
    EXPECT_EQ(adminFocusedCountry(scope, std::nullopt)->code, QStringLiteral("ID"));
    EXPECT_EQ(adminFocusedCountry(scope, QStringLiteral("DE"))->code, QStringLiteral("DE"));
    EXPECT_EQ(adminFocusedCountry(scope, QStringLiteral("FR"))->code, QStringLiteral("ID"));  // an empty tile
    EXPECT_EQ(adminDownloadsCountText(1), QStringLiteral("1 download"));
    // The expected number goes through QLocale too, because the grouping of 1204 depends on the
    // locale the tests run in.
    EXPECT_EQ(adminDownloadsCountText(1204), QLocale().toString(1204) + QStringLiteral(" downloads"));
}

TEST(AdminDownloadsPage, ExportsQuoteEveryFieldAndGuardNamesButNotCounts)
{
    const AdminDownloadsScope scope = allApps();
    ASSERT_EQ(scope.apps.size(), 2);
    // Counts are quoted like the rest but get no apostrophe. The title =cmd does, which keeps a
    // spreadsheet from reading it as a formula.
    EXPECT_EQ(adminDownloadsCsv(scope),
              QStringLiteral("\"date_utc\",\"Pennrook\",\"'=cmd\"\r\n"
                             "\"2025-03-01\",\"4\",\"1\"\r\n"
                             "\"2025-03-02\",\"5\",\"2\"\r\n"));
    const QString byCountry = adminDownloadsByCountryCsv(scope);
    EXPECT_TRUE(byCountry.startsWith(QStringLiteral("\"country\",\"name\",\"downloads\",\"Pennrook\",\"'=cmd\"\r\n\"ID\",")));
    // The row for ID: 7 in total, 7 from Pennrook and a written 0 for the app that has no entry
    // there, so that the columns stay aligned.
    EXPECT_TRUE(byCountry.contains(QStringLiteral("\"7\",\"7\",\"0\"\r\n")));
    EXPECT_TRUE(byCountry.endsWith(QStringLiteral("\r\n")));
    // One header and three countries; XK is exported although the map has no cell for it.
    EXPECT_EQ(byCountry.count(QStringLiteral("\r\n")), 4);

    struct Height {
        qsizetype days;
        int points;
    };
    // Seven days take 238 points, 34 a day. Eight would need 272 at that rate, so the limit of 240
    // takes over.
    for (const Height h : {Height{0, 0}, Height{7, 238}, Height{8, 240}, Height{365, 240}})
        EXPECT_EQ(adminDownloadsTableHeight(h.days), h.points) << h.days;
}

TEST(AdminDownloadsPage, AFlagFallsBackToItsTwoLetters)
{
    struct Case {
        QString flag;
        QString letters;
    };
    // A flag is a pair of regional indicators, which start at U+1F1E6 for A: U+1F1EE is 8 further,
    // so I, and U+1F1E9 is 3 further, so D. Each takes two UTF-16 units, so one QChar is not one
    // letter. Text that is no such pair comes back unchanged, even another emoji.
    const Case cases[] = {{QStringLiteral("\U0001F1EE\U0001F1E9"), QStringLiteral("ID")},
                          {QStringLiteral("\U0001F1FA\U0001F1F8"), QStringLiteral("US")},
                          {QString(), QString()},
                          {QStringLiteral("ID"), QStringLiteral("ID")},
                          {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")}};
    for (const Case& c : cases) EXPECT_EQ(adminFlagLetters(c.flag), c.letters) << c.flag.toStdString();
}

TEST(AdminDownloadsPage, TheStatusNoticeFollowsTheReportsState)
{
    struct Case {
        bool hasReport, configured, syncing;
        const char* title;  // nullptr: no notice
        bool sections;
    };
    // A report that has been read silences the notice even when nothing is connected. Without one,
    // the missing connection comes before the sync, so the second row says not connected although
    // syncing is on.
    const Case cases[] = {
        {true, false, false, nullptr, true},
        {false, false, true, "App Store reports aren't connected", false},
        {false, true, false, "No App Store reports read yet", true},
        {false, true, true, "Reading Apple's reports…", true},
    };
    for (const Case& c : cases) {
        AdminDownloads d;
        if (c.hasReport) d.lastReportDate = QStringLiteral("2025-03-01");
        d.configured = c.configured;
        d.syncing = c.syncing;
        const auto notice = adminDownloadsStatusNotice(d);
        EXPECT_EQ(notice.has_value(), c.title != nullptr);
        // A wrong nullopt is already recorded by the check above; this guard lets the loop go on
        // without reading it.
        if (notice && c.title) {
            EXPECT_EQ(notice->title, QString::fromUtf8(c.title));
            EXPECT_EQ(notice->busy, c.syncing && c.configured);
        }
        EXPECT_EQ(adminDownloadsShowsSections(d), c.sections);
    }
}

TEST(AdminDownloadsPage, TheStatusLineTakesTheFirstRuleThatHolds)
{
    struct Case {
        const char* name;
        std::optional<QString> lastReport;
        bool configured, syncing;
        const char* line;
    };
    // The order is a readable report day, then syncing, then not connected, then nothing read. The
    // notice above ranks the last two checks differently: with no report, no connection and a sync
    // running, it says not connected while this line says reading. February has no 30th, so that
    // row goes on as if there were no report.
    const Case cases[] = {
        {"a report's day", QStringLiteral("2025-03-01"), false, true, "App Store reports through Mar 1, 2025 \u00B7 activity is live"},
        {"an unreadable day falls through", QStringLiteral("2025-02-30"), true, false, "No App Store reports read yet"},
        {"reading while not connected", std::nullopt, false, true, "Reading Apple's reports…"},
        {"not connected", std::nullopt, false, false, "App Store reports aren't connected"},
        {"connected, nothing read", std::nullopt, true, false, "No App Store reports read yet"},
    };
    for (const Case& c : cases) {
        AdminDownloads d;
        d.lastReportDate = c.lastReport;
        d.configured = c.configured;
        d.syncing = c.syncing;
        EXPECT_EQ(adminDownloadsStatusLine(d), QString::fromUtf8(c.line)) << c.name;
    }
}

}  // namespace adminDownloadsPageTest

namespace adminDownloadsPageTest {

// `n` countries with totals n, n - 1, … 1, each split 2 : 1 between the built-in app and another.
AdminDownloadsScope countries(int n, bool combined = true)
{
    AdminDownloads d = report();
    d.countries.clear();
    for (int i = 0; i < n; ++i) {
        // The 2 : 1 split makes a country's combined downloads three times this number: 12, 9, 6
        // and 3 for n = 4. No two are equal, so a tie never decides the order. The 0 stored as the
        // country's own total has no effect, since the scope adds up the apps' counts.
        const qint64 total = n - i;
        d.countries.append({QStringLiteral("C") + QChar(u'A' + i), {{QStringLiteral("6479462721"), total * 2}, {QStringLiteral("777"), total}}, 0});
    }
    return AdminDownloadsScope::make(d, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("B"), QStringLiteral("=cmd")}},
                                     combined, {QStringLiteral("pennrook"), QStringLiteral("Pennrook")});
}

TEST(AdminDownloadsPage, TheCountryListShowsTenUntilAskedForAllWithTheRestsTotal)
{
    // The button depends on there being more than ten countries, scrolling on showAll alone. The
    // hidden total is nullopt, not 0, when every country is shown.
    const struct {
        int countries;
        bool showAll;
        qsizetype rows;
        bool button;
        QString title;
        std::optional<qint64> hidden;
        bool scrolls;
    } cases[] = {
        {10, false, 10, false, {}, std::nullopt, false},
        {10, true, 10, false, {}, std::nullopt, true},  // asked for all: the rows stay in the scroll view
        {11, false, 10, true, QStringLiteral("Show all 11 countries"), 3, false},  // the 11th has 1 × 3
        {11, true, 11, true, QStringLiteral("Show top 10"), std::nullopt, true},
        {14, false, 10, true, QStringLiteral("Show all 14 countries"), (4 + 3 + 2 + 1) * 3, false},
        {0, false, 0, false, {}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const AdminCountryList list = adminCountryList(countries(c.countries), c.showAll);
        EXPECT_EQ(list.rows.size(), c.rows) << c.countries << c.showAll;
        EXPECT_EQ(list.showAllButton, c.button) << c.countries;
        EXPECT_EQ(list.buttonTitle, c.title) << c.countries;
        EXPECT_EQ(list.hiddenTotal, c.hidden) << c.countries;
        EXPECT_EQ(list.scrolls, c.scrolls) << c.countries;
        for (qsizetype i = 0; i < list.rows.size(); ++i) EXPECT_EQ(list.rows[i].position, i + 1);
    }
}

TEST(AdminDownloadsPage, ACountrysBarIsSplitByAppAgainstTheFirstCountry)
{
    const AdminCountryList list = adminCountryList(countries(4), false);
    // The first country's parts fill the bar (2 : 1 of 12); the last (total 3) reaches a quarter.
    ASSERT_EQ(list.rows.front().parts.size(), 2);
    EXPECT_EQ(list.rows.front().parts[0].first, 0);  // the built-in app's colour
    EXPECT_DOUBLE_EQ(list.rows.front().parts[0].second + list.rows.front().parts[1].second, 1.0);
    // A part is the app's count over the first country's total, not over its own country's, which
    // would give 2/3 and 1/3 here.
    EXPECT_DOUBLE_EQ(list.rows.back().parts[0].second, 2.0 / 12);
    EXPECT_DOUBLE_EQ(list.rows.back().parts[1].second, 1.0 / 12);
    // The built-in app alone: one part, and its first country's bar is full.
    const AdminCountryList own = adminCountryList(countries(4, false), false);
    // The first country now counts 8, and the bars are measured against that 8. Against the
    // combined 12 this one would stop at two thirds.
    ASSERT_EQ(own.rows.front().parts.size(), 1);
    EXPECT_DOUBLE_EQ(own.rows.front().parts[0].second, 1.0);
}

}  // namespace adminDownloadsPageTest
