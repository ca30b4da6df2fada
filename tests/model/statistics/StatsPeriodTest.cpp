// The statistics periods: the months of a month, quarter or year at an offset, their labels in
// English and Indonesian, the week keys of a region around New Year and the days a rate divides by.

#include "model/statistics/StatsPeriod.h"

#include <unicode/calendar.h>

#include <gtest/gtest.h>

#include <memory>

namespace statsPeriodTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;
using pennrook::locale::icu::WeekRule;

TEST(StatsPeriod, KindsReadOnlyTheirExactRawValues)
{
    QStringList raws;
    for (const statistics::StatsPeriodKind kind : statistics::allStatsPeriodKinds()) {
        raws << statsPeriodKindRawValue(kind);
        EXPECT_EQ(statistics::statsPeriodKindFromRawValue(statsPeriodKindRawValue(kind)), kind);
    }
    EXPECT_EQ(raws, (QStringList{"month", "quarter", "year"}));
    for (const char* bad : {"Month", "", "week", " year"})
        EXPECT_FALSE(statistics::statsPeriodKindFromRawValue(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(statistics::statsPeriodKindTitle(statistics::StatsPeriodKind::quarter, AppLanguage::en), QStringLiteral("Quarter"));
    EXPECT_EQ(statistics::statsPeriodKindTitle(statistics::StatsPeriodKind::year, AppLanguage::id), QStringLiteral("Tahun"));
}

TEST(StatsPeriod, MonthKeysAndLabelsOfEachKind)
{
    struct Case {
        QDate today;
        statistics::StatsPeriodKind kind;
        qint64 offset;
        QStringList keys;
        const char* english;
        const char* indonesian;
    };
    using K = statistics::StatsPeriodKind;
    const Case cases[] = {
        {{2025, 5, 15}, K::month, 0, {"2025-05"}, "May 2025", "Mei 2025"},
        // The day clamps to the shorter month: 31 March less a month lies in February.
        {{2025, 3, 31}, K::month, -1, {"2025-02"}, "Feb 2025", "Feb 2025"},
        {{2025, 1, 10}, K::month, -1, {"2024-12"}, "Dec 2024", "Des 2024"},
        {{2025, 5, 15}, K::quarter, 0, {"2025-04", "2025-05", "2025-06"}, "Q2 2025", "K2 2025"},
        {{2025, 5, 15}, K::quarter, -1, {"2025-01", "2025-02", "2025-03"}, "Q1 2025", "K1 2025"},
        {{2025, 5, 15}, K::quarter, -2, {"2024-10", "2024-11", "2024-12"}, "Q4 2024", "K4 2024"},
        // Q1 of a leap year, from its last day and from a day of the next quarter.
        {{2024, 2, 29}, K::quarter, 0, {"2024-01", "2024-02", "2024-03"}, "Q1 2024", "K1 2024"},
        {{2024, 5, 31}, K::quarter, -1, {"2024-01", "2024-02", "2024-03"}, "Q1 2024", "K1 2024"},
        {{2025, 12, 31}, K::quarter, 1, {"2026-01", "2026-02", "2026-03"}, "Q1 2026", "K1 2026"},
        {{2025, 5, 15}, K::year, -1,
         {"2024-01", "2024-02", "2024-03", "2024-04", "2024-05", "2024-06", "2024-07", "2024-08", "2024-09", "2024-10",
          "2024-11", "2024-12"},
         "2024", "2024"},
    };
    for (const Case& c : cases) {
        const QList<QString> keys = statistics::statsMonthKeys(c.kind, c.offset, c.today);
        EXPECT_EQ(keys, c.keys) << c.today.toString(Qt::ISODate).toStdString() << " " << c.offset;
        EXPECT_EQ(statistics::statsPeriodLabel(c.kind, keys, AppLanguage::en), QString::fromUtf8(c.english));
        EXPECT_EQ(statistics::statsPeriodLabel(c.kind, keys, AppLanguage::id), QString::fromUtf8(c.indonesian));
    }
    // A month of the other languages in their own order.
    EXPECT_EQ(statistics::statsPeriodLabel(K::month, {QStringLiteral("2025-03")}, AppLanguage::ko), QString::fromUtf8("2025년 3월"));
    EXPECT_EQ(statistics::statsPeriodLabel(K::month, {QStringLiteral("2025-03")}, AppLanguage::fr), QStringLiteral("mars 2025"));
    EXPECT_EQ(statistics::statsMonthKey(-3, QDate(2025, 5, 31)), QStringLiteral("2025-02"));
    EXPECT_EQ(statistics::statsMonthKey(0, QDate(2025, 5, 31)), QStringLiteral("2025-05"));
}

TEST(StatsPeriod, MalformedKeysLabelThemselves)
{
    for (const statistics::StatsPeriodKind kind : statistics::allStatsPeriodKinds()) {
        EXPECT_EQ(statistics::statsPeriodLabel(kind, {}, AppLanguage::en), QString());
        for (const char* bad : {"2025", "2025-xx", "2025-04-01", "abc"})
            EXPECT_EQ(statistics::statsPeriodLabel(kind, {QString::fromLatin1(bad), QStringLiteral("2025-05")}, AppLanguage::en),
                      QString::fromLatin1(bad));
    }
    // A quarter also needs a real year and month.
    EXPECT_EQ(statistics::statsPeriodLabel(statistics::StatsPeriodKind::quarter, {QStringLiteral("20x5-04")}, AppLanguage::en),
              QStringLiteral("20x5-04"));
    EXPECT_EQ(statistics::statsPeriodLabel(statistics::StatsPeriodKind::quarter, {QStringLiteral("2025-13")}, AppLanguage::en),
              QStringLiteral("2025-13"));
    EXPECT_FALSE(statistics::monthStartDate(u"2025-13"));
    EXPECT_FALSE(statistics::monthStartDate(u"2025- 4"));
    EXPECT_EQ(statistics::monthStartDate(u"2025-4"), QDate(2025, 4, 1));
}

TEST(StatsPeriod, WeekKeysFollowTheRegionAroundNewYear)
{
    // United States and Indonesia: weeks begin on Sunday and week 1 holds 1 January. Germany:
    // Monday, and week 1 needs four days of the new year.
    const WeekRule us = pennrook::locale::icu::weekRule(QStringLiteral("en_US"));
    const WeekRule indonesia = pennrook::locale::icu::weekRule(QStringLiteral("id_ID"));
    const WeekRule germany = pennrook::locale::icu::weekRule(QStringLiteral("de_DE"));
    EXPECT_EQ(us, (WeekRule{7, 1}));
    EXPECT_EQ(indonesia, (WeekRule{7, 1}));
    EXPECT_EQ(germany, (WeekRule{1, 4}));

    struct Case {
        QDate day;
        const char* us;
        const char* indonesia;
        const char* germany;
    };
    const Case cases[] = {
        {{2025, 12, 27}, "2025-W52", "2025-W52", "2025-W52"},
        {{2025, 12, 28}, "2026-W01", "2026-W01", "2025-W52"},
        {{2025, 12, 29}, "2026-W01", "2026-W01", "2026-W01"},
        {{2026, 1, 3}, "2026-W01", "2026-W01", "2026-W01"},
        {{2026, 1, 4}, "2026-W02", "2026-W02", "2026-W01"},
        {{2024, 12, 31}, "2025-W01", "2025-W01", "2025-W01"},
        // 2020 ends in a 53rd ISO week that reaches into January 2021.
        {{2021, 1, 3}, "2021-W02", "2021-W02", "2020-W53"},
        {{2020, 12, 31}, "2021-W01", "2021-W01", "2020-W53"},
        {{2025, 2, 7}, "2025-W06", "2025-W06", "2025-W06"},
    };
    for (const Case& c : cases) {
        const std::string day = c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(statistics::statsWeekKey(c.day, us), QString::fromLatin1(c.us)) << day;
        EXPECT_EQ(statistics::statsWeekKey(c.day, indonesia), QString::fromLatin1(c.indonesia)) << day;
        EXPECT_EQ(statistics::statsWeekKey(c.day, germany), QString::fromLatin1(c.germany)) << day;
    }
    EXPECT_EQ(statistics::statsWeekKey(QDate(), us), QStringLiteral("0000-W00"));
}

TEST(StatsPeriod, WeekKeysAgreeWithTheRegionsCalendarOnEveryDay)
{
    // Every rule a region can have, checked against ICU's own week fields over a span of years.
    for (const char* region : {"en_US", "id_ID", "de_DE", "fr_FR", "ar_EG", "pt_PT"}) {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(region), status));
        ASSERT_TRUE(U_SUCCESS(status)) << region;
        const WeekRule rule = pennrook::locale::icu::weekRule(QString::fromLatin1(region));
        for (QDate day(2019, 12, 1); day <= QDate(2027, 1, 31); day = day.addDays(1)) {
            calendar->clear();
            calendar->set(day.year(), day.month() - 1, day.day());
            const QString expected = QString::asprintf("%04d-W%02d", calendar->get(UCAL_YEAR_WOY, status),
                                                       calendar->get(UCAL_WEEK_OF_YEAR, status));
            ASSERT_EQ(statistics::statsWeekKey(day, rule), expected) << region << " " << day.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(StatsPeriod, DayCountsOfTheRate)
{
    struct Case {
        QStringList keys;
        qint64 offset;
        QDate today;
        qint64 days;
    };
    const Case cases[] = {
        {{"2025-05"}, 0, {2025, 5, 1}, 1},
        {{"2025-05"}, 0, {2025, 5, 10}, 10},
        {{"2024-02"}, -1, {2024, 3, 20}, 29},  // February of a leap year
        {{"2025-04"}, -1, {2025, 5, 31}, 30},  // a past month counts all its days, whatever today is
        {{"2025-01", "2025-02", "2025-03"}, -1, {2025, 5, 15}, 90},
        {{"2024-01", "2024-02", "2024-03"}, 0, {2024, 3, 31}, 91},
        {{"2025-01", "2025-02"}, 0, {2025, 1, 1}, 1},  // the current year on New Year's Day
        {{}, -1, {2025, 5, 15}, 30},
        {{"bad"}, 0, {2025, 5, 15}, 30},
        {{"bad", "2025-02"}, -1, {2025, 5, 15}, 28},  // a key that gives no month adds nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(statistics::periodDayCount(c.keys, c.offset, c.today), c.days) << c.keys.join(u',').toStdString();
}

}  // namespace statsPeriodTest
