#include "model/calendar/Clock.h"

#include <gtest/gtest.h>

namespace clockTest {

using pennrook::model::Clock;
using pennrook::model::dayKey;

TEST(DayKey, LocalCalendarDayOfAnInstant)
{
    struct Case {
        const char* zone;
        const char* utc;  // the instant
        const char* key;
    };
    const Case cases[] = {
        // 23:30 local on 31 December stays on that day whatever the offset from UTC.
        {"Asia/Jakarta", "2024-12-31T16:30:00Z", "2024-12-31"},
        {"America/Los_Angeles", "2025-01-01T07:30:00Z", "2024-12-31"},
        {"Pacific/Kiritimati", "2024-12-31T09:30:00Z", "2024-12-31"},
        // Across a daylight-saving change (New York springs forward on 9 March 2025).
        {"America/New_York", "2025-03-09T04:59:00Z", "2025-03-08"},
        {"America/New_York", "2025-03-09T05:00:00Z", "2025-03-09"},
        {"America/New_York", "2025-03-10T03:59:00Z", "2025-03-09"},
    };
    for (const Case& c : cases) {
        const Clock clock = Clock::fixed(QDateTime::currentDateTimeUtc(), QTimeZone(c.zone));
        EXPECT_EQ(dayKey(QDateTime::fromString(QLatin1String(c.utc), Qt::ISODate), clock), QLatin1String(c.key))
            << c.zone << " " << c.utc;
    }
}

TEST(DayKey, PadsYearsAndMarksAnInvalidDay)
{
    EXPECT_EQ(dayKey(QDate(987, 3, 4)), "0987-03-04");
    EXPECT_EQ(dayKey(QDate(2025, 12, 31)), "2025-12-31");
    EXPECT_EQ(dayKey(QDate(9999, 1, 9)), "9999-01-09");
    EXPECT_EQ(dayKey(QDate(12345, 1, 2)), "12345-01-02");
    EXPECT_EQ(dayKey(QDate(-5, 1, 2)), "-005-01-02");
    EXPECT_EQ(dayKey(QDate()), "0000-00-00");
}

TEST(Clock, FixedClockAndStamps)
{
    const QTimeZone zone("America/Sao_Paulo");
    const Clock clock = Clock::fixed(QDateTime(QDate(2025, 3, 1), QTime(23, 15, 7), zone), zone);
    EXPECT_EQ(clock.today(), QDate(2025, 3, 1));
    EXPECT_EQ(clock.nowStamp(), "2025-03-02T02:15:07Z");
    EXPECT_EQ(Clock::atDay(QDate(2024, 2, 29)).today(), QDate(2024, 2, 29));
    EXPECT_TRUE(Clock::system().now().isValid());
}

}  // namespace clockTest
