#pragma once

#include "model/AppData.h"
#include "model/SyncRecords.h"
#include "ui/locale/AppLanguage.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>
#include <functional>
#include <optional>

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

    static CacheRestore absent() { return {}; }
    static CacheRestore unreadable() { return {Kind::unreadable, {}, {}, {}, {}}; }
};

// Checks a document before it is stored or installed: the user-facing text (in `language`) of the
// first problem. Safe on any thread.
std::expected<void, QString> validateDocument(const model::AppData& document,
                                              locale::AppLanguage language = locale::AppLanguage::en);

// Reads and classifies the file at `path`. Blocking: call it on the cache writer.
CacheRestore readCache(const QString& path);
// `readCache`, and when the file is unreadable it is kept aside (see `platform::keepAside`): the next
// write would replace it, and edits not yet synchronised may still be inside a damaged file. What the
// store does at its creation. Blocking: call it on the cache writer.
CacheRestore restoreCache(const QString& path, const QDateTime& now = QDateTime::currentDateTimeUtc());

// The JSON of the last two documents written, kept so that a document written again (the baseline,
// which changes only when the server confirms one, and a pulled document stored as state and
// baseline) is not encoded again. Used on the cache writer only.
class EncodedDocumentMemo {
public:
    std::expected<QByteArray, QString> encode(const model::AppData& document);

private:
    struct Entry {
        std::optional<model::AppData> document;
        QByteArray bytes;
    };
    Entry m_entries[2];
    int m_recent = 0;  // the entry used last; a miss replaces the other one
};

// Points at which a test can stop a write, to play a process killed in the middle of it.
struct CacheWriteHooks {
    // Called once the new bytes are in the temporary file, before it is renamed into place.
    std::function<void()> beforeRename;
};

// Encodes `cache` and replaces the file at `path` atomically, owner-only. `tooLargeText` is the
// text of a refusal for size, `language` the language of the other texts (both looked up by the
// caller, which knows the language). Returns the user-facing text of the failure. Blocking: call it
// on the cache writer.
std::expected<void, QString> writeCacheFile(const QString& path, const Cache& cache, bool validate,
                                            const QString& tooLargeText,
                                            locale::AppLanguage language = locale::AppLanguage::en,
                                            const CacheWriteHooks* hooks = nullptr, EncodedDocumentMemo* memo = nullptr);

// The bytes of `cache` as they go to the file (the same as `Cache::encode` writes).
std::expected<QByteArray, QString> encodeCache(const Cache& cache, EncodedDocumentMemo* memo = nullptr);

// Deletes the file; a missing file or a failure is ignored (the household reset does not care).
void deleteCacheFile(const QString& path);

}  // namespace pennrook::store
