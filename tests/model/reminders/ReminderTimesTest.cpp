#include "model/reminders/ReminderTimes.h"

#include "ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace reminderTimesTest {

using namespace pennrook::model;
using remindertest::clockAt;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

}  // namespace

// Wall-clock hours in zones with and without daylight saving: the day is the zone's own day, a
// skipped hour moves to the end of the gap, a repeated hour takes its first occurrence.
TEST(ReminderTimes, FireDatesFollowTheZonesWallClock)
{
    struct Case {
        const char* what;
        calendar::Clock clock;
        qint64 days;
        int hour;
        std::optional<QDateTime> expected;
    };
    const Case cases[] = {
        {"today in UTC", clockAt({2026, 3, 10}, 8), 0, 9, utc(2026, 3, 10, 9)},
        {"a negative count", clockAt({2026, 3, 10}, 8), -1, 9, std::nullopt},
        // 20:00 UTC is already the next morning in Jakarta.
        {"the zone's own today", calendar::Clock::fixed(utc(2026, 3, 9, 20), QTimeZone("Asia/Jakarta")), 0, 9,
         utc(2026, 3, 10, 2)},
        {"across the spring change", clockAt({2026, 3, 27}, 12, 0, "Europe/Berlin"), 3, 9, utc(2026, 3, 30, 7)},
        {"before the spring change", clockAt({2026, 3, 27}, 12, 0, "Europe/Berlin"), 1, 9, utc(2026, 3, 28, 8)},
        {"an hour the clock skips", clockAt({2026, 3, 28}, 12, 0, "Europe/Berlin"), 1, 2, utc(2026, 3, 29, 1)},
        {"an hour that occurs twice", clockAt({2026, 10, 24}, 12, 0, "Europe/Berlin"), 1, 2, utc(2026, 10, 25, 0)},
        {"across the autumn change", clockAt({2026, 10, 24}, 12, 0, "Europe/Berlin"), 2, 19, utc(2026, 10, 26, 18)},
        {"southern summer time", clockAt({2026, 1, 10}, 12, 0, "Australia/Sydney"), 0, 19, utc(2026, 1, 10, 8)},
    };
    for (const Case& c : cases) EXPECT_EQ(reminders::fireDate(c.days, c.hour, c.clock), c.expected) << c.what;
}

// Once-only notices wait through the night: 2 seconds from 08:00 to 20:59, else until 08:00,
// counted in real seconds across a clock change.
TEST(ReminderTimes, EventDelayWaitsForTheMorning)
{
    const struct {
        const char* what;
        calendar::Clock clock;
        double seconds;
    } cases[] = {
        {"afternoon", clockAt({2026, 3, 10}, 14), 2},
        {"last day hour", clockAt({2026, 3, 10}, 20, 59), 2},
        {"morning begins", clockAt({2026, 3, 10}, 8), 2},
        {"late evening", clockAt({2026, 3, 10}, 22, 30), 9.5 * 3600},
        {"early morning", clockAt({2026, 3, 10}, 7, 15), 45 * 60},
        {"night the clocks spring forward", clockAt({2026, 3, 28}, 22, 0, "Europe/Berlin"), 9 * 3600},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(reminders::eventDelay(c.clock), c.seconds) << c.what;
}

}  // namespace reminderTimesTest
