#include "model/calendar/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace clockTest {

using pennrook::model::calendar::Clock;
using pennrook::model::calendar::dayKey;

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

// The system clock keeps the system's zone between calls: a change of zone is still seen by the next
// computation, on either side of a day boundary.
TEST(Clock, SystemClockFollowsAZoneChangeAcrossADayBoundary)
{
    const QByteArray saved = qgetenv("TZ");
    // 16:30 UTC on 31 December: 23:30 that day in Jakarta, already 1 January in Kiritimati, the
    // morning of 31 December in Los Angeles.
    const QDateTime instant(QDate(2024, 12, 31), QTime(16, 30), QTimeZone::utc());
    struct Case {
        const char* zone;
        QDate day;
        QDate dayAMinuteLater;  // 16:31 UTC
        QDate dayHalfAnHourLater;  // 17:00 UTC
    };
    const Case cases[] = {
        {"Asia/Jakarta", QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2025, 1, 1)},
        {"Pacific/Kiritimati", QDate(2025, 1, 1), QDate(2025, 1, 1), QDate(2025, 1, 1)},
        {"Asia/Jakarta", QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2025, 1, 1)},
        {"America/Los_Angeles", QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2024, 12, 31)},
        {"Asia/Kathmandu", QDate(2024, 12, 31), QDate(2024, 12, 31), QDate(2024, 12, 31)},
        {"Pacific/Kiritimati", QDate(2025, 1, 1), QDate(2025, 1, 1), QDate(2025, 1, 1)},
    };
    const Clock& clock = Clock::system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        tzset();
        EXPECT_EQ(clock.timeZone().id(), QByteArray(c.zone));
        EXPECT_EQ(clock.dayOf(instant), c.day);
        EXPECT_EQ(clock.dayOf(instant.addSecs(60)), c.dayAMinuteLater);
        EXPECT_EQ(clock.dayOf(instant.addSecs(1800)), c.dayHalfAnHourLater);
        EXPECT_EQ(clock.startOfDay(c.day).toTimeZone(QTimeZone(c.zone)).time(), QTime(0, 0));
        // Today is the day of the current moment in that zone (asked on either side, in case the
        // day ends in between).
        const QDate before = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(c.zone)).date();
        const QDate today = clock.today();
        const QDate after = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(c.zone)).date();
        EXPECT_TRUE(today == before || today == after) << today.toString(Qt::ISODate).toStdString();
    }
    if (saved.isNull()) qunsetenv("TZ");
    else qputenv("TZ", saved);
    tzset();
}

}  // namespace clockTest
