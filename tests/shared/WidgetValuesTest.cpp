#include "shared/WidgetDays.h"
#include "shared/WidgetMoneyStyle.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace widgetValuesTest {

using pennrook::shared::daysUntilDay;
using pennrook::shared::WidgetMoneyStyle;

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(WidgetMoneyStyle, FullAmountTexts)
{
    struct Case {
        QString symbol;
        bool decimals;
        std::optional<double> rate;
        double amount;
        const char* expected;
    };
    const Case cases[] = {
        {"Rp", true, {}, 1234567.891, "Rp1,234,567.89"},
        {"Rp", false, {}, 1234567.891, "Rp1,234,568"},
        {"$", false, {}, 2.5, "$3"},
        {"$", false, {}, -2.5, "-$3"},
        {"$", true, {}, -0.004, "-$0.00"},  // the sign is taken before rounding
        {"$", true, {}, -0.0, "$0.00"},
        {"$", true, {}, 0.005, "$0.01"},
        {"$", true, {}, 999.999, "$1,000.00"},
        {"", true, {}, 100, "100.00"},
        {"", false, {}, 0, "0"},
        {"", false, {}, 123456, "123,456"},
        {"€", true, 0.5, 10, "€5.00"},
        {"€", true, 0.0, 123456, "€0.00"},  // a rate of 0 prints every amount as zero
        {"$", false, {}, 8.99e18, "$8,990,000,000,000,000,000"},
        {"$", true, {}, 1e17, "$100,000,000,000,000,000.00"},
        // What cannot be printed is "-" alone, without the symbol.
        {"$", true, {}, kNaN, "-"},
        {"$", true, {}, kInf, "-"},
        {"$", true, {}, -kInf, "-"},
        {"$", true, {}, 9e18, "-"},
        {"$", true, {}, -9e18, "-"},
        {"$", true, 1e10, 1e9, "-"},  // too large once converted
        {"$", true, kNaN, 5, "-"},
    };
    for (const Case& c : cases) {
        const WidgetMoneyStyle style{c.symbol, c.decimals, c.rate};
        EXPECT_EQ(style.format(c.amount), QString::fromUtf8(c.expected)) << c.amount;
    }
}

TEST(WidgetMoneyStyle, ShortAmountTextsScaleAtEachBoundary)
{
    struct Case {
        double amount;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {999.5, "1000"},  // below a thousand before rounding: no suffix
        {1000, "1.0K"},
        {12345, "12.3K"},
        {99949, "99.9K"},
        {99960, "100.0K"},
        {100000, "100K"},
        {999999, "1000K"},
        {1e6, "1.0M"},
        {25.5e6, "25.5M"},
        {2.5e9, "2.5B"},
        {1.5e12, "1500B"},
        {-12345, "-12.3K"},
        {-0.0, "0"},
        {kNaN, "-"},
        {kInf, "-"},
        {9e18, "-"},
        {8.9e18, "8900000000B"},
    };
    const WidgetMoneyStyle plain{QString(), true, std::nullopt};
    for (const Case& c : cases) EXPECT_EQ(plain.compactFormat(c.amount), QString::fromUtf8(c.expected)) << c.amount;

    // The symbol sits after the sign and before the digits; decimals play no part; the rate applies.
    const WidgetMoneyStyle rupiah{QStringLiteral("Rp"), false, 2.0};
    EXPECT_EQ(rupiah.compactFormat(-6000), QStringLiteral("-Rp12.0K"));
}

TEST(WidgetDays, CountsCalendarDaysInTheUsersZone)
{
    const QTimeZone jakarta("Asia/Jakarta");
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(jakarta.isValid() && berlin.isValid());
    struct Case {
        const char* day;
        QDateTime moment;
        QTimeZone zone;
        std::optional<int> expected;
    };
    const QDateTime lateJan31(QDate(2025, 1, 31), QTime(23, 59, 59), jakarta);
    const QDateTime earlyJan31(QDate(2025, 1, 31), QTime(0, 0), jakarta);
    const Case cases[] = {
        {"2025-01-31", earlyJan31, jakarta, 0},
        {"2025-01-31", lateJan31, jakarta, 0},
        {"2025-02-01", lateJan31, jakarta, 1},  // across the month end
        {"2025-03-01", lateJan31, jakarta, 29},
        {"2025-01-30", lateJan31, jakarta, -1},
        {"2025-2-1", lateJan31, jakarta, 1},  // no leading zeros
        {"2025-02-01T10:00:00Z", lateJan31, jakarta, 1},  // only the date counts
        {"2025-01-32", lateJan31, jakarta, 1},  // the calendar rolls over
        {"2025-02-00", lateJan31, jakarta, 0},
        {"2024-13-01", lateJan31, jakarta, 0 - 30},
        {"2024-03-01", QDateTime(QDate(2024, 2, 28), QTime(12, 0), jakarta), jakarta, 2},  // leap year
        // A UTC moment counts from the day it is in the user's zone: 20:00 UTC is already the 1st in Jakarta.
        {"2025-02-01", QDateTime(QDate(2025, 1, 31), QTime(20, 0), QTimeZone::utc()), jakarta, 0},
        {"2025-02-01", QDateTime(QDate(2025, 1, 31), QTime(20, 0), QTimeZone::utc()), berlin, 1},
        // Day-saving changes (the clock goes forward on 30 March, back on 26 October) move nothing.
        {"2025-03-31", QDateTime(QDate(2025, 3, 29), QTime(23, 30), berlin), berlin, 2},
        {"2025-03-31", QDateTime(QDate(2025, 3, 30), QTime(0, 30), berlin), berlin, 1},
        {"2025-03-30", QDateTime(QDate(2025, 3, 30), QTime(23, 59), berlin), berlin, 0},
        {"2025-10-27", QDateTime(QDate(2025, 10, 25), QTime(23, 59), berlin), berlin, 2},
        {"2025-10-26", QDateTime(QDate(2025, 10, 26), QTime(23, 59, 59), berlin), berlin, 0},
        // Texts that hold no day.
        {"2025/01/31", lateJan31, jakarta, std::nullopt},
        {"2025-01", lateJan31, jakarta, std::nullopt},
        {"soon", lateJan31, jakarta, std::nullopt},
        {"", lateJan31, jakarta, std::nullopt},
        {"2025-01-x1", lateJan31, jakarta, std::nullopt},
        {"99999999999999999999-01-01", lateJan31, jakarta, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daysUntilDay(QString::fromLatin1(c.day), c.moment, c.zone), c.expected)
            << c.day << " from " << c.moment.toString(Qt::ISODate).toStdString();
}

}  // namespace widgetValuesTest
