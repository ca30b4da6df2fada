#pragma once

#include "model/document/SyncRecords.h"

#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::store {

// A push whose answer is not known may have been stored: the revision it was sent on and the
// records and settings it changed are kept beside the cache file, written before the push leaves
// (so that a kill while it is out leaves them too), until the answer is known.
struct UnansweredPush {
    // The own revision it was sent on ("" for none yet); none known (a file that does not read)
    // stands for whichever revision the store is on.
    std::optional<QString> own;
    // Each (list, record id), or (setting, empty), the push changed; none known means all.
    std::optional<QSet<std::pair<QString, QString>>> changed;
    bool operator==(const UnansweredPush&) const = default;
    bool isOn(const std::optional<model::SyncRevisions>& revisions) const
    {
        return !own || (revisions && revisions->own.value_or(QString()) == *own);
    }
};

// The file beside the cache file `cacheFile` that keeps it.
QString unansweredPushPathFor(const QString& cacheFile);

// The push the file's bytes record. Bytes that do not read record a push of some base that
// changed anything: every change stays in doubt.
UnansweredPush decodeUnansweredPush(const QByteArray& bytes);
// The file's bytes for `push`, which read back as that push (a push of no known base as one whose
// every change is in doubt).
QByteArray encodeUnansweredPush(const UnansweredPush& push);

// Larger than any push's list of changes makes its file; a larger file is not read.
inline constexpr qint64 kUnansweredPushReadLimit = 1 << 20;
// The push the file at `path` records: none when there is no file, and a push of some base that
// changed anything when it is there but cannot be read as ours (another's, too large, not a file,
// a link, which is never followed).
std::optional<UnansweredPush> readUnansweredPush(const QString& path);

}  // namespace pennrook::store
