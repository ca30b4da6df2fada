// The edit journal read at start beside a cache file: the input follows the journal's first frame
// (which names this very cache file, so that the records are read at all) as the rest of the file.
// The replay must never crash, never take a record that does not fit, and always give the document;
// zeros after the input (the room a journal keeps at its end) change nothing.

#include "FuzzSupport.h"

#include "model/document/AppData.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

using namespace pennrook;

namespace PENNROOK_FUZZ_FILE {

model::AppData baseDocument()
{
    model::AppData d;
    model::Bill bill;
    bill.id = QStringLiteral("b1");
    bill.name = QStringLiteral("Listrik");
    bill.category = QStringLiteral("utilities");
    bill.amount = 250000;
    bill.dueDay = 5;
    d.bills = {bill};
    return d;
}

// The journal's first frame for the cache file at `path`: written by a journal of its own, which
// starts its file with it on its first record.
QByteArray headerFor(const QString& path, const QString& account)
{
    store::CacheJournal journal(path, account);
    journal.restore();
    store::EncodedDocumentMemo memo;
    model::AppData next = baseDocument();
    next.bills[0].amount = 1;
    if (!journal.write(store::Cache{next, baseDocument(), std::nullopt, true, std::nullopt}, false, QString(), {}, memo))
        fuzz::fail("cannot write the journal");
    QFile file(store::journalPathFor(path));
    if (!file.open(QIODevice::ReadOnly)) fuzz::fail("cannot read the journal");
    const QByteArray bytes = file.readAll();
    // The first frame: its line, then its payload and newline.
    const qsizetype newline = bytes.indexOf('\n');
    return bytes.left(newline + 1 + bytes.left(newline).split(' ').first().toLongLong() + 1);
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(cache_journal)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    fuzz::initialize();
    static const QString folder = QDir(fuzz::emptyFolder()).filePath(QStringLiteral("account"));
    static const QString cachePath = QDir(folder).filePath(store::kCacheFileName);
    static const QString account = QStringLiteral("account");
    static const QByteArray header = [] {
        QDir().mkpath(folder);
        if (!store::writeCacheFile(cachePath, store::Cache{baseDocument(), baseDocument(), std::nullopt, false, std::nullopt},
                                   false, QString()))
            fuzz::fail("cannot write the cache file");
        return headerFor(cachePath, account);
    }();

    fuzz::writeFile(store::journalPathFor(cachePath), QByteArray(header + fuzz::bytesOf(data, size)));
    const store::CacheRestore restore = store::CacheJournal::peek(cachePath, account);
    PENNROOK_FUZZ_CHECK(restore.kind == store::CacheRestore::Kind::cached);
    PENNROOK_FUZZ_CHECK(restore.cache.has_value());
    // What the replay gave encodes, as every document must for the next write.
    PENNROOK_FUZZ_CHECK(store::encodeCache(*restore.cache).has_value());
    // Room after the same bytes (zeros, as the journal writes ahead of its records) reads alike.
    fuzz::writeFile(store::journalPathFor(cachePath), QByteArray(header + fuzz::bytesOf(data, size) + QByteArray(64, '\0')));
    const store::CacheRestore withRoom = store::CacheJournal::peek(cachePath, account);
    PENNROOK_FUZZ_CHECK(withRoom.cache.has_value() && withRoom.cache->state == restore.cache->state);
    return 0;
}
