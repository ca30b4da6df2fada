/*
 * Checks which app ids bring up retention, which download metrics replace it for an app without
 * accounts, and how sign-up weeks are labelled and judged too new. The first two tests work on
 * plain values. The last one changes the time zone of the whole process, so it has to save the old
 * setting first and put it back at the end.
 */
#include "model/admin/AdminDates.h"
#include "model/admin/AdminRetentionFigures.h"
#include "model/admin/AdminRetentionScope.h"

#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace adminRetentionPageTest {

using namespace pennrook::model::admin;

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
    const auto scope = AdminDownloadsScope::make(d, {{QStringLiteral("pennrook"), QStringLiteral("Pennrook")}, {QStringLiteral("T"), QStringLiteral("Tamsel")}},
                                                 false, {QStringLiteral("T"), QStringLiteral("Tamsel")});
    const auto metrics = adminWithoutAccountsMetrics(scope, AdminDownloadsRange::week, std::nullopt);
    ASSERT_EQ(metrics.size(), 4);
    // Grouping of thousands depends on the locale, so the expected text is built with the same
    // default locale instead of a fixed "4,000".
    EXPECT_EQ(metrics[0].value, QLocale().toString(4000));
    EXPECT_EQ(metrics[1].value, QStringLiteral("12"));
    // One value per day for the chosen app, in the report's order; together they make the 12
    // downloads of the period.
    EXPECT_EQ(metrics[1].trend, (QList<double>{5, 7}));
    EXPECT_EQ(metrics[1].caption, adminPeriodLabel(AdminDownloadsRange::week));
    EXPECT_EQ(metrics[2].value, QStringLiteral("—"));
    EXPECT_EQ(metrics[3].value, QStringLiteral("1"));
    EXPECT_EQ(adminWithoutAccountsTitle(QStringLiteral("Tamsel")), QStringLiteral("Tamsel has no accounts"));
}

// Sign-up weeks count in UTC, so neither a year end nor the computer's clock change moves them.
TEST(AdminRetentionPage, SignUpWeeksAcrossAYearEndAndAClockChange)
{
    // Read before the change below. A null result means that the variable was not set at all,
    // which differs from being set to nothing.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Amsterdam");  // summer time began on 30 March 2025
    tzset();
    struct Case {
        const char* weekStart;
        QDate lastDay;       // the week's Sunday, in its label
        QDateTime settled;   // the first moment it is no longer too new
    };
    // Each settled time is the week's start plus 13 days in UTC, for instance 30 December to 12
    // January. The second week ends on the day the clocks go forward, the third on the day they go
    // back.
    const Case cases[] = {
        {"2024-12-30", QDate(2025, 1, 5), QDateTime(QDate(2025, 1, 12), QTime(0, 0), QTimeZone::utc())},
        {"2025-03-24", QDate(2025, 3, 30), QDateTime(QDate(2025, 4, 6), QTime(0, 0), QTimeZone::utc())},
        {"2025-10-20", QDate(2025, 10, 26), QDateTime(QDate(2025, 11, 2), QTime(0, 0), QTimeZone::utc())},
    };
    // Checks in this loop must stay EXPECT: a failing ASSERT would return from the test at once
    // and leave Amsterdam time set for later tests.
    for (const Case& c : cases) {
        const QString label = adminCohortWeekLabel(QString::fromLatin1(c.weekStart));
        const QString start = formatAdminDayMonth(adminUTCStart(QDate::fromString(QString::fromLatin1(c.weekStart), Qt::ISODate)));
        EXPECT_TRUE(label.startsWith(start + QStringLiteral(" – "))) << label.toStdString();
        // Within one month the label ends in a bare day, such as 30; the week from 30 December
        // ends in January, so its end names the month too.
        const QString end = c.lastDay.month() == QDate::fromString(QString::fromLatin1(c.weekStart), Qt::ISODate).month()
                                ? QString::number(c.lastDay.day())
                                : formatAdminDayMonth(adminUTCStart(c.lastDay));
        EXPECT_TRUE(label.endsWith(end)) << label.toStdString();
        // The week is still too new at the settled moment itself and stops being so one second
        // later. With so narrow a margin, an hour's shift from local time would fail one of the
        // two checks.
        EXPECT_TRUE(adminCohortIsTooNew(QString::fromLatin1(c.weekStart), c.settled)) << c.weekStart;
        EXPECT_FALSE(adminCohortIsTooNew(QString::fromLatin1(c.weekStart), c.settled.addSecs(1))) << c.weekStart;
    }
    if (zone.isNull()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();
}

}  // namespace adminRetentionPageTest
