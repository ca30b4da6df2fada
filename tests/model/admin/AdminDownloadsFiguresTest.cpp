#include "model/admin/AdminDownloadsFigures.h"

#include <gtest/gtest.h>

namespace adminDownloadsFiguresTest {

using namespace pennrook::model::admin;

const AdminStoreIdentity kIds;
const AdminScopeApp kBuiltIn{QStringLiteral("pennrook"), QStringLiteral("Pennrook")};
const AdminScopeApp kBudgetPal{QStringLiteral("B1"), QStringLiteral("Budget Pal")};
using Cells = QList<std::pair<QString, QString>>;

// The product's own app (450 in the range, 1,200 since launch) and Budget Pal Pro, over three days.
AdminDownloads report(qint64 ownDownloads = 450)
{
    AdminDownloads d;
    d.range = {QStringLiteral("2025-03-04"), QStringLiteral("2025-03-06"), 3};
    d.apps = {{kIds.ownAppleId, QStringLiteral("Pennrook"), ownDownloads, 12, 1200,
               {{QStringLiteral("iPhone"), 400}, {QStringLiteral("iPad"), 40}, {QStringLiteral("Mac"), 10}}},
              {QStringLiteral("2"), QStringLiteral("Budget Pal Pro"), 50, 3, 900, {}}};
    d.daily = {{QStringLiteral("2025-03-04"), {{kIds.ownAppleId, 100}, {QStringLiteral("2"), 30}}},
               {QStringLiteral("2025-03-05"), {{kIds.ownAppleId, 200}, {QStringLiteral("2"), 10}}},
               {QStringLiteral("2025-03-06"), {{kIds.ownAppleId, 150}, {QStringLiteral("2"), 60}}}};
    return d;
}

AdminDownloadsScope scopeOf(const AdminDownloads& d, bool combined, const AdminScopeApp& current)
{
    return AdminDownloadsScope::make(d, {kBuiltIn, kBudgetPal, {QStringLiteral("Z"), QStringLiteral("Zebra Notes")}}, combined,
                                     current, kIds);
}

TEST(AdminDownloadsFigures, TheVariantFollowsWhatIsInScope)
{
    const AdminDownloads d = report();
    struct Case {
        const char* name;
        AdminDownloadsScope scope;
        AdminFiguresVariant variant;
        const char* title;
        std::optional<QString> caption;
    };
    const Case cases[] = {
        {"all apps", scopeOf(d, true, kBuiltIn), AdminFiguresVariant::byApp, "By app", QStringLiteral("Last 7 days")},
        {"the built-in app", scopeOf(d, false, kBuiltIn), AdminFiguresVariant::funnel, "From download to sign-up",
         QStringLiteral("Pennrook · Last 7 days")},
        {"another app", scopeOf(d, false, kBudgetPal), AdminFiguresVariant::sinceLaunch, "Since launch", std::nullopt},
        {"an app the reports lack", scopeOf(d, false, {QStringLiteral("Z"), QStringLiteral("Zebra Notes")}),
         AdminFiguresVariant::notInReports, "By app", QStringLiteral("Zebra Notes isn't in the App Store reports yet.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = adminDownloadsFigures(c.scope, AdminDownloadsRange::week, c.name == std::string("an app the reports lack")
                                                                                      ? QStringLiteral("Zebra Notes")
                                                                                      : QStringLiteral("x"),
                                             120, kIds);
        EXPECT_EQ(f.variant, c.variant);
        EXPECT_EQ(f.title, QString::fromUtf8(c.title));
        EXPECT_EQ(f.caption, c.caption);
    }
    // The built-in app without its own App Store app in the reply: not in the reports either.
    AdminDownloads withoutOwn = d;
    withoutOwn.apps.removeFirst();
    EXPECT_EQ(adminDownloadsFigures(scopeOf(withoutOwn, false, kBuiltIn), AdminDownloadsRange::week, QStringLiteral("Pennrook"), 1, kIds).variant,
              AdminFiguresVariant::notInReports);
}

TEST(AdminDownloadsFigures, TheFunnelComparesSignUpsWithTheDownloadsOfTheRange)
{
    struct Case {
        const char* name;
        qint64 downloads;
        AdminDownloadsRange range;
        std::optional<qint64> signups;
        const char* signedUp;
        double fraction;
        std::optional<QString> remainder;
        const char* downloaded;
    };
    const Case cases[] = {
        {"a week", 450, AdminDownloadsRange::week, 120, "120 · 27%", 120.0 / 450, QStringLiteral("330 did not sign up. Some of them use Pennrook without an account."), "450"},
        {"all time uses downloads since launch", 450, AdminDownloadsRange::all, 600, "600 · 50%", 0.5,
         QStringLiteral("600 did not sign up. Some of them use Pennrook without an account."), "1,200"},
        {"sign-ups unknown", 450, AdminDownloadsRange::week, std::nullopt, "—", 0, std::nullopt, "450"},
        {"more sign-ups than downloads", 450, AdminDownloadsRange::week, 500, "500 · 111%", 500.0 / 450, std::nullopt, "450"},
        {"no downloads", 0, AdminDownloadsRange::week, 3, "3 · —", 0, std::nullopt, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = adminDownloadsFigures(scopeOf(report(c.downloads), false, kBuiltIn), c.range, QStringLiteral("Pennrook"), c.signups, kIds);
        ASSERT_EQ(f.funnel.size(), 2);
        EXPECT_EQ(f.funnel[0], (AdminFunnelStepFigure{QStringLiteral("Downloaded"), QString::fromUtf8(c.downloaded), 1.0, false}));
        EXPECT_EQ(f.funnel[1].label, QStringLiteral("Signed up"));
        EXPECT_EQ(f.funnel[1].value, QString::fromUtf8(c.signedUp));
        EXPECT_DOUBLE_EQ(f.funnel[1].fraction, c.fraction);  // unclamped: the bar holds it
        EXPECT_TRUE(f.funnel[1].accent);
        EXPECT_EQ(f.remainder, c.remainder);
        // Two devices, then the best day and the daily average of the scope's days.
        EXPECT_EQ(f.cells, (Cells{{QStringLiteral("iPhone"), QStringLiteral("400")},
                                  {QStringLiteral("iPad"), QStringLiteral("40")},
                                  {QStringLiteral("Best day · Mar 5"), QStringLiteral("200")},
                                  {QStringLiteral("Daily average"), QStringLiteral("150.0")}}));
        EXPECT_TRUE(f.cellsFill);
    }
}

TEST(AdminDownloadsFigures, SinceLaunchAndByAppShowTheirOwnFigures)
{
    const auto since = adminDownloadsFigures(scopeOf(report(), false, kBudgetPal), AdminDownloadsRange::week, QStringLiteral("Budget Pal"), 5, kIds);
    ASSERT_EQ(since.rows.size(), 1);
    EXPECT_EQ(since.rows[0].name, QStringLiteral("Budget Pal"));  // the scope's name for it
    EXPECT_FALSE(since.rows[0].share);
    EXPECT_DOUBLE_EQ(since.rows[0].fraction, 1.0);
    EXPECT_EQ(since.cells, (Cells{{QStringLiteral("Downloads in all"), QStringLiteral("900")},
                                  {QStringLiteral("Re-downloads"), QStringLiteral("3")},
                                  {QStringLiteral("Best day · Mar 6"), QStringLiteral("60")},
                                  {QStringLiteral("Daily average"), QStringLiteral("33.3")}}));
    EXPECT_TRUE(since.funnel.isEmpty());

    const auto byApp = adminDownloadsFigures(scopeOf(report(), true, kBuiltIn), AdminDownloadsRange::week, QStringLiteral("All Apps"), 5, kIds);
    ASSERT_EQ(byApp.rows.size(), 2);
    EXPECT_EQ(byApp.rows[0].share, QStringLiteral("90.0%"));
    EXPECT_DOUBLE_EQ(byApp.rows[1].fraction, 0.1);
    EXPECT_NE(byApp.rows[0].paletteIndex, byApp.rows[1].paletteIndex);
    EXPECT_EQ(byApp.cells, (Cells{{QStringLiteral("First-time downloads"), QStringLiteral("500")}, {QStringLiteral("Re-downloads"), QStringLiteral("15")}}));
    EXPECT_FALSE(byApp.cellsFill);

    // Nothing downloaded: shares "—", empty bars, no day cells.
    AdminDownloads none = report(0);
    none.apps[1].downloads = 0;
    for (auto& day : none.daily) day.downloads.clear();
    const auto empty = adminDownloadsFigures(scopeOf(none, true, kBuiltIn), AdminDownloadsRange::week, QStringLiteral("All Apps"), 5, kIds);
    EXPECT_EQ(empty.rows[0].share, QStringLiteral("—"));
    EXPECT_DOUBLE_EQ(empty.rows[0].fraction, 0);
    EXPECT_TRUE(adminDownloadsDayCells(scopeOf(none, false, kBuiltIn)).isEmpty());
    AdminDownloads nobody = report();
    nobody.apps.clear();
    EXPECT_TRUE(adminDownloadsFigures(scopeOf(nobody, true, kBuiltIn), AdminDownloadsRange::week, QStringLiteral("All Apps"), 5, kIds).noDownloadsNote);
}

TEST(AdminDownloadsFigures, TheEarliestOfEqualBestDaysIsNamed)
{
    AdminDownloads d = report();
    d.daily[2].downloads[kIds.ownAppleId] = 200;  // Mar 6 ties Mar 5
    const auto cells = adminDownloadsDayCells(scopeOf(d, false, kBuiltIn));
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0].first, QStringLiteral("Best day · Mar 5"));
}

TEST(AdminDownloadsFigures, TheDeviceSplitNamesTheFirstThreeDevicesWithTheirShares)
{
    using Devices = QList<std::pair<QString, qint64>>;
    struct Case {
        const char* what;
        Devices devices;
        QString text;
    };
    const Case cases[] = {
        {"two devices", {{QStringLiteral("iPhone"), 2}, {QStringLiteral("iPad"), 1}}, QStringLiteral("iPhone 67% \u00b7 iPad 33%")},
        {"no downloads", {{QStringLiteral("iPhone"), 0}}, QString()},
        {"nothing", {}, QString()},
        {"a half rounds up", {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 7}}, QStringLiteral("a 13% \u00b7 b 88%")},
        {"the fourth device is left out but counted",
         {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 1}, {QStringLiteral("c"), 1}, {QStringLiteral("d"), 1}},
         QStringLiteral("a 25% \u00b7 b 25% \u00b7 c 25%")},
    };
    for (const Case& c : cases) EXPECT_EQ(adminDeviceSplitText(c.devices), c.text) << c.what;
}

}  // namespace adminDownloadsFiguresTest
