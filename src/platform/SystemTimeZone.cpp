#include "platform/SystemTimeZone.h"

#include <QtCore/QByteArray>

#include <chrono>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace pennrook::platform {

namespace {

// What tells one state of a file from another: gone, or its identity, size and times.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

#ifdef Q_OS_UNIX
FileStamp stampOf(const char* path, bool followLink)
{
    struct stat st {};
    if ((followLink ? ::stat(path, &st) : ::lstat(path, &st)) != 0) return {};
    return {true,
            quint64(st.st_dev),
            quint64(st.st_ino),
            qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec};
}
#endif

// The zone files as they stood at one look.
struct ZoneFiles {
    FileStamp link;
    FileStamp localtime;
    FileStamp timezone;

    static ZoneFiles now()
    {
        ZoneFiles f;
#ifdef Q_OS_UNIX
        f.link = stampOf("/etc/localtime", false);
        f.localtime = stampOf("/etc/localtime", true);
        f.timezone = stampOf("/etc/timezone", true);
#endif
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
