// The cache file read at start: the current form, or the older form (a backup-style document) with
// its baseline in a second file. Bytes after the input's first NUL (which no JSON text holds) go
// into the baseline file; without one there is no baseline file.

#include "FuzzSupport.h"

#include "store/CacheFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace pennrook;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The reader reads into a buffer as large as the size limit (40 MB). AddressSanitizer's quarantine
// makes every such free cost some 70 ms, so only smaller blocks are held back for use-after-free
// checks: the fuzzer runs ten times faster.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
#endif
#endif

namespace PENNROOK_FUZZ_FILE {

void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
        fuzz::fail("cannot write the cache file");
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(cache_restore)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    static QTemporaryDir folder;
    if (!folder.isValid()) fuzz::fail("no temporary folder");
    const QString cachePath = QDir(folder.path()).filePath(store::kCacheFileName);
    const QString baselinePath = QDir(folder.path()).filePath(store::kLegacyBaselineFileName);

    const QByteArrayView input(data, qsizetype(size));
    const qsizetype nul = input.indexOf('\0');
    writeFile(cachePath, nul < 0 ? input : input.first(nul));
    if (nul < 0) QFile::remove(baselinePath);
    else writeFile(baselinePath, input.sliced(nul + 1));

    const store::CacheRestore restore = store::readCache(cachePath);
    switch (restore.kind) {
    case store::CacheRestore::Kind::cached:
        PENNROOK_FUZZ_CHECK(restore.cache.has_value());
        PENNROOK_FUZZ_CHECK(store::validateDocument(restore.cache->state).has_value());
        break;
    case store::CacheRestore::Kind::legacy:
        PENNROOK_FUZZ_CHECK(restore.legacyState.has_value());
        PENNROOK_FUZZ_CHECK(store::validateDocument(*restore.legacyState).has_value());
        break;
    case store::CacheRestore::Kind::absent: fuzz::fail("an existing cache file read as absent");
    case store::CacheRestore::Kind::unreadable: break;
    }
    return 0;
}
