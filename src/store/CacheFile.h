#pragma once

#include "model/document/AppData.h"
#include "model/document/EncodedCards.h"
#include "model/document/EncodedText.h"
#include "model/document/SyncRecords.h"
#include "locale/AppLanguage.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace pennrook::store {

// The account's cache file: the document as last seen here, with what synchronisation needs to
// carry on after a restart (the last document the server confirmed, its revisions, whether local
// edits wait for the server, and the household partner).
inline constexpr qsizetype kMaxCacheBytes = 40'000'000;
inline const QString kCacheFileName = QStringLiteral("cached_state.json");
// The older form kept the baseline in a second file.
inline const QString kLegacyBaselineFileName = QStringLiteral("baseline_state.json");

struct Cache {
    model::AppData state;
    std::optional<model::AppData> baseline;
    std::optional<model::SyncRevisions> revisions;
    bool pending = false;
    std::optional<model::SyncPartnerRef> partner;

    static std::expected<Cache, platform::DecodeError> decode(const platform::JsonReader& reader);
    void encode(platform::JsonWriter& writer) const;
    bool operator==(const Cache&) const = default;
};

// Which cache file an edit journal was written after: the file's length and CRC-32.
struct CacheFileDigest {
    qint64 length = 0;
    quint32 crc = 0;
    bool operator==(const CacheFileDigest&) const = default;
};
// The CRC-32 (that of zlib) of `bytes`, going on from `crc`.
quint32 crc32Of(QByteArrayView bytes, quint32 crc = 0);

// Edits of the journal beside the cache file that a start could not read back (see CacheJournal):
// the document restored may lack some of them.
struct JournalLoss {
    std::optional<QString> keptAside;  // where the journal was set aside, when it could be moved
    bool tooLarge = false;             // larger than a journal is ever read: only its first part was
    // The cache file is not the one the journal was written after (damaged, or put there by
    // something else): the journal's edits were made by id onto it, and what it holds itself may be
    // wrong, so nothing of it is pushed before the user has been told.
    bool cacheChanged = false;
    // No cache file lay beside the journal: its edits wait for the document that takes the file's
    // place (CacheJournal::takeOrphanEdits).
    bool cacheMissing = false;
    bool operator==(const JournalLoss&) const = default;
};

// What one read of the cache file found.
struct CacheRestore {
    enum class Kind { cached, legacy, absent, unreadable };
    Kind kind = Kind::absent;
    std::optional<Cache> cache;                   // cached
    std::optional<model::AppData> legacyState;    // legacy
    std::optional<model::AppData> legacyBaseline; // legacy, when its file was usable
    // unreadable: where the file was moved before anything could replace it (none when it could not
    // be moved, or by `readCache`, which only reads)
    std::optional<QString> keptAside;
    // cached: the file read, so that an edit journal beside it can tell whether it follows it
    std::optional<CacheFileDigest> digest;
    // cached: what of the edit journal could not be brought back; absent, legacy: the journal that
    // lay beside no file it could follow
    std::optional<JournalLoss> journalLoss;
    // absent, legacy, unreadable: the journal's edits wait for the document that takes the file's place
    bool orphanEdits = false;
    // When the edit journal read beside the file began (every edit it held was made after), when the
    // file system tells
    std::optional<QDateTime> journalStarted;

    static CacheRestore absent() { return {}; }
    static CacheRestore unreadable()
    {
        CacheRestore r;
        r.kind = Kind::unreadable;
        return r;
    }
};

// Checks a document before it is stored or installed: the user-facing text (in `language`) of the
// first problem. Safe on any thread.
std::expected<void, QString> validateDocument(const model::AppData& document,
                                              locale::AppLanguage language = locale::AppLanguage::en);

// Reads and classifies the file at `path`. Blocking: call it on the cache writer.
CacheRestore readCache(const QString& path);
// Removes what writes of the file at `path` that never finished (the process was killed) left
// beside it. Blocking: call it on the cache writer, before the first write.
void sweepUnfinishedCacheWrites(const QString& path);
// `sweepUnfinishedCacheWrites`, `readCache`, and when the file is unreadable it is kept aside (see `platform::keepAside`): the next
// write would replace it, and edits not yet synchronised may still be inside a damaged file. What the
// store does at its creation. Blocking: call it on the cache writer.
CacheRestore restoreCache(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

// The JSON of the documents written lately, kept so that a document written again (the baseline,
// which changes only when the server confirms one; a committed document, written to the file and
// then sent in its push; a pulled document stored as state and baseline) is not encoded again. A
// checked document's text is in pieces: the cards it shares with the document written before stand
// in it shared, so a text after an edit costs what the edit changed. It also keeps the storage of
// texts it no longer needs, so that writing the next document touches no new memory. Used on the
// cache writer only.
class EncodedDocumentMemo {
public:
    // The document's JSON. With `validateIn`, the document is checked on the same pass, and the
    // failure's text is in that language (a document met before was checked then, or is now).
    std::expected<model::EncodedText, QString> encode(const model::AppData& document,
                                                      std::optional<locale::AppLanguage> validateIn = std::nullopt);
    // The length of the document's JSON, checked as `encode` checks it with `validateIn`. A
    // document not met before is checked over the kept cards, writing only the cards it changed:
    // its whole text is made when `encode` first asks for it (the push, after the edit is saved).
    std::expected<qsizetype, QString> length(const model::AppData& document,
                                             std::optional<locale::AppLanguage> validateIn = std::nullopt);
    // Lets go of the document that last gave way here. A document that gives way is let go of
    // later, not there and then: the records only it still holds (the edited card's transactions of
    // a few commits ago) would be freed one by one while a commit waits for its write.
    void releaseRetired()
    {
        m_retired.reset();
        m_retiredText.reset();
    }
    // Lets go of what is kept only so that the next texts touch no new memory (the document that
    // gave way) and of the documents other than `keep` (the store's state and baseline) with their
    // texts. For when the store is idle (a push answered, a pull installed): the texts of `keep` and
    // the cards stay, so what comes next is not encoded again.
    void releaseSpareStorage(const std::vector<model::AppData>& keep);

private:
    struct Entry {
        std::optional<model::AppData> document;
        std::optional<model::EncodedText> text;  // none for a document only checked so far
        qsizetype length = 0;
        bool validated = false;
        quint64 used = 0;
    };
    Entry* find(const model::AppData& document);
    // The entry used longest ago, emptied; into `buffer` (when asked) the storage of its text, when
    // that is one piece nobody else holds any more.
    Entry& takeVictim(QByteArray* buffer);
    std::expected<void, QString> checkAgain(Entry& entry, std::optional<locale::AppLanguage> validateIn);
    // The state and the baseline of the last write, and the document before (a push still waiting
    // for its turn while the next commit is written).
    Entry m_entries[3];
    // The cards of the last document written with the check, for the next one's unchanged cards.
    model::StateValidation::EncodedCards m_cards;
    quint64 m_clock = 0;
    qsizetype m_lastSize = 0;
    std::optional<model::AppData> m_retired;
    std::optional<model::EncodedText> m_retiredText;
};

// Points at which a test can stop a write, to play a process killed in the middle of it.
struct CacheWriteHooks {
    // Called once the new bytes are in the temporary file, before it is renamed into place.
    std::function<void()> beforeRename;
};

// Encodes `cache` and replaces the file at `path` atomically, owner-only. `tooLargeText` is the
// text of a refusal for size, `language` the language of the other texts (both looked up by the
// caller, which knows the language). Returns the user-facing text of the failure. `digest` receives
// the new file's digest before `hooks` are called. Blocking: call it on the cache writer.
std::expected<void, QString> writeCacheFile(const QString& path, const Cache& cache, bool validate,
                                            const QString& tooLargeText,
                                            locale::AppLanguage language = locale::AppLanguage::en,
                                            const CacheWriteHooks* hooks = nullptr, EncodedDocumentMemo* memo = nullptr,
                                            CacheFileDigest* digest = nullptr);

// The bytes of `cache` as they go to the file (the same as `Cache::encode` writes).
std::expected<QByteArray, QString> encodeCache(const Cache& cache, EncodedDocumentMemo* memo = nullptr);

// The file's text in the pieces it is written from, so that the documents' JSON (kept by the memo,
// shared with the push that follows) is never copied into one buffer: `{"state":` state, then
// `,"baseline":` baseline when there is one, then `rest` (the other members and the closing brace).
struct CacheText {
    model::EncodedText state;
    std::optional<model::EncodedText> baseline;
    QByteArray rest;

    qsizetype size() const;
    // Every piece in order, as the file holds them.
    std::vector<QByteArrayView> pieces() const;
    QByteArray joined() const;
    static qsizetype lengthOf(qsizetype state, std::optional<qsizetype> baseline, qsizetype rest);
};
std::expected<CacheText, QString> encodeCacheText(const Cache& cache, EncodedDocumentMemo& memo,
                                                  std::optional<locale::AppLanguage> validateStateIn = std::nullopt);
// The length of that text, with the same checks and failures, without making the state's text when
// the memo has not met it (see `EncodedDocumentMemo::length`).
std::expected<qsizetype, QString> cacheTextLength(const Cache& cache, EncodedDocumentMemo& memo,
                                                  std::optional<locale::AppLanguage> validateStateIn = std::nullopt);

// Deletes the file and the edit journal beside it; a missing file or a failure is ignored (the
// household reset does not care).
void deleteCacheFile(const QString& path);

}  // namespace pennrook::store
