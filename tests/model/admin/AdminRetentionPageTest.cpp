/*
 * Checks when the retention page applies to a set of apps, and what it shows for an app that has
 * no accounts. The first test feeds lists of app ids to the ownership check. The second narrows a
 * downloads report to one app and reads the metrics built from it.
 */
#include "model/admin/AdminRetentionPage.h"

#include <gtest/gtest.h>

namespace adminRetentionPageTest {

using namespace pennrook::model::admin;

// The id must match "pennrook" exactly, case included; other ids beside it do no harm, and an
// empty list does not count as own.
TEST(AdminRetentionPage, OnlyTheProductsOwnServerHasRetention)
{
    struct Case {
        QStringList ids;
        bool own;
    };
    for (const Case& c : {Case{{"pennrook"}, true}, Case{{"pennrook", "A"}, true}, Case{{"A"}, false}, Case{{}, false},
                          Case{{"Pennrook"}, false}})
        EXPECT_EQ(adminRetentionIncludesOwnApp(c.ids), c.own) << c.ids.join(u',').toStdString();
}

TEST(AdminRetentionPage, AnAppWithoutAccountsIsShownByItsDownloads)
{
    AdminDownloads d;
    d.range = {QStringLiteral("2025-03-01"), QStringLiteral("2025-03-02"), 7};
    d.apps = {{QStringLiteral("555"), QStringLiteral("Tamsel"), 12, 1, 4000, {}}};
    d.daily = {{QStringLiteral("2025-03-01"), {{QStringLiteral("555"), 5}}}, {QStringLiteral("2025-03-02"), {{QStringLiteral("555"), 7}}}};
    d.countries = {{QStringLiteral("ID"), {{QStringLiteral("555"), 12}}, 12}};
    // The chosen app has id T while the report knows it as 555, so the title Tamsel is the one
    // value they share.
    const auto scope = AdminDownloadsScope::make(d, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("T"), QStringLiteral("Tamsel")}},
                                                 false, {QStringLiteral("T"), QStringLiteral("Tamsel")});
    const auto metrics = adminWithoutAccountsMetrics(scope, AdminDownloadsRange::week, std::nullopt);
    ASSERT_EQ(metrics.size(), 4);
    EXPECT_EQ(metrics[0].value, QLocale().toString(4000));
    EXPECT_EQ(metrics[1].value, QStringLiteral("12"));
    EXPECT_EQ(metrics[1].trend, (QList<double>{5, 7}));
    EXPECT_EQ(metrics[1].caption, adminPeriodLabel(AdminDownloadsRange::week));
    EXPECT_EQ(metrics[2].value, QStringLiteral("—"));
    EXPECT_EQ(metrics[3].value, QStringLiteral("1"));
    EXPECT_EQ(adminWithoutAccountsTitle(QStringLiteral("Tamsel")), QStringLiteral("Tamsel has no accounts"));
}

}  // namespace adminRetentionPageTest
