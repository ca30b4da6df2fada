// The active account's folder as the early read at start finds it: the input names the files of
// the folder beside the cache file, each as "name", NUL, its bytes, NUL (a name that ends in "!" is
// made readable by others, as a file of another process would be). The read runs as at start, on
// its own writer, and must give what the store's own read of the same folder gives; it clears only
// what an unfinished write of the cache file left (owner-only files "cached_state.json.XXXXXX") and
// changes nothing else in the folder.

#include "FuzzSupport.h"

#include "store/CacheFile.h"
#include "store/EarlyCacheRead.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>

using namespace pennrook;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// As for the cache file's own target: the reader's large buffers would cost a quarantine each.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
#endif
#endif

namespace PENNROOK_FUZZ_FILE {

bool isLeftover(const QString& name)
{
    const QString prefix = store::kCacheFileName + u'.';
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix)) return false;
    for (const QChar c : QStringView(name).sliced(prefix.size()))
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    return true;
}

QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly)) fuzz::fail("cannot read back a file of the folder");
        out.insert(name, file.readAll());
    }
    return out;
}

bool sameRestore(const store::CacheRestore& a, const store::CacheRestore& b)
{
    return a.kind == b.kind && a.cache == b.cache && a.legacyState == b.legacyState &&
           a.legacyBaseline == b.legacyBaseline && a.digest == b.digest;
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(early_cache_read)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    const QString folder = fuzz::emptyFolder();
    QStringList sharedNames;
    const QList<QByteArray> fields = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QString name = QString::fromUtf8(fields[i]);
        const bool shared = name.endsWith(u'!');
        if (shared) name.chop(1);
        // Names of this one folder only.
        if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u".." || name.contains(QChar(0xFFFD))) continue;
        // Joined by hand: QDir takes a name that starts with ":" for a resource of its own.
        const QString path = folder + u'/' + name;
        if (name.toUtf8().size() > 255) continue;  // longer than a file name may be
        fuzz::writeFile(path, fields[i + 1]);
        if (shared) sharedNames.append(name);
        else sharedNames.removeAll(name);
        QFile::setPermissions(path, shared ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                           : QFile::ReadOwner | QFile::WriteOwner);
    }
    const QMap<QString, QByteArray> before = folderContents(folder);
    const QString cachePath = QDir(folder).filePath(store::kCacheFileName);

    store::EarlyCacheRead early(cachePath);
    while (!early.result().isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const store::EarlyCacheRead::Result& result = *early.result().result();

    // The store, had it read the folder itself, finds the same.
    PENNROOK_FUZZ_CHECK(sameRestore(result.restore, store::readCache(cachePath)));
    PENNROOK_FUZZ_CHECK(result.before == result.after);
    PENNROOK_FUZZ_CHECK(result.restore.kind != store::CacheRestore::Kind::absent || !before.contains(store::kCacheFileName));
    // Only an unfinished write's owner-only leftovers are gone; every other file is as it was.
    const QMap<QString, QByteArray> after = folderContents(folder);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key())) {
            // Another's file (readable by others) is never taken for a leftover of ours.
            PENNROOK_FUZZ_CHECK(isLeftover(it.key()) && !sharedNames.contains(it.key()));
            continue;
        }
        PENNROOK_FUZZ_CHECK(after.value(it.key()) == it.value());
    }
    PENNROOK_FUZZ_CHECK(after.size() <= before.size());
    return 0;
}
