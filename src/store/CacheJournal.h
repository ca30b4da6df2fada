#pragma once

#include "store/CacheFile.h"
#include "store/EarlyCacheRead.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace pennrook::store {

// The edit journal beside the cache file ("cached_state.journal"): what was written since the cache
// file was last written whole, one record per write, so that an edit costs a few hundred bytes on
// the disk instead of the whole document.
//
// The file is a row of frames, each `<length> <crc32 in hex>\n<payload>\n` (a payload is JSON and
// holds no line break, so a frame is two lines and its CRC vouches for it). The first frame names
// the journal: its account, its generation (one more at every rewrite of the cache file) and the
// cache file it follows (length and CRC-32). Each further frame is one write: the generation, its
// revision (1, 2, …), the cache file it follows, the records before it that last changed the
// document and the baseline, and what changed from the write before in the document's own JSON
// form (see model::DocumentDelta): the document, the baseline (unchanged, the document itself, or
// changed), and the revisions, the pending mark and the partner as they now are.
//
// A start reads the cache file, then replays the records in order, each checked on its own (CRC,
// cache file, generation, revision). A frame that does not pass costs that frame only: the reading
// goes on at the next frame that does, and a damaged first frame costs nothing, as every record
// names its cache file. Up to the first missing edit the records are made as written; after it,
// each change is made where it still finds its own records by id, and left out where it does not
// (a record's place before a missing one's, its `lastState`, tells whether that one changed the
// document at all). When an edit may be missing, the restore says so (`CacheRestore::journalLoss`)
// and keeps no revisions, so that the next sync takes what the server holds instead of replacing
// it; the baseline stays, the last one made, for that sync to merge from. A write that never ended
// (the last frame cut short, or the room showing through it) was never acknowledged and costs
// nothing; such a write lies in the room written ahead of it, so the room's zeros follow it. A
// journal that ends inside a frame without them was cut by something else, and the edits written
// after that point are missing; so was one that ends with a record that went into room (each record
// says whether it did), whole or not. A first frame cut anywhere, with nothing after it, held no edit
// and costs nothing. Whatever was damaged, the file is set aside whole (renamed, its bytes as they
// were) and the cache file is written whole at once, so that what was read stands on its own. A
// journal of another account, or of a form this version does not read, is set aside unread.
//
// Every whole write of the cache file seals the journal beside it first (below), so a journal that
// follows another cache file than the one beside it, unsealed by it, shows that the file changed
// under it (damaged, or replaced by something else): the records are made by id onto what the file
// holds, the restore says so (`JournalLoss::cacheChanged`), and the store pushes nothing of it until
// the user has been told. A journal of this account beside no cache file it can follow (removed, or
// damaged past reading) is set aside and told of, and its edits are made by id onto the document
// that takes the file's place (`takeOrphanEdits`).
//
// The journal keeps written room at its end: zeros written and synced ahead of need, on a thread of
// its own, so that a record overwrites bytes the file already holds and its data sync has no new
// size to commit. A zero byte where a frame would begin (no frame begins with one) ends the
// journal; when a byte after it is not zero, that tail is damaged like any other. A record that
// meets the end of the room before more is ready is written past it, as an append.
//
// Rewriting the cache file whole (compaction) writes it first and then replaces the journal with an
// empty one that follows the new file (its first frame, room written after it; at the store's end
// without room, so that the next start can still tell that file from one changed after it). Before the new file
// takes the old one's place, the journal is sealed with the new file's digest: a start that finds
// the journal beside that very file (the process was killed before the journal was replaced)
// removes it, the file holding all of it; beside the old file, the seal is passed over.
//
// Used on the cache writer only.
inline const QString kJournalFileName = QStringLiteral("cached_state.journal");
// Past either, the next chance rewrites the cache file whole.
inline constexpr qint64 kJournalCompactBytes = 1 << 20;
inline constexpr int kJournalCompactRecords = 1000;
// A journal is read up to this far (it would have been compacted long before); what lies beyond
// counts as unreadable.
inline constexpr qint64 kMaxJournalBytes = 64 << 20;
// The room written ahead at a time; more is written when less than a quarter of it is left.
inline constexpr qint64 kJournalRoomBytes = 256 << 10;

QString journalPathFor(const QString& cachePath);

// Points at which a test stops an append or a compaction, or makes the disk refuse a write.
struct JournalHooks {
    // Once a record's bytes are written, before they are written through: an error number that the
    // append then fails with (ENOSPC for a full disk), or 0.
    std::function<int()> failAppend;
    // After the cache file was rewritten whole, before the journal is replaced.
    std::function<void()> afterCompactedCache;
    // When room is about to be written: an error number that the writing then fails with, or 0.
    std::function<int()> failRoom;
};

class CacheJournal {
public:
    // `account` names the account whose folder holds the cache file; a journal naming another is
    // never replayed.
    CacheJournal(QString cachePath, QString account);
    ~CacheJournal();
    CacheJournal(const CacheJournal&) = delete;
    CacheJournal& operator=(const CacheJournal&) = delete;

    // What the store does at its creation: `restoreCache`, then the journal replayed onto it.
    CacheRestore restore(const QDateTime& now = QDateTime::currentDateTimeUtc());
    // The journal replayed onto a cache file read elsewhere (see EarlyCacheRead).
    CacheRestore replayOnto(CacheRestore read, const QDateTime& now = QDateTime::currentDateTimeUtc());
    // What the cache file and its journal hold, for a reader that only reads: nothing is set aside
    // or written, and a damaged tail is left out.
    static CacheRestore peek(const QString& cachePath, const QString& account);

    // Makes `cache` what the disk holds: one record appended and written through (fdatasync) when
    // the journal follows what the disk holds, else the cache file rewritten whole. The same checks
    // and failures as `writeCacheFile`; after a failure the disk holds what it held.
    std::expected<void, QString> write(const Cache& cache, bool validate, const QString& tooLargeText,
                                       locale::AppLanguage language, EncodedDocumentMemo& memo);
    // Rewrites the cache file whole from what the disk holds and empties the journal: an empty one
    // takes its place, without room after it when no edit is to follow (the store's end).
    std::expected<void, QString> compact(EncodedDocumentMemo& memo, bool editsFollow = true);
    // Whether the journal has grown past its limits.
    bool wantsCompaction() const;
    int recordCount() const { return m_records; }
    qint64 journalBytes() const { return m_bytes; }
    // The edits of the journal that the last start found beside no cache file (removed, or too
    // damaged to read), made by id onto `document`, the one that takes the file's place: those that
    // fit it. None when there were none, or nothing of them fits. Once only.
    std::optional<model::AppData> takeOrphanEdits(const model::AppData& document);
    // Where the last start set a journal aside; none when it did not.
    const std::optional<QString>& keptAside() const { return m_keptAside; }
    // The bytes the last `write` put on the disk.
    qint64 lastWriteBytes() const { return m_lastWriteBytes; }

    // The cache file and the journal were deleted (the household reset): nothing is on the disk.
    void forget();

    void setHooks(const JournalHooks* hooks);
    // Waits until the room asked for is written (tests). The bytes of room after the last frame.
    qint64 waitForRoom();
    // Other limits than kJournalCompactRecords and kJournalCompactBytes (tests).
    void setLimits(int records, qint64 bytes)
    {
        m_maxRecords = records;
        m_maxBytes = bytes;
    }

    class RoomWriter;

private:
    std::expected<void, QString> writeWhole(const Cache& cache, bool validate, const QString& tooLargeText,
                                            locale::AppLanguage language, EncodedDocumentMemo& memo,
                                            bool editsFollow = true);
    // `record`: a record of `recordOf`, marked when it goes into room.
    std::expected<void, QString> append(const QByteArray& payload, bool record = false);
    // One frame written where the last one ends and synced; on a failure the disk holds what it held.
    std::expected<void, QString> writeFrame(const QByteArray& frame, bool failable);
    std::expected<void, QString> startJournal(bool withRoom = true);
    void closeJournal();
    // `m_fd` was opened on a journal of `size` bytes whose frames end at `m_bytes`.
    void followFile(qint64 size);
    void appendSeal(const CacheFileDigest& digest);
    // The cache file was just written whole with `digest`, and holds everything.
    void followNewCacheFile(const CacheFileDigest& digest);
    void setAside(const QDateTime& now);
    CacheRestore replay(CacheRestore read, const QDateTime& now, bool readOnly);

    QString m_cachePath;
    QString m_path;
    QString m_account;
    const JournalHooks* m_hooks = nullptr;
    // The cache file and the journal as the disk holds them: what the next record is written from.
    std::optional<Cache> m_onDisk;
    std::optional<CacheFileDigest> m_base;  // of the cache file, when it is one the journal can follow
    // The cache file as last read or written here: a file replaced or removed by anyone else since
    // is no base for the next record, which then goes whole.
    CacheFileStamp m_baseStamp;
    qint64 m_generation = 0;
    qint64 m_nextRevision = 1;
    // The records of this generation that last changed the document and the baseline (0: none yet).
    qint64 m_lastState = 0;
    qint64 m_lastBaseline = 0;
    int m_records = 0;
    // The journal's first frame as written, and whether it says yet that records follow it (see
    // `startJournal`).
    QByteArray m_header;
    bool m_headerTellsRecords = false;
    qint64 m_bytes = 0;
    qint64 m_lastWriteBytes = 0;
    int m_maxRecords = kJournalCompactRecords;
    qint64 m_maxBytes = kJournalCompactBytes;
    int m_fd = -1;  // open for writing, after its first frame
    std::unique_ptr<RoomWriter> m_room;  // writes room after `m_bytes` while `m_fd` is open
    bool m_readOnly = false;
    std::optional<QString> m_keptAside;
    // The bytes of this account's journal that the last start found beside no cache file.
    std::optional<QByteArray> m_orphan;
};

}  // namespace pennrook::store
