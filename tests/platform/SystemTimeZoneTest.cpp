#include "platform/SystemTimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace systemTimeZoneTest {

using pennrook::platform::systemTimeZone;

// Sets TZ for one test and puts back what was there.
class ZoneVariable {
public:
    ZoneVariable() : m_saved(qgetenv("TZ")) {}
    ~ZoneVariable()
    {
        if (m_saved.isNull()) qunsetenv("TZ");
        else qputenv("TZ", m_saved);
        tzset();
    }
    void set(const char* zone)
    {
        if (zone) qputenv("TZ", zone);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_saved;
};

// Each change of the variable is seen at the very next call, back and forth, including setting it
// to nothing and setting it again to the zone kept before.
TEST(SystemTimeZone, FollowsEveryChangeOfTheZoneVariable)
{
    ZoneVariable tz;
    const char* zones[] = {"Asia/Jakarta", "America/Los_Angeles", nullptr, "Asia/Jakarta", "Asia/Jakarta",
                           "Pacific/Kiritimati", nullptr, nullptr, "Europe/Amsterdam"};
    for (const char* zone : zones) {
        SCOPED_TRACE(zone ? zone : "(unset)");
        tz.set(zone);
        const QTimeZone expected = QTimeZone::systemTimeZone();
        if (zone) {
            ASSERT_EQ(expected.id(), QByteArray(zone));
        }
        EXPECT_EQ(systemTimeZone(), expected);
        EXPECT_EQ(systemTimeZone().id(), expected.id());
    }
}

// Each thread keeps its own, and another thread sees the variable as it is now.
TEST(SystemTimeZone, AnotherThreadSeesTheCurrentZone)
{
    ZoneVariable tz;
    tz.set("Asia/Jakarta");
    EXPECT_EQ(systemTimeZone().id(), "Asia/Jakarta");
    tz.set("America/New_York");
    QByteArray seen;
    std::thread([&] { seen = systemTimeZone().id(); }).join();
    EXPECT_EQ(seen, "America/New_York");
    EXPECT_EQ(systemTimeZone().id(), "America/New_York");
}

}  // namespace systemTimeZoneTest
