#include "platform/SystemTimeZone.h"

#include "platform/FileStamp.h"

#include <QtCore/QByteArray>

#include <chrono>
#include <optional>

namespace pennrook::platform {

namespace {

// The zone files as they stood at one look.
struct ZoneFiles {
    FileStamp link;
    FileStamp localtime;
    FileStamp timezone;

    static ZoneFiles now()
    {
        ZoneFiles f;
        f.link = FileStamp::of("/etc/localtime", false);
        f.localtime = FileStamp::of("/etc/localtime");
        f.timezone = FileStamp::of("/etc/timezone");
        return f;
    }
    bool operator==(const ZoneFiles&) const = default;
};

// A file stat costs microseconds, as much as the rest of a commit's look at today's date: the files
// are looked at again once a second at most.
constexpr std::chrono::milliseconds kFilesLookedAtEvery{1000};

}  // namespace

QTimeZone systemTimeZone()
{
    struct Made {
        QTimeZone zone;
        QByteArray tz;  // null when the variable was not set
        ZoneFiles files;
        std::chrono::steady_clock::time_point filesLookedAt;
    };
    thread_local std::optional<Made> made;
    const auto now = std::chrono::steady_clock::now();
    QByteArray tz = qgetenv("TZ");
    if (made && made->tz.isNull() == tz.isNull() && made->tz == tz) {
        if (now - made->filesLookedAt < kFilesLookedAtEvery) return made->zone;
        ZoneFiles files = ZoneFiles::now();
        made->filesLookedAt = now;
        if (files == made->files) return made->zone;
        made->files = files;
        made->zone = QTimeZone::systemTimeZone();
        return made->zone;
    }
    made = Made{QTimeZone::systemTimeZone(), std::move(tz), ZoneFiles::now(), now};
    return made->zone;
}

}  // namespace pennrook::platform
