// The edit journal read at start beside a cache file. The input's first byte picks what it is:
//  - any but 0xf1 to 0xf3: the input is the rest of the journal after its first frame (which names this very cache file, so
//    that the records are read at all). The replay must never crash, never take a record that does
//    not fit, and always give the document; zeros after the input (the room a journal keeps at its
//    end) change nothing.
//  - 0xf1, 0xf2, 0xf3: damage done to a cache file and a journal that acknowledged four edits: to the
//    journal, to the cache file, or to the journal with the cache file gone. The rest of the input
//    is a cut (two bytes of where, none when zero; in a journal, after its first frame) and changed
//    bytes (two bytes of where, one of the bits flipped). Through the store's own restore, every acknowledged edit is read back, or the
//    user is told, with the file that was set aside; and a start after it has nothing more to say.

#include "FuzzSupport.h"

#include "model/document/AppData.h"
#include "store/CacheFile.h"
#include "store/CacheJournal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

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

model::AppData withBill(const model::AppData& d, const QString& id)
{
    model::Bill bill = d.bills.first();
    bill.id = id;
    bill.name = id;
    auto bills = d.bills;
    bills.append(bill);
    return d.withBills(bills);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    const QByteArray bytes = readFile(store::journalPathFor(path));
    // The first frame: its line, then its payload and newline.
    const qsizetype newline = bytes.indexOf('\n');
    return bytes.left(newline + 1 + bytes.left(newline).split(' ').first().toLongLong() + 1);
}

// A cache file and a journal that acknowledged four edits, each written into room ahead of it.
struct Acknowledged {
    QByteArray cache;
    QByteArray journal;  // its frames, and some of the room after them
    model::AppData document;
    qsizetype firstFrame;  // where the journal's first record begins
};

Acknowledged acknowledged(const QString& folder, const QString& account)
{
    const QString path = QDir(folder).filePath(store::kCacheFileName);
    store::CacheJournal journal(path, account);
    journal.restore();
    store::EncodedDocumentMemo memo;
    const model::SyncRevisions revisions{QStringLiteral("r1"), std::nullopt};
    model::AppData d = baseDocument();
    if (!journal.write(store::Cache{d, d, revisions, false, std::nullopt}, false, QString(), {}, memo))
        fuzz::fail("cannot write the cache file");
    journal.waitForRoom();
    const model::AppData confirmed = d;
    for (const char* id : {"e1", "e2", "e3", "e4"}) {
        d = withBill(d, QString::fromLatin1(id));
        if (!journal.write(store::Cache{d, confirmed, revisions, true, std::nullopt}, false, QString(), {}, memo))
            fuzz::fail("cannot write the journal");
        journal.waitForRoom();
    }
    Acknowledged out{readFile(path), readFile(store::journalPathFor(path)), d, 0};
    out.firstFrame = out.journal.indexOf('\n', out.journal.indexOf('\n') + 1) + 1;
    const qsizetype zero = out.journal.indexOf('\0');
    if (zero < 0) fuzz::fail("no room after the records");
    out.journal.truncate(zero + 256);
    return out;
}

// `bytes` cut and changed as the input says. A cut lands after `keep` bytes: a journal cut before
// the last bytes of its first frame (the mark that says records follow it) looks like one that has
// had no record yet (as it is between its start and its first record), and is taken to have held
// none.
QByteArray damaged(QByteArray bytes, const uint8_t* data, size_t size, qsizetype keep = 0)
{
    if (bytes.isEmpty()) return bytes;
    size_t at = 0;
    const auto next16 = [&] {
        const unsigned value = at + 1 < size ? unsigned(data[at]) << 8 | data[at + 1] : 0;
        at += 2;
        return value;
    };
    const unsigned cut = next16();
    while (at + 2 < size) {
        const qsizetype where = qsizetype(next16() % unsigned(bytes.size()));
        const uint8_t bits = data[at++];
        // Never to a zero: zeros amid a record are what a write that stopped part of the way over the
        // room leaves, which was never acknowledged.
        if (char(bytes[where] ^ bits) != 0) bytes[where] = char(bytes[where] ^ (bits ? bits : 1));
    }
    if (cut) bytes.truncate(keep + 1 + qsizetype(cut % unsigned(bytes.size() - keep)));
    return bytes;
}

void expectEditsBackOrTold(const QString& folder, const QString& account, const Acknowledged& written,
                           const std::optional<QByteArray>& cache, const QByteArray& journal)
{
    const QString path = QDir(folder).filePath(store::kCacheFileName);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) QFile::remove(QDir(folder).filePath(name));
    if (cache) fuzz::writeFile(path, *cache);
    fuzz::writeFile(store::journalPathFor(path), journal);

    const store::CacheRestore restored = store::CacheJournal(path, account).restore();
    using Kind = store::CacheRestore::Kind;
    const bool back = restored.kind == Kind::cached && restored.cache->state == written.document;
    if (!back || restored.journalLoss) {
        if (restored.kind == Kind::unreadable) {
            // The cache file set aside whole, and the journal's edits kept for the server's copy.
            PENNROOK_FUZZ_CHECK(restored.keptAside && QFileInfo(*restored.keptAside).isFile());
        } else {
            PENNROOK_FUZZ_CHECK(restored.journalLoss.has_value());
            PENNROOK_FUZZ_CHECK(restored.journalLoss->keptAside.has_value());
            PENNROOK_FUZZ_CHECK(readFile(*restored.journalLoss->keptAside) == journal);
            // Nothing of a document that lacks edits replaces what the server holds.
            PENNROOK_FUZZ_CHECK(restored.kind != Kind::cached || !restored.cache->revisions);
        }
    }
    if (restored.kind == Kind::cached) PENNROOK_FUZZ_CHECK(store::encodeCache(*restored.cache).has_value());
    // What the start wrote stands on its own.
    const store::CacheRestore again = store::CacheJournal(path, account).restore();
    PENNROOK_FUZZ_CHECK(!again.journalLoss);
    if (restored.kind == Kind::cached) PENNROOK_FUZZ_CHECK(again.cache && again.cache->state == restored.cache->state);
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
    static QTemporaryDir damage;
    static const QString damagedFolder = QDir(damage.path()).filePath(account);
    static const Acknowledged written = [] {
        QDir().mkpath(damagedFolder);
        return acknowledged(damagedFolder, account);
    }();

    const int mode = size > 0 && data[0] >= 0xf1 && data[0] <= 0xf3 ? data[0] - 0xf0 : 0;
    if (mode == 1) {
        expectEditsBackOrTold(damagedFolder, account, written, written.cache, damaged(written.journal, data + 1, size - 1, written.firstFrame - 3));
        return 0;
    }
    if (mode == 2) {
        expectEditsBackOrTold(damagedFolder, account, written, damaged(written.cache, data + 1, size - 1), written.journal);
        return 0;
    }
    if (mode == 3) {
        expectEditsBackOrTold(damagedFolder, account, written, std::nullopt,
                              damaged(written.journal, data + 1, size - 1, written.firstFrame - 3));
        return 0;
    }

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
