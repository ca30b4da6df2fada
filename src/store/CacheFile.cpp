#include "store/CacheFile.h"

#include "store/CacheJournal.h"
#include "store/StoreDependencies.h"
#include "platform/JsonReader.h"
#include "platform/HeapTuning.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PhaseProbe.h"
#include "platform/WholeFile.h"
#include "model/document/ListChanges.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cstring>

#include <zlib.h>

Q_LOGGING_CATEGORY(lcCacheFile, "pennrook.store.cache")

namespace pennrook::store {

using platform::JsonObjectReader;
using platform::JsonReader;

std::expected<Cache, platform::DecodeError> Cache::decode(const platform::JsonReader& reader)
{
    JsonObjectReader o(reader);
    if (!reader.isObject()) o.fail(reader.typeError("an object"));
    Cache c;
    c.state = o.required<model::AppData>("state");
    // A synchronised cache holds one document twice: read once, the two share their storage (and
    // compare equal at once later).
    if (const JsonReader baseline = o.member("baseline");
        o.ok() && !baseline.isNull() && baseline.sameValue(o.member("state"))) {
        c.baseline = c.state;
    } else {
        c.baseline = o.optional<model::AppData>("baseline");
    }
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

quint32 crc32Of(QByteArrayView bytes, quint32 crc)
{
    const auto* at = reinterpret_cast<const Bytef*>(bytes.data());
    qsizetype left = bytes.size();
    uLong value = crc;
    // zlib takes lengths of 32 bits.
    while (left > 0) {
        const uInt piece = uInt(std::min<qsizetype>(left, 1 << 30));
        value = ::crc32(value, at, piece);
        at += piece;
        left -= piece;
    }
    return quint32(value);
}

namespace {

// Anything past the limit is refused without reading it all; the rest is read in one go.
std::optional<platform::WholeFile> readWhole(const QString& path)
{
    return platform::WholeFile::read(path, kMaxCacheBytes + 1);
}

// A synchronised cache as this program writes it holds its document twice, byte for byte:
// `{"state":D,"baseline":D,"revisions":…,"pending":…}`. Then D is parsed and decoded once, and the
// file's other members on their own: half the parsing and half the memory of reading it whole. Any
// other file (one that differs, or is not in this exact form, or does not read) answers none and is
// read as a whole, so that what it holds and every message about it stay as they were.
std::optional<Cache> readSynchronised(const QByteArray& data)
{
    static constexpr QByteArrayView head = "{\"state\":";
    static constexpr QByteArrayView baselineKey = ",\"baseline\":";
    if (!data.startsWith(head)) return std::nullopt;
    const qsizetype stateStart = head.size();
    // This key outside any string ends the state, unless one of its own objects has a member of that
    // name: then the halves do not match there, and the next one is tried.
    qsizetype at = data.indexOf(baselineKey, stateStart);
    for (int tries = 0; at >= 0 && tries < 4; ++tries, at = data.indexOf(baselineKey, at + 1)) {
        const qsizetype length = at - stateStart;
        const qsizetype baselineStart = at + baselineKey.size();
        const qsizetype restStart = baselineStart + length;
        if (restStart >= data.size() || data.at(restStart) != ',') continue;
        if (std::memcmp(data.constData() + stateStart, data.constData() + baselineStart, size_t(length)) != 0) continue;

        // The document one level down in the file: refused as deep as it would be there. Its text is
        // not copied; the parsed document, which points into it, ends before `data` does.
        const auto state = platform::JsonDocument::parse(QByteArray::fromRawData(data.constData() + stateStart, length),
                                                         platform::JsonDocument::maxDepth - 1,
                                                         model::AppData::earlyLists());
        if (!state) continue;
        const auto rest = platform::JsonDocument::parse(QByteArray("{") + data.mid(restStart + 1));
        if (!rest || !rest->root().isObject()) return std::nullopt;
        // A later "state" or "baseline" would be the one that counts in the whole file.
        if (rest->root().contains("state") || rest->root().contains("baseline")) return std::nullopt;

        auto document = state->decode<model::AppData>();
        if (!document) return std::nullopt;
        JsonObjectReader o(rest->root());
        Cache c;
        c.state = std::move(*document);
        c.baseline = c.state;
        c.revisions = o.optional<model::SyncRevisions>("revisions");
        c.pending = o.required<bool>("pending");
        c.partner = o.optional<model::SyncPartnerRef>("partner");
        if (!o.ok()) return std::nullopt;
        return c;
    }
    return std::nullopt;
}

}  // namespace

CacheRestore readCache(const QString& path)
{
    if (!QFileInfo::exists(path)) return CacheRestore::absent();
    std::optional<platform::WholeFile> file;
    {
        platform::PhaseProbe::Scope phase("restore.read");
        file = readWhole(path);
    }
    if (!file || file->size() > kMaxCacheBytes) return CacheRestore::unreadable();
    // The file's bytes without a copy: nothing read from them keeps them past this function.
    const QByteArray data = file->bytes();
    // The parsed text and the document read from it are tens of megabytes of fresh memory.
    platform::preferLargePagesForThisThreadsHeap();

    auto cache = [&]() -> std::expected<Cache, platform::DecodeError> {
        {
            platform::PhaseProbe::Scope phase("restore.decodeSynchronised");
            if (auto synchronised = readSynchronised(data)) return std::move(*synchronised);
        }
        std::optional<platform::PhaseProbe::Scope> phase(std::in_place, "restore.parse");
        auto parsed = platform::JsonDocument::parse(data);
        if (!parsed) return std::unexpected(std::move(parsed.error()));
        phase.emplace("restore.decode");
        return parsed->decode<Cache>();
    }();
    if (cache) {
        bool valid = false;
        {
            platform::PhaseProbe::Scope phase("restore.validate");
            valid = validateDocument(cache->state).has_value();
        }
        if (valid) {
            CacheRestore r;
            r.kind = CacheRestore::Kind::cached;
            r.cache = std::move(*cache);
            platform::PhaseProbe::Scope phase("restore.digest");
            r.digest = CacheFileDigest{data.size(), crc32Of(data)};
            return r;
        }
    } else {
        qCInfo(lcCacheFile) << "cache file is not in the current form:" << cache.error().message();
    }

    // The older form: a document the backup reader accepts, with its baseline in a second file.
    // The backup reader may keep what it is given: bytes of their own, not a view.
    auto document = deps::readArchivedDocument(file->owned());
    if (!document) return CacheRestore::unreadable();
    if (!validateDocument(*document)) return CacheRestore::unreadable();
    CacheRestore r;
    r.kind = CacheRestore::Kind::legacy;
    r.legacyState = std::move(*document);
    const QString baselinePath = QFileInfo(path).dir().filePath(kLegacyBaselineFileName);
    if (const auto baselineFile = readWhole(baselinePath)) {
        if (auto baseline = platform::decodeJson<model::AppData>(baselineFile->bytes())) r.legacyBaseline = std::move(*baseline);
    }
    return r;
}

void sweepUnfinishedCacheWrites(const QString& path)
{
    for (const QString& name : platform::sweepUnfinishedSaves(path))
        qCInfo(lcCacheFile) << "removed what an unfinished write left:" << name;
}

CacheRestore restoreCache(const QString& path, const QDateTime& now)
{
    sweepUnfinishedCacheWrites(path);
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

namespace {

// A text that outgrew the storage it was sized for (the first of its kind, with nothing to size it
// from) ends in storage that grew by doubling, up to half of it unused: the memo keeps it for
// good, so it is given its own size.
void dropSlack(QByteArray& text)
{
    if (text.capacity() - text.size() > qMax<qsizetype>(text.size() / 4, 65536)) text.squeeze();
}

}  // namespace

EncodedDocumentMemo::Entry* EncodedDocumentMemo::find(const model::AppData& document)
{
    // Equal documents usually share their storage, which makes these tests cheap; an edited card
    // is told apart by the walk the commit made of it.
    for (Entry& entry : m_entries)
        if (entry.document && model::sameDocument(*entry.document, document)) return &entry;
    return nullptr;
}

EncodedDocumentMemo::Entry& EncodedDocumentMemo::takeVictim(QByteArray* buffer)
{
    Entry* victim = &m_entries[0];
    for (Entry& entry : m_entries)
        if (entry.used < victim->used) victim = &entry;
    m_retired = std::exchange(victim->document, std::nullopt);
    victim->used = 0;
    // Its text goes with the document (the pieces only it still holds are freed later too), unless
    // it is one piece of storage that nobody else holds, which the next text is written into.
    m_retiredText = std::exchange(victim->text, std::nullopt);
    if (buffer && m_retiredText && m_retiredText->pieces().size() == 1) {
        *buffer = m_retiredText->pieces().front();
        m_retiredText.reset();
        if (!buffer->isDetached()) *buffer = QByteArray();
    }
    return *victim;
}

std::expected<void, QString> EncodedDocumentMemo::checkAgain(Entry& entry, std::optional<locale::AppLanguage> validateIn)
{
    if (!validateIn || entry.validated) return {};
    if (auto valid = deps::validate(*entry.document, *validateIn); !valid) return std::unexpected(valid.error());
    entry.validated = true;
    return {};
}

std::expected<model::EncodedText, QString> EncodedDocumentMemo::encode(const model::AppData& document,
                                                                       std::optional<locale::AppLanguage> validateIn)
{
    // Off a commit's path (a push body, a whole file): the time to let go of what gave way before.
    releaseRetired();
    // Sized from the last document written: one edit changes its length by little.
    const qsizetype reserve = m_lastSize + m_lastSize / 16 + 65536;
    if (Entry* entry = find(document)) {
        if (auto checked = checkAgain(*entry, validateIn); !checked) return std::unexpected(checked.error());
        entry->used = ++m_clock;
        if (entry->text) return *entry->text;
        // Checked before, without its text: written now over the cards that check kept, which
        // shares every one of them.
        platform::PhaseProbe::Scope phase("writer.encodeChecked");
        auto text = deps::encodeValidated(document, locale::AppLanguage::en, m_cards);
        if (!text) return text;
        entry->text = *text;
        entry->length = text->size();
        m_lastSize = text->size();
        return text;
    }
    // The entry used longest ago gives way, and its text's storage is written again when nobody
    // else holds it any more.
    QByteArray buffer;
    Entry& victim = takeVictim(&buffer);

    platform::PhaseProbe::Scope phase(validateIn ? "writer.encodeValidated" : "writer.encode");
    std::expected<model::EncodedText, QString> text;
    if (validateIn) {
        text = deps::encodeValidated(document, *validateIn, m_cards);
    } else {
        platform::JsonWriter w(reserve, nullptr, std::move(buffer));
        document.encode(w);
        auto written = w.finish();
        if (!written) return std::unexpected(written.error().message());
        dropSlack(*written);
        text = model::EncodedText(std::move(*written));
    }
    if (!text) return text;
    m_lastSize = text->size();
    victim = Entry{document, *text, text->size(), validateIn.has_value(), ++m_clock};
    return text;
}

std::expected<qsizetype, QString> EncodedDocumentMemo::length(const model::AppData& document,
                                                              std::optional<locale::AppLanguage> validateIn)
{
    if (Entry* entry = find(document)) {
        if (auto checked = checkAgain(*entry, validateIn); !checked) return std::unexpected(checked.error());
        entry->used = ++m_clock;
        return entry->length;
    }
    if (!validateIn) {
        auto bytes = encode(document);
        if (!bytes) return std::unexpected(bytes.error());
        return bytes->size();
    }
    platform::PhaseProbe::Scope phase("writer.check");
    auto length = deps::checkValidated(document, *validateIn, m_cards);
    if (!length) return length;
    // The entry used longest ago gives way.
    Entry& victim = takeVictim(nullptr);
    victim = Entry{document, std::nullopt, *length, true, ++m_clock};
    return length;
}

void EncodedDocumentMemo::releaseSpareStorage(const std::vector<model::AppData>& keep)
{
    releaseRetired();
    for (Entry& entry : m_entries)
        if (entry.document && std::ranges::find(keep, *entry.document) == keep.end()) entry = Entry{};
}

qsizetype CacheText::lengthOf(qsizetype state, std::optional<qsizetype> baseline, qsizetype rest)
{
    static constexpr qsizetype stateKey = sizeof("{\"state\":") - 1;
    static constexpr qsizetype baselineKey = sizeof(",\"baseline\":") - 1;
    return stateKey + state + (baseline ? baselineKey + *baseline : 0) + rest;
}

qsizetype CacheText::size() const
{
    return lengthOf(state.size(), baseline ? std::optional(baseline->size()) : std::nullopt, rest.size());
}

std::vector<QByteArrayView> CacheText::pieces() const
{
    std::vector<QByteArrayView> out;
    out.reserve(state.pieces().size() + (baseline ? baseline->pieces().size() : 0) + 3);
    out.emplace_back("{\"state\":");
    for (const QByteArray& piece : state.pieces()) out.emplace_back(piece);
    if (baseline) {
        out.emplace_back(",\"baseline\":");
        for (const QByteArray& piece : baseline->pieces()) out.emplace_back(piece);
    }
    out.emplace_back(rest);
    return out;
}

QByteArray CacheText::joined() const
{
    QByteArray out;
    out.reserve(size());
    for (QByteArrayView piece : pieces()) out.append(piece);
    return out;
}

namespace {

// The members after the documents, as `Cache::encode` writes them: "pending" is always there, so
// the object is never empty and its opening brace becomes the comma after the documents.
std::expected<QByteArray, QString> restOf(const Cache& cache)
{
    platform::JsonWriter w(256);
    w.beginObject();
    w.optionalField("revisions", cache.revisions);
    w.field("pending", cache.pending);
    w.optionalField("partner", cache.partner);
    w.endObject();
    auto rest = w.finish();
    if (!rest) return std::unexpected(rest.error().message());
    rest->front() = ',';
    return std::move(*rest);
}

}  // namespace

std::expected<CacheText, QString> encodeCacheText(const Cache& cache, EncodedDocumentMemo& memo,
                                                  std::optional<locale::AppLanguage> validateStateIn)
{
    CacheText text;
    auto state = memo.encode(cache.state, validateStateIn);
    if (!state) return std::unexpected(state.error());
    text.state = std::move(*state);
    if (cache.baseline) {
        auto baseline = memo.encode(*cache.baseline);
        if (!baseline) return std::unexpected(baseline.error());
        text.baseline = std::move(*baseline);
    }
    auto rest = restOf(cache);
    if (!rest) return std::unexpected(rest.error());
    text.rest = std::move(*rest);
    return text;
}

std::expected<qsizetype, QString> cacheTextLength(const Cache& cache, EncodedDocumentMemo& memo,
                                                  std::optional<locale::AppLanguage> validateStateIn)
{
    auto state = memo.length(cache.state, validateStateIn);
    if (!state) return std::unexpected(state.error());
    std::optional<qsizetype> baseline;
    if (cache.baseline) {
        auto length = memo.length(*cache.baseline);
        if (!length) return std::unexpected(length.error());
        baseline = *length;
    }
    auto rest = restOf(cache);
    if (!rest) return std::unexpected(rest.error());
    return CacheText::lengthOf(*state, baseline, rest->size());
}

std::expected<QByteArray, QString> encodeCache(const Cache& cache, EncodedDocumentMemo* memo)
{
    EncodedDocumentMemo local;
    auto text = encodeCacheText(cache, memo ? *memo : local);
    if (!text) return std::unexpected(text.error());
    return text->joined();
}

std::expected<void, QString> writeCacheFile(const QString& path, const Cache& cache, bool validate,
                                            const QString& tooLargeText, locale::AppLanguage language,
                                            const CacheWriteHooks* hooks, EncodedDocumentMemo* memo,
                                            CacheFileDigest* digest)
{
    EncodedDocumentMemo local;
    auto text = encodeCacheText(cache, memo ? *memo : local, validate ? std::optional(language) : std::nullopt);
    if (!text) return std::unexpected(text.error());
    if (text->size() > kMaxCacheBytes) return std::unexpected(tooLargeText);

    const std::vector<QByteArrayView> pieces = text->pieces();
    if (digest) {
        platform::PhaseProbe::Scope phase("writer.digest");
        quint32 crc = 0;
        for (QByteArrayView piece : pieces) crc = crc32Of(piece, crc);
        *digest = CacheFileDigest{text->size(), crc};
    }

    // The temporary file is owner-only before the first byte of the document reaches it, and the
    // commit replaces a link at the cache's name rather than writing where it points.
    platform::OwnerOnlySaveFile file(path);
    if (auto opened = file.open(); !opened) return opened;
    std::optional<platform::PhaseProbe::Scope> phase(std::in_place, "writer.write");
    // The pieces go out as they are, gathered by the system: joining them first would copy both
    // documents once more.
    if (auto written = file.write(pieces); !written) return written;
    if (hooks && hooks->beforeRename) hooks->beforeRename();
    phase.emplace("writer.fsyncRename");
    // Commit writes the file through to the disk before it takes the old one's place.
    return file.commit();
}

void deleteCacheFile(const QString& path)
{
    // The journal first: beside no file, a journal's edits would be made onto the next document.
    QFile::remove(journalPathFor(path));
    QFile::remove(path);
}

}  // namespace pennrook::store
