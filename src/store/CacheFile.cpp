#include "store/CacheFile.h"

#include "store/StoreDependencies.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>

Q_LOGGING_CATEGORY(lcCacheFile, "pennrook.store.cache")

namespace pennrook::store {

using platform::JsonObjectReader;

std::expected<Cache, platform::DecodeError> Cache::decode(const platform::JsonReader& reader)
{
    JsonObjectReader o(reader);
    if (!reader.isObject()) o.fail(reader.typeError("an object"));
    Cache c;
    c.state = o.required<model::AppData>("state");
    c.baseline = o.optional<model::AppData>("baseline");
    c.revisions = o.optional<model::SyncRevisions>("revisions");
    c.pending = o.required<bool>("pending");
    c.partner = o.optional<model::SyncPartnerRef>("partner");
    return o.finish(std::move(c));
}

void Cache::encode(platform::JsonWriter& w) const
{
    w.beginObject();
    w.field("state", state);
    w.optionalField("baseline", baseline);
    w.optionalField("revisions", revisions);
    w.field("pending", pending);
    w.optionalField("partner", partner);
    w.endObject();
}

std::expected<void, QString> validateDocument(const model::AppData& document, locale::AppLanguage language)
{
    return deps::validate(document, language);
}

namespace {

std::optional<QByteArray> readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Anything past the limit is refused without reading it all.
    QByteArray data = file.read(kMaxCacheBytes + 1);
    if (file.error() != QFile::NoError) return std::nullopt;
    return data;
}

}  // namespace

CacheRestore readCache(const QString& path)
{
    if (!QFileInfo::exists(path)) return CacheRestore::absent();
    const auto data = readWhole(path);
    if (!data || data->size() > kMaxCacheBytes) return CacheRestore::unreadable();

    if (auto cache = platform::decodeJson<Cache>(*data)) {
        if (validateDocument(cache->state)) {
            CacheRestore r;
            r.kind = CacheRestore::Kind::cached;
            r.cache = std::move(*cache);
            return r;
        }
    } else {
        qCInfo(lcCacheFile) << "cache file is not in the current form:" << cache.error().message();
    }

    // The older form: a document the backup reader accepts, with its baseline in a second file.
    auto document = deps::readArchivedDocument(*data);
    if (!document) return CacheRestore::unreadable();
    if (!validateDocument(*document)) return CacheRestore::unreadable();
    CacheRestore r;
    r.kind = CacheRestore::Kind::legacy;
    r.legacyState = std::move(*document);
    const QString baselinePath = QFileInfo(path).dir().filePath(kLegacyBaselineFileName);
    if (const auto baselineData = readWhole(baselinePath)) {
        if (auto baseline = platform::decodeJson<model::AppData>(*baselineData)) r.legacyBaseline = std::move(*baseline);
    }
    return r;
}

CacheRestore restoreCache(const QString& path, const QDateTime& now)
{
    CacheRestore restore = readCache(path);
    if (restore.kind != CacheRestore::Kind::unreadable) return restore;
    if (auto kept = platform::keepAside(path, now)) {
        qCWarning(lcCacheFile) << "the unreadable cache file was kept as" << *kept;
        restore.keptAside = std::move(*kept);
    } else {
        qCWarning(lcCacheFile) << "the unreadable cache file could not be kept:" << kept.error();
    }
    return restore;
}

std::expected<QByteArray, QString> EncodedDocumentMemo::encode(const model::AppData& document)
{
    // Equal documents usually share their storage, which makes these tests cheap.
    for (int i : {m_recent, 1 - m_recent}) {
        if (m_entries[i].document && *m_entries[i].document == document) {
            m_recent = i;
            return m_entries[i].bytes;
        }
    }
    auto bytes = platform::encodeJson(document, qsizetype(1) << 20);
    if (!bytes) return std::unexpected(bytes.error().message());
    m_recent = 1 - m_recent;
    m_entries[m_recent] = Entry{document, *bytes};
    return std::move(*bytes);
}

std::expected<QByteArray, QString> encodeCache(const Cache& cache, EncodedDocumentMemo* memo)
{
    if (!memo) {
        auto bytes = platform::encodeJson(cache, qsizetype(1) << 20);
        if (!bytes) return std::unexpected(bytes.error().message());
        return std::move(*bytes);
    }
    // The documents go in as their memoised JSON; the rest as `Cache::encode` writes it.
    auto state = memo->encode(cache.state);
    if (!state) return std::unexpected(state.error());
    std::optional<QByteArray> baseline;
    if (cache.baseline) {
        auto encoded = memo->encode(*cache.baseline);
        if (!encoded) return std::unexpected(encoded.error());
        baseline = std::move(*encoded);
    }
    platform::JsonWriter w(state->size() + (baseline ? baseline->size() : 0) + 4096);
    w.beginObject();
    w.key("state");
    w.raw(*state);
    if (baseline) {
        w.key("baseline");
        w.raw(*baseline);
    }
    w.optionalField("revisions", cache.revisions);
    w.field("pending", cache.pending);
    w.optionalField("partner", cache.partner);
    w.endObject();
    auto bytes = w.finish();
    if (!bytes) return std::unexpected(bytes.error().message());
    return std::move(*bytes);
}

std::expected<void, QString> writeCacheFile(const QString& path, const Cache& cache, bool validate,
                                            const QString& tooLargeText, locale::AppLanguage language,
                                            const CacheWriteHooks* hooks, EncodedDocumentMemo* memo)
{
    if (validate)
        if (auto valid = validateDocument(cache.state, language); !valid) return valid;
    auto bytes = encodeCache(cache, memo);
    if (!bytes) return std::unexpected(bytes.error());
    if (bytes->size() > kMaxCacheBytes) return std::unexpected(tooLargeText);

    if (auto dir = platform::ensureOwnerOnlyDir(QFileInfo(path).path()); !dir) return std::unexpected(dir.error());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return std::unexpected(file.errorString());
    // The temporary file is owner-only before the first byte of the document reaches it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(*bytes) != bytes->size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return std::unexpected(error);
    }
    if (hooks && hooks->beforeRename) hooks->beforeRename();
    if (!file.commit()) return std::unexpected(file.errorString());
    return {};
}

void deleteCacheFile(const QString& path)
{
    QFile::remove(path);
}

}  // namespace pennrook::store
