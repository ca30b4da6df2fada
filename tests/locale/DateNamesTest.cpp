#include "locale/AssetPhrases.h"
#include "locale/DateNames.h"
#include "locale/StringTable.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace dateNamesTest {

using namespace pennrook::locale;

TEST(DateNames, BuiltInNamesAndClamping)
{
    EXPECT_EQ(shortMonthSymbol(5, AppLanguage::id), QStringLiteral("Mei"));
    EXPECT_EQ(monthSymbol(8, AppLanguage::id), QStringLiteral("Agustus"));
    EXPECT_EQ(shortMonthSymbol(0, AppLanguage::en), QStringLiteral("Jan"));
    EXPECT_EQ(shortMonthSymbol(-4, AppLanguage::en), QStringLiteral("Jan"));
    EXPECT_EQ(shortMonthSymbol(13, AppLanguage::en), QStringLiteral("Dec"));
    EXPECT_EQ(weekdaySymbol(1, AppLanguage::en), QStringLiteral("Monday"));
    EXPECT_EQ(weekdaySymbol(1, AppLanguage::id), QStringLiteral("Senin"));
    EXPECT_EQ(weekdaySymbol(0, AppLanguage::en), QStringLiteral("Monday"));
    EXPECT_EQ(weekdaySymbol(9, AppLanguage::id), QStringLiteral("Minggu"));
    EXPECT_EQ(shortWeekdaySymbol(7, AppLanguage::id), QStringLiteral("Min"));
}

TEST(DateNames, LocaleNamesForTheOtherLanguages)
{
    // Monday, not Sunday: the locale's Sunday-first lists are turned Monday-first.
    EXPECT_EQ(weekdaySymbol(1, AppLanguage::fr), QStringLiteral("lundi"));
    EXPECT_EQ(weekdaySymbol(7, AppLanguage::de), QStringLiteral("Sonntag"));
    EXPECT_EQ(monthSymbol(3, AppLanguage::de), QStringLiteral("März"));
    EXPECT_EQ(monthSymbol(1, AppLanguage::ru), QStringLiteral("январь"));  // standalone form
    EXPECT_EQ(shortMonthSymbol(12, AppLanguage::ja), QStringLiteral("12月"));
    for (const AppLanguage l : AppLanguage::allCases()) {
        const DateSymbolFormatter& f = makeDateFormatter(l);
        EXPECT_EQ(f.months.size(), 12) << l.code().toStdString();
        EXPECT_EQ(f.weekdays.size(), 7) << l.code().toStdString();
        EXPECT_EQ(&f, &makeDateFormatter(l));  // cached
    }
    // Latin digits for Hindi and Arabic.
    EXPECT_TRUE(formatDate(3, 5, 2025, AppLanguage::ar).contains(QStringLiteral("2025")));
    EXPECT_TRUE(formatDate(3, 5, 2025, AppLanguage::hi).contains(QStringLiteral("2025")));
}

TEST(DateNames, ShortDates)
{
    struct Case {
        AppLanguage language;
        int month, day, year;  // year 0: formatDayMonth
        const char* expected;
    };
    const Case cases[] = {
        {AppLanguage::en, 3, 5, 0, "Mar 5"},
        {AppLanguage::id, 5, 5, 0, "5 Mei"},  // the day first, as in its day headings
        {AppLanguage::id, 8, 17, 2025, "17 Agu 2025"},
        {AppLanguage::en, 2, 29, 0, "Feb 29"},
        {AppLanguage::de, 2, 29, 0, "29. Feb."},  // 2024 is a leap year
        {AppLanguage::en, 12, 31, 2025, "Dec 31, 2025"},
        {AppLanguage::de, 3, 5, 2025, "5. März 2025"},
        {AppLanguage::ja, 3, 5, 2025, "2025年3月5日"},
        {AppLanguage::fr, 2, 30, 0, "30/2"},  // no such date
        {AppLanguage::de, 2, 29, 2025, "29/2"},
        {AppLanguage::ko, 13, 1, 2025, "1/13"},
    };
    for (const auto& c : cases) {
        const QString text = c.year ? formatDate(c.month, c.day, c.year, c.language)
                                    : formatDayMonth(c.month, c.day, c.language);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.language.code().toStdString() << ' ' << c.month << '/' << c.day;
    }
}

// A day's title in a history list, written as each language writes a date with its weekday.
TEST(DateNames, DayHeadings)
{
    struct Case {
        AppLanguage language;
        bool withYear;
        const char* expected;
    };
    const Case cases[] = {
        {AppLanguage::en, false, "Thu, 20 Mar"},
        {AppLanguage::en, true, "Thu, 20 Mar 2025"},
        {AppLanguage::id, false, "Kam, 20 Mar"},
        {AppLanguage::ja, false, "3月20日(木)"},
        {AppLanguage::ja, true, "2025年3月20日(木)"},
        {AppLanguage::ru, false, "чт, 20 мар."},
        {AppLanguage::de, false, "Do., 20. März"},
        {AppLanguage::de, true, "Do., 20. März 2025"},
        {AppLanguage::zhHant, false, "3月20日 週四"},
        {AppLanguage::ko, false, "3월 20일 (목)"},
        {AppLanguage::ar, false, "الخميس، 20 مارس"},
        {AppLanguage::hi, true, "गुरु, 20 मार्च 2025"},
    };
    const QDate thursday(2025, 3, 20);
    for (const auto& c : cases)
        EXPECT_EQ(formatDayHeading(thursday, c.withYear, c.language), QString::fromUtf8(c.expected))
            << c.language.code().toStdString() << (c.withYear ? " with the year" : "");
}

// Indonesian writes every date in one order, the day before the month: a day's title, a date with
// its weekday, a day of the month, a full date and a span of days.
TEST(DateNames, IndonesianDatesPutTheDayFirst)
{
    const QDate thursday(2025, 3, 20);
    EXPECT_EQ(formatDayHeading(thursday, false, AppLanguage::id), QStringLiteral("Kam, 20 Mar"));
    EXPECT_EQ(formatWeekdayDayMonth(thursday, AppLanguage::id), QStringLiteral("Kam, 20 Mar"));
    EXPECT_EQ(formatDayMonth(3, 20, AppLanguage::id), QStringLiteral("20 Mar"));
    EXPECT_EQ(formatDate(3, 20, 2025, AppLanguage::id), QStringLiteral("20 Mar 2025"));
    EXPECT_EQ(formatDayRange(QDate(2025, 3, 3), QDate(2025, 3, 9), AppLanguage::id), QStringLiteral("3 - 9 Mar 2025"));
    EXPECT_EQ(formatDayRange(QDate(2025, 3, 31), QDate(2025, 4, 6), AppLanguage::id), QStringLiteral("31 Mar - 6 Apr 2025"));
    EXPECT_EQ(formatDayRange(QDate(2025, 12, 29), QDate(2026, 1, 4), AppLanguage::id),
              QStringLiteral("29 Des 2025 - 4 Jan 2026"));
    // English keeps the month first where it writes the day alone.
    EXPECT_EQ(formatWeekdayDayMonth(thursday, AppLanguage::en), QStringLiteral("Thu, Mar 20"));
}

// A month's title (period navigators, chart points) as each language writes a month of a year.
TEST(DateNames, MonthsOfAYear)
{
    struct Case {
        AppLanguage language;
        int month, year;
        const char* expected;
    };
    const Case cases[] = {
        {AppLanguage::en, 3, 2025, "Mar 2025"},
        {AppLanguage::id, 5, 2025, "Mei 2025"},
        {AppLanguage::ja, 3, 2025, "2025年3月"},
        {AppLanguage::zhHant, 3, 2025, "2025年3月"},
        {AppLanguage::ko, 3, 2025, "2025년 3월"},
        {AppLanguage::ru, 3, 2025, "март 2025\u202fг."},
        {AppLanguage::de, 3, 2025, "März 2025"},
        {AppLanguage::ar, 3, 2025, "مارس 2025"},
        {AppLanguage::ja, 13, 2025, "12月 2025"},  // no such month: the names, clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMonthYear(c.month, c.year, c.language), QString::fromUtf8(c.expected))
            << c.language.code().toStdString() << ' ' << c.month << '/' << c.year;
}

// How long a relative time's words stay: exactly until they would read otherwise, at each unit's
// step, both before and after the moment; a day at most where months and years count.
TEST(DateNames, ARelativeTimeStaysUntilItsWordsWouldChange)
{
    const QDateTime now(QDate(2025, 3, 9), QTime(12, 0));
    const struct {
        qint64 agoMs;  // negative: a moment to come
        qint64 staysMs;
    } cases[] = {
        {22'400, 600},                       // 22 seconds ago, 23 in 0.6 s
        {59'400, 600},                       // then a minute
        {5 * 60'000 + 10'000, 50'000},       // 5 minutes ago until 6
        {3 * 3600'000 + 20 * 60'000, 40 * 60'000},
        {2 * 86400'000 + 3600'000, 23 * 3600'000},
        {40LL * 86400'000, 86400'000},       // a month: looked at again a day later
        {-90'000, 30'001},                   // in 1 minute until in 59 seconds
        {-(2 * 60'000), 1},
    };
    for (const auto& c : cases) {
        const QDateTime moment = now.addMSecs(-c.agoMs);
        const qint64 stays = relativeDateTimeStaysMs(moment, now);
        EXPECT_EQ(stays, c.staysMs) << c.agoMs;
        if (c.staysMs < 86400'000) {
            EXPECT_EQ(relativeDateTimeText(moment, now.addMSecs(stays - 1), AppLanguage::en),
                      relativeDateTimeText(moment, now, AppLanguage::en)) << c.agoMs;
            EXPECT_NE(relativeDateTimeText(moment, now.addMSecs(stays), AppLanguage::en),
                      relativeDateTimeText(moment, now, AppLanguage::en)) << c.agoMs;
        }
    }
}

TEST(DateNames, WeekdayNameOfAMoment)
{
    const QDateTime sunday(QDate(2025, 3, 9), QTime(12, 0));  // local time
    EXPECT_EQ(weekdayName(sunday, AppLanguage::en), QStringLiteral("Sun"));
    EXPECT_EQ(weekdayName(sunday, AppLanguage::id), QStringLiteral("Min"));
    EXPECT_EQ(mondayFirst({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}),
              QStringList({"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
    EXPECT_TRUE(mondayFirst({}).isEmpty());
}

TEST(DateNames, RelativeTimes)
{
    const QDateTime now(QDate(2025, 3, 10), QTime(15, 0));
    EXPECT_EQ(relativeDateTimeText(now.addSecs(-2 * 3600), now, AppLanguage::en), QStringLiteral("2 hours ago"));
    EXPECT_EQ(relativeDateTimeText(now.addDays(-3), now, AppLanguage::en), QStringLiteral("3 days ago"));
    EXPECT_EQ(relativeDateTimeText(now.addDays(-40), now, AppLanguage::en), QStringLiteral("1 month ago"));
    EXPECT_EQ(relativeDateTimeText(now.addDays(3), now, AppLanguage::en), QStringLiteral("in 3 days"));
    EXPECT_EQ(relativeDateTimeText(now.addSecs(-5 * 60), now, AppLanguage::id), QStringLiteral("5 menit yang lalu"));
}

TEST(AssetPhrases, FixedWordsAndLongDates)
{
    const AssetPricingWords en = assetPhrases(AppLanguage::en);
    EXPECT_EQ(en.minutesAgo, QStringLiteral("{n} min ago"));
    EXPECT_EQ(en.timeSeparator, QStringLiteral(":"));
    EXPECT_EQ(en.longDate(5, 3, 2025), QStringLiteral("5 Mar 2025"));
    EXPECT_EQ(en.longDate(5, 14, 2025), QStringLiteral("5 Dec 2025"));  // month clamped for the name
    const AssetPricingWords id = assetPhrases(AppLanguage::id);
    EXPECT_EQ(id.timeSeparator, QStringLiteral("."));
    EXPECT_EQ(id.coins, QStringLiteral("koin"));
    EXPECT_EQ(id.longDate(17, 8, 2025), QStringLiteral("17 Agu 2025"));

    const AssetPricingWords de = assetPhrases(AppLanguage::de);
    EXPECT_EQ(de.yesterday, QStringLiteral("gestern"));
    EXPECT_EQ(de.longDate(5, 3, 2025), QStringLiteral("5. März 2025"));
    EXPECT_EQ(de.longDate(31, 2, 2025), QStringLiteral("31/2/2025"));
}

TEST(AssetPhrases, MissingWordsFallBackToTheFixedEnglishWords)
{
    QTemporaryDir empty;
    StringTables tables(empty.path());
    const AssetPricingWords ja = assetPhrases(AppLanguage::ja, tables);
    EXPECT_EQ(ja.never, QStringLiteral("never"));
    EXPECT_EQ(ja.fundUnits, QStringLiteral("units"));
    EXPECT_EQ(ja.longDate(5, 3, 2025), QStringLiteral("2025年3月5日"));
}

}  // namespace dateNamesTest
