#pragma once

#include <QtCore/QString>

namespace pennrook::platform {

// What the file at a path was when it was looked at: enough to tell that it was replaced, written,
// grown or moved in meanwhile. A path with nothing at it gives the stamp of a missing file.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    // The file the path names, through links.
    static FileStamp of(const QString& path);
    // With `followLink` false, a link itself rather than the file it names.
    static FileStamp of(const char* path, bool followLink = true);
    bool operator==(const FileStamp&) const = default;
};

}  // namespace pennrook::platform
