/*
 * Turns one stat call's answer into a comparable stamp, the QString form handing its encoded path
 * to the other.
 */
#include "platform/FileStamp.h"

#include <QtCore/QFile>

#include <sys/stat.h>

namespace pennrook::platform {

FileStamp FileStamp::of(const QString& path)
{
    return of(QFile::encodeName(path).constData());
}

FileStamp FileStamp::of(const char* path, bool followLink)
{
    struct stat info {};
    // Any failure, such as a directory that may not be searched, also reads as a missing file.
    if ((followLink ? ::stat(path, &info) : ::lstat(path, &info)) != 0) return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace pennrook::platform
