/*
 * Checks the short texts made from numbers, month keys and day keys, including what comes back
 * when a key can't be read: the text itself, unchanged.
 */
#include "locale/FigureTexts.h"

#include <gtest/gtest.h>

namespace figureTextsTest {

using namespace pennrook::locale;

TEST(FigureTexts, NumberAndPercentTexts)
{
    // At most two decimals, with trailing zeros dropped. Trimming must stop at the point, or 10
    // would become "1"; a tiny negative keeps its sign as "-0".
    const std::pair<double, const char*> numbers[] = {{12.5, "12.5"}, {12.0, "12"}, {10.0, "10"}, {-0.001, "-0"},
                                                      {3, "3"},       {0.1, "0.1"}, {1234.567, "1234.57"}};
    for (const auto& [v, t] : numbers) EXPECT_EQ(trimmedNumberText(v), QString::fromUtf8(t)) << v;
    // The sign is dropped and smaller values show more decimals. 1.25 is an exact tie in binary
    // and goes to the even digit, 1.2.
    const std::pair<double, const char*> percents[] = {{-12.345, "12%"}, {0.05, "0.05%"}, {1.25, "1.2%"}, {0, "0.00%"}};
    for (const auto& [v, t] : percents) EXPECT_EQ(unsignedPercentText(v), QString::fromUtf8(t)) << v;
}

TEST(FigureTexts, MonthKeys)
{
    struct Case {
        const char* key;
        int shift;
        const char* expected;
    };
    // Months carry across years in both directions: 18 back from 2025-06 is 2023-12, and month 13
    // of 2024 reads as 2025-01. A day is dropped, parts that aren't numbers are skipped, and a key
    // without a month returns unchanged.
    const Case cases[] = {
        {"2025-01", -1, "2024-12"}, {"2024-12", 1, "2025-01"}, {"2025-03-15", 1, "2025-04"},
        {"2025", 1, "2025"},        {"2024-13", 0, "2025-01"}, {"2025-06", -18, "2023-12"},
        {"x-2025-xx-02", 1, "2025-03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shiftMonthKey(QString::fromUtf8(c.key), c.shift), QString::fromUtf8(c.expected)) << c.key;

    EXPECT_EQ(monthYearLabel(QStringLiteral("2025-05"), AppLanguage::id), QStringLiteral("Mei 2025"));
    EXPECT_EQ(monthShortLabel(QStringLiteral("2025-11"), AppLanguage::en), QStringLiteral("Nov"));
    EXPECT_EQ(monthShortLabel(QStringLiteral("soon"), AppLanguage::en), QStringLiteral("soon"));
    // The year is printed as a number, so its leading zero goes.
    EXPECT_EQ(monthYearLabel(QStringLiteral("0999-02"), AppLanguage::en), QStringLiteral("Feb 999"));
}

TEST(FigureTexts, RelativeDayLabel)
{
    // The first of March makes yesterday fall in another month, so comparing day numbers alone
    // would fail.
    const QDate today(2025, 3, 1);
    EXPECT_EQ(relativeDayLabel(QStringLiteral("2025-02-28"), today, AppLanguage::en), QStringLiteral("Yesterday"));
    EXPECT_EQ(relativeDayLabel(QStringLiteral("2025-02-28"), today, AppLanguage::id), QStringLiteral("Kemarin"));
    EXPECT_EQ(relativeDayLabel(QStringLiteral("2025-02-27"), today, AppLanguage::en), QStringLiteral("Feb 27"));
    EXPECT_EQ(relativeDayLabel(QStringLiteral("2025-02"), today, AppLanguage::en), QStringLiteral("2025-02"));
    EXPECT_EQ(relativeDayLabel(QStringLiteral("garbage"), today, AppLanguage::en), QStringLiteral("garbage"));
}

}  // namespace figureTextsTest
