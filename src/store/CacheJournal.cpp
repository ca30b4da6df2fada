#include "store/CacheJournal.h"

#include "model/document/DocumentDelta.h"
#include "model/document/ListChanges.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/OwnerOnlyFiles.h"
#include "platform/PhaseProbe.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcJournal, "pennrook.store.journal")

namespace pennrook::store {

namespace {

constexpr qint64 kJournalFormat = 1;
// A frame's first line: the payload's length and its CRC-32, in a few bytes.
constexpr qsizetype kMaxFrameHead = 32;

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray frameOf(const QByteArray& payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + kMaxFrameHead);
    frame += QByteArray::number(payload.size());
    frame += ' ';
    frame += QByteArray::number(crc32Of(payload), 16).rightJustified(8, '0');
    frame += '\n';
    frame += payload;
    frame += '\n';
    return frame;
}

struct Frame {
    QByteArray payload;  // a view into the journal's bytes
    qsizetype end = 0;
};

// The frame at `at`, when it is whole and its CRC holds.
std::optional<Frame> frameAt(const QByteArray& data, qsizetype at)
{
    const qsizetype newline = data.indexOf('\n', at);
    if (newline < 0 || newline - at > kMaxFrameHead) return std::nullopt;
    const QByteArrayView head(data.constData() + at, newline - at);
    const qsizetype space = head.indexOf(' ');
    if (space <= 0) return std::nullopt;
    bool lengthOk = false;
    bool crcOk = false;
    const qint64 length = head.first(space).toLongLong(&lengthOk);
    const quint32 crc = head.sliced(space + 1).toUInt(&crcOk, 16);
    if (!lengthOk || !crcOk || length < 0 || head.sliced(space + 1).size() != 8) return std::nullopt;
    const qsizetype start = newline + 1;
    if (length > data.size() - start - 1) return std::nullopt;
    if (data.at(start + length) != '\n') return std::nullopt;
    Frame frame{QByteArray::fromRawData(data.constData() + start, length), start + length + 1};
    if (crc32Of(frame.payload) != crc) return std::nullopt;
    return frame;
}

// What a record says of the baseline.
void writeBaseline(platform::JsonWriter& w, const Cache& before, const Cache& now)
{
    if (!now.baseline) {
        if (before.baseline) w.key("baseline"), w.beginObject(), w.field("none", true), w.endObject();
        return;
    }
    if (before.baseline && *before.baseline == *now.baseline) return;
    w.key("baseline");
    w.beginObject();
    if (*now.baseline == now.state) {
        w.field("from", QStringLiteral("state"));
    } else if (before.baseline) {
        w.field("from", QStringLiteral("baseline"));
        w.key("change");
        model::DocumentDelta::write(w, *before.baseline, *now.baseline);
    } else {
        w.field("from", QStringLiteral("state"));
        w.key("change");
        model::DocumentDelta::write(w, now.state, *now.baseline);
    }
    w.endObject();
}

std::expected<QByteArray, QString> recordOf(const Cache& before, const Cache& now, qint64 generation, qint64 revision)
{
    platform::JsonWriter w(1024);
    w.beginObject();
    w.field("generation", generation);
    w.field("revision", revision);
    if (!model::sameDocument(before.state, now.state)) {
        w.key("state");
        model::DocumentDelta::write(w, before.state, now.state);
    }
    writeBaseline(w, before, now);
    w.optionalField("revisions", now.revisions);
    w.field("pending", now.pending);
    w.optionalField("partner", now.partner);
    w.endObject();
    auto bytes = w.finish();
    if (!bytes) return std::unexpected(bytes.error().message());
    return std::move(*bytes);
}

// One record replayed onto `cache`, or nothing of it when any part does not fit.
bool replayRecord(Cache& cache, const platform::JsonReader& record, qint64 generation, qint64 revision)
{
    if (!record.isObject()) return false;
    if (record.member("generation").exactInteger() != generation) return false;
    if (record.member("revision").exactInteger() != revision) return false;
    std::optional<model::DocumentDelta::Prepared> state;
    if (const auto delta = record.member("state"); !delta.isMissing()) {
        auto prepared = model::DocumentDelta::prepare(cache.state, delta);
        if (!prepared) return false;
        state = std::move(*prepared);
    }
    enum class From { unchanged, none, state, baseline } from = From::unchanged;
    std::optional<platform::JsonReader> change;
    if (const auto baseline = record.member("baseline"); !baseline.isMissing()) {
        if (!baseline.isObject()) return false;
        const auto source = baseline.member("from");
        if (baseline.member("none").isBool()) from = From::none;
        else if (source.isString() && source.stringView() == "state") from = From::state;
        else if (source.isString() && source.stringView() == "baseline" && cache.baseline) from = From::baseline;
        else return false;
        if (const auto c = baseline.member("change"); !c.isMissing()) change = c;
        if (from == From::none && change) return false;
    }
    const auto pending = record.member("pending").toBool();
    if (!pending) return false;
    std::optional<model::SyncRevisions> revisions;
    if (const auto r = record.member("revisions"); !r.isMissing()) {
        auto decoded = r.decode<model::SyncRevisions>();
        if (!decoded) return false;
        revisions = std::move(*decoded);
    }
    std::optional<model::SyncPartnerRef> partner;
    if (const auto p = record.member("partner"); !p.isMissing()) {
        auto decoded = p.decode<model::SyncPartnerRef>();
        if (!decoded) return false;
        partner = std::move(*decoded);
    }
    // A change of the baseline from the old one is checked before anything is made; one from the
    // new document can only be read once that is made, and is then checked on a copy.
    std::optional<model::DocumentDelta::Prepared> baselineChange;
    if (from == From::baseline && change) {
        auto prepared = model::DocumentDelta::prepare(*cache.baseline, *change);
        if (!prepared) return false;
        baselineChange = std::move(*prepared);
    }
    std::optional<model::AppData> fromState;
    if (from == From::state && change) {
        model::AppData next = cache.state;
        if (state) {
            // The document as the record leaves it, without touching `cache` yet.
            auto again = model::DocumentDelta::apply(cache.state, record.member("state"));
            if (!again) return false;
            next = std::move(*again);
        }
        if (change && !model::DocumentDelta::applyInPlace(next, *change)) return false;
        fromState = std::move(next);
    }

    if (state) std::move(*state).apply();
    switch (from) {
    case From::unchanged:
        break;
    case From::none:
        cache.baseline.reset();
        break;
    case From::state:
        // Shares the document's storage when the baseline is the document itself.
        cache.baseline = change ? std::move(fromState) : std::optional(cache.state);
        break;
    case From::baseline:
        if (baselineChange) std::move(*baselineChange).apply();
        break;
    }
    cache.revisions = std::move(revisions);
    cache.pending = *pending;
    cache.partner = std::move(partner);
    return true;
}

// `size` bytes written at `at`; on a failure, how far they reached is in `reached`.
std::expected<void, QString> writeAt(int fd, const char* data, qsizetype size, qint64 at, qint64* reached = nullptr)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), off_t(at));
        if (written < 0) {
            if (errno == EINTR) continue;
            if (reached) *reached = at;
            return std::unexpected(systemText(errno));
        }
        data += written;
        size -= written;
        at += written;
    }
    if (reached) *reached = at;
    return {};
}

// Where the frames of `data` end when a zero byte stands at `at`: the rest must be zeros too.
bool onlyZerosFrom(const QByteArray& data, qsizetype at)
{
    return std::all_of(data.constData() + at, data.constData() + data.size(), [](char c) { return c == 0; });
}

// Whether a frame from `at` on seals the journal with the digest of `base`.
bool sealedBy(const QByteArray& data, qsizetype at, const CacheFileDigest& base)
{
    while (at < data.size() && data.at(at) != 0) {
        const auto frame = frameAt(data, at);
        if (!frame) return false;
        if (frame->payload.contains("\"sealedBy\"")) {
            if (auto parsed = platform::JsonDocument::parse(frame->payload)) {
                const auto seal = parsed->root().member("sealedBy");
                if (seal.member("length").exactInteger() == base.length && seal.member("crc").exactInteger() == qint64(base.crc))
                    return true;
            }
        }
        at = frame->end;
    }
    return false;
}

}  // namespace

// Writes zeros after the journal's last written byte on a thread of its own, ahead of the records
// that will overwrite them. The bytes it writes are never below `written`, and it moves `written`
// past them under the lock while it writes them; a frame that reaches past `written` is written
// under the lock too, so the two never meet.
class CacheJournal::RoomWriter {
public:
    ~RoomWriter()
    {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    // Writes room for `fd`, which holds `size` bytes.
    void follow(int fd, qint64 size)
    {
        std::lock_guard lock(mutex);
        m_fd = fd;
        written = size;
        m_target = size;
        if (!thread.joinable()) thread = std::thread([this] { run(); });
    }
    // Stops writing room for the file, once the room in hand is written.
    void stop()
    {
        std::unique_lock lock(mutex);
        m_target = written;
        settled.wait(lock, [&] { return !m_busy; });
        m_fd = -1;
    }
    // More room when less than a quarter of it is left after `end`.
    void askAfter(qint64 end)
    {
        {
            std::lock_guard lock(mutex);
            if (m_fd < 0 || m_target - end >= kJournalRoomBytes / 4) return;
            m_target = std::max(written.load(), end) + kJournalRoomBytes;
        }
        wake.notify_all();
    }
    qint64 waitUntilWritten()
    {
        std::unique_lock lock(mutex);
        settled.wait(lock, [&] { return !m_busy && written >= m_target; });
        return written;
    }
    void setFailure(std::function<int()> failure)
    {
        std::lock_guard lock(mutex);
        m_failure = std::move(failure);
    }

    std::mutex mutex;
    // The file's bytes written so far: the frames, then the zeros.
    std::atomic<qint64> written = 0;

private:
    void run()
    {
        static const QByteArray zeros(kJournalRoomBytes, '\0');
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return quit || (m_fd >= 0 && written < m_target); });
            if (quit) return;
            m_busy = true;
            const int fd = m_fd;
            const qint64 from = written;
            const qint64 size = std::min(m_target - from, kJournalRoomBytes);
            qint64 reached = from;
            const int error = m_failure ? m_failure() : 0;
            const auto done = error ? std::expected<void, QString>(std::unexpected(systemText(error)))
                                    : writeAt(fd, zeros.constData(), size, from, &reached);
            const bool ok = done.has_value();
            written = reached;
            if (!ok) {
                // A full disk: the records after it append, and the next record asks again.
                qCWarning(lcJournal) << "room in the edit journal could not be written:" << done.error();
                m_target = written;
            }
            lock.unlock();
            if (ok && ::fdatasync(fd) != 0) qCWarning(lcJournal) << "room in the edit journal could not be synced";
            lock.lock();
            m_busy = false;
            settled.notify_all();
        }
    }

    std::condition_variable wake;
    std::condition_variable settled;
    std::thread thread;
    std::function<int()> m_failure;
    int m_fd = -1;
    qint64 m_target = 0;  // how far room is to be written
    bool m_busy = false;
    bool quit = false;
};

QString journalPathFor(const QString& cachePath)
{
    return QFileInfo(cachePath).dir().filePath(kJournalFileName);
}

CacheJournal::CacheJournal(QString cachePath, QString account)
    : m_cachePath(std::move(cachePath)), m_path(journalPathFor(m_cachePath)), m_account(std::move(account))
{
}

CacheJournal::~CacheJournal() { closeJournal(); }

void CacheJournal::closeJournal()
{
    if (m_fd < 0) return;
    if (m_room) m_room->stop();
    ::close(std::exchange(m_fd, -1));
}

void CacheJournal::setHooks(const JournalHooks* hooks)
{
    m_hooks = hooks;
    if (m_room) m_room->setFailure(hooks ? hooks->failRoom : nullptr);
}

qint64 CacheJournal::waitForRoom()
{
    if (m_fd < 0 || !m_room) return 0;
    return m_room->waitUntilWritten() - m_bytes;
}

void CacheJournal::followFile(qint64 size)
{
    if (!m_room) {
        m_room = std::make_unique<RoomWriter>();
        m_room->setFailure(m_hooks ? m_hooks->failRoom : nullptr);
    }
    m_room->follow(m_fd, size);
    m_room->askAfter(m_bytes);
}

bool CacheJournal::wantsCompaction() const
{
    return m_records > m_maxRecords || m_bytes > m_maxBytes;
}

void CacheJournal::forget()
{
    closeJournal();
    m_onDisk.reset();
    m_base.reset();
    m_records = 0;
    m_bytes = 0;
    m_nextRevision = 1;
}

void CacheJournal::setAside(const QDateTime& now)
{
    closeJournal();
    if (m_readOnly) return;
    if (auto kept = platform::keepAside(m_path, now)) {
        qCWarning(lcJournal) << "the edit journal was set aside as" << *kept;
        m_keptAside = std::move(*kept);
    } else {
        qCWarning(lcJournal) << "the edit journal could not be set aside:" << kept.error();
    }
}

CacheRestore CacheJournal::restore(const QDateTime& now)
{
    sweepUnfinishedCacheWrites(m_path);
    return replayOnto(restoreCache(m_cachePath, now), now);
}

CacheRestore CacheJournal::replayOnto(CacheRestore read, const QDateTime& now) { return replay(std::move(read), now, false); }

CacheRestore CacheJournal::peek(const QString& cachePath, const QString& account)
{
    CacheJournal journal(cachePath, account);
    return journal.replay(readCache(cachePath), QDateTime::currentDateTimeUtc(), true);
}

CacheRestore CacheJournal::replay(CacheRestore read, const QDateTime& now, bool readOnly)
{
    platform::PhaseProbe::Scope phase("restore.journal");
    closeJournal();
    m_onDisk.reset();
    m_base.reset();
    m_keptAside.reset();
    m_generation = 0;
    m_records = 0;
    m_bytes = 0;
    m_nextRevision = 1;
    m_readOnly = readOnly;
    if (read.kind == CacheRestore::Kind::cached && read.cache && read.digest) {
        m_onDisk = *read.cache;
        m_base = read.digest;
        m_baseStamp = CacheFileStamp::of(m_cachePath);
    }

    struct stat entry{};
    const QByteArray native = QFile::encodeName(m_path);
    if (::lstat(native.constData(), &entry) != 0) return read;
    // Only a file of this user's own is read; a link in its place is never followed.
    if (!S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid()) {
        setAside(now);
        return read;
    }
    auto bytes = platform::readOwnRegularFile(m_path, kMaxJournalBytes);
    if (!bytes) {
        setAside(now);
        return read;
    }
    const QByteArray& data = *bytes;
    const auto head = frameAt(data, 0);
    std::optional<platform::JsonDocument> header;
    if (head) {
        if (auto parsed = platform::JsonDocument::parse(head->payload)) header = std::move(*parsed);
    }
    const auto follows = [&] {
        if (!header || !m_base) return false;
        const auto root = header->root();
        const auto account = root.member("account").toString();
        return root.member("journal").exactInteger() == kJournalFormat && account && *account == m_account
               && root.member("generation").exactInteger().has_value()
               && root.member("baseLength").exactInteger() == m_base->length
               && root.member("baseCrc").exactInteger() == qint64(m_base->crc);
    };
    if (!follows()) {
        // A compaction that ended before it removed the journal: the cache file holds all of it.
        if (head && m_base && sealedBy(data, head->end, *m_base)) {
            qCInfo(lcJournal) << "the edit journal was written into the cache file already";
            if (!readOnly) ::unlink(native.constData());
            return read;
        }
        // Another account's, one written after another cache file, or none this version reads.
        qCWarning(lcJournal) << "the edit journal does not follow this cache file";
        setAside(now);
        return read;
    }
    m_generation = *header->root().member("generation").exactInteger();

    Cache& cache = *read.cache;
    qsizetype at = head->end;
    int replayed = 0;
    // Where the frames end: the file's end, or the first zero byte where a frame would begin.
    qsizetype framesEnd = data.size();
    while (at < data.size()) {
        if (data.at(at) == 0) {
            if (onlyZerosFrom(data, at)) framesEnd = at;
            break;
        }
        const auto frame = frameAt(data, at);
        if (!frame) break;
        auto parsed = platform::JsonDocument::parse(frame->payload);
        // The seal of a compaction that did not end: the records after it follow on.
        if (parsed && parsed->root().contains("sealedBy")) {
            at = frame->end;
            continue;
        }
        if (!parsed || !replayRecord(cache, parsed->root(), m_generation, replayed + 1)) break;
        ++replayed;
        at = frame->end;
    }
    m_onDisk = cache;
    m_records = replayed;
    m_nextRevision = replayed + 1;
    if (readOnly) return read;
    if (at == framesEnd) {
        m_bytes = framesEnd;
        m_fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) m_base.reset();  // the next write goes whole
        else followFile(data.size());
        return read;
    }

    // A torn or damaged tail: the edits before it are written whole at once, then the journal with
    // the tail is set aside as it is.
    qCWarning(lcJournal) << "the edit journal ends in a damaged record after" << replayed << "records;"
                         << data.size() - at << "bytes set aside";
    EncodedDocumentMemo memo;
    CacheFileDigest digest;
    if (auto whole = writeCacheFile(m_cachePath, cache, false, QString(), locale::AppLanguage::en, nullptr, &memo, &digest);
        !whole) {
        // The journal stays where it is, tail and all, and is read again by the next start; this
        // run writes the cache file whole before it writes anything else.
        qCWarning(lcJournal) << "the replayed edits could not be written:" << whole.error();
        m_base.reset();
        return read;
    }
    setAside(now);
    followNewCacheFile(digest);
    return read;
}

std::expected<void, QString> CacheJournal::write(const Cache& cache, bool validate, const QString& tooLargeText,
                                                 locale::AppLanguage language, EncodedDocumentMemo& memo)
{
    m_lastWriteBytes = 0;
    if (!m_onDisk || !m_base || wantsCompaction() || CacheFileStamp::of(m_cachePath) != m_baseStamp)
        return writeWhole(cache, validate, tooLargeText, language, memo);
    // The same checks as a whole write, without making the whole text: only what the edit changed is
    // written for the check, and the push that follows makes the text it sends.
    auto length = cacheTextLength(cache, memo, validate ? std::optional(language) : std::nullopt);
    if (!length) return std::unexpected(length.error());
    if (*length > kMaxCacheBytes) return std::unexpected(tooLargeText);

    std::expected<QByteArray, QString> record;
    {
        platform::PhaseProbe::Scope phase("writer.journalRecord");
        record = recordOf(*m_onDisk, cache, m_generation, m_nextRevision);
    }
    if (!record) return std::unexpected(record.error());
    // A change of most of the document is as cheap written whole, and replays faster.
    if (record->size() > kJournalCompactBytes / 2) return writeWhole(cache, false, tooLargeText, language, memo);
    if (auto appended = append(*record); !appended) return appended;
    m_onDisk = cache;
    ++m_records;
    ++m_nextRevision;
    return {};
}

std::expected<void, QString> CacheJournal::startJournal()
{
    platform::JsonWriter w(256);
    w.beginObject();
    w.field("journal", kJournalFormat);
    w.field("account", m_account);
    w.field("generation", m_generation);
    w.field("baseLength", qint64(m_base->length));
    w.field("baseCrc", qint64(m_base->crc));
    w.endObject();
    auto header = w.finish();
    if (!header) return std::unexpected(header.error().message());
    const QByteArray frame = frameOf(*header);
    // In one step, owner-only, in place of whatever entry has the name (a link is replaced, never
    // written through).
    if (auto written = platform::writeOwnerOnlyFile(m_path, frame); !written) return written;
    const QByteArray native = QFile::encodeName(m_path);
    m_fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) return std::unexpected(systemText(errno));
    struct stat opened{};
    if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size != frame.size()) {
        closeJournal();
        return std::unexpected(systemText(EIO));
    }
    m_bytes = frame.size();
    followFile(m_bytes);
    return {};
}

std::expected<void, QString> CacheJournal::append(const QByteArray& payload)
{
    if (m_fd < 0) {
        if (auto started = startJournal(); !started) return started;
    }
    const QByteArray frame = frameOf(payload);
    platform::PhaseProbe::Scope phase("writer.journalAppend");
    if (auto written = writeFrame(frame, true); !written) return written;
    m_lastWriteBytes = frame.size();
    return {};
}

std::expected<void, QString> CacheJournal::writeFrame(const QByteArray& frame, bool failable)
{
    const qint64 at = m_bytes;
    const qint64 end = at + frame.size();
    RoomWriter& room = *m_room;
    // Within the room no lock is needed: the room writer only writes past it.
    const qint64 writtenBefore = room.written;
    std::expected<void, QString> written;
    if (end <= writtenBefore) {
        written = writeAt(m_fd, frame.constData(), frame.size(), at);
    } else {
        std::lock_guard lock(room.mutex);
        written = writeAt(m_fd, frame.constData(), frame.size(), at);
        if (room.written < end) room.written = end;
    }
    if (written && failable && m_hooks && m_hooks->failAppend) {
        if (const int error = m_hooks->failAppend()) written = std::unexpected(systemText(error));
    }
    // Through to the disk before the edit counts as saved.
    if (written) {
        platform::PhaseProbe::Scope sync("writer.journalSync");
        if (::fdatasync(m_fd) != 0) written = std::unexpected(systemText(errno));
    }
    if (!written) {
        // What reached the file of this frame goes again, so that the next one follows the last
        // whole frame: zeros over it when it lay in the room, else the file cut where it began.
        // Should that fail too, nothing more is written after it: the next write goes whole, and a
        // start before it finds the frame torn and keeps what came before.
        bool undone = false;
        {
            std::lock_guard lock(room.mutex);
            if (end <= writtenBefore) {
                const QByteArray zeros(frame.size(), '\0');
                undone = writeAt(m_fd, zeros.constData(), zeros.size(), at) && ::fdatasync(m_fd) == 0;
            } else if (::ftruncate(m_fd, at) == 0 && ::fdatasync(m_fd) == 0) {
                room.written = at;
                undone = true;
            }
        }
        if (!undone) {
            closeJournal();
            m_base.reset();
        }
        return written;
    }
    m_bytes = end;
    room.askAfter(m_bytes);
    return {};
}

std::expected<void, QString> CacheJournal::writeWhole(const Cache& cache, bool validate, const QString& tooLargeText,
                                                      locale::AppLanguage language, EncodedDocumentMemo& memo,
                                                      bool editsFollow)
{
    CacheFileDigest digest;
    // Once the new file's bytes are on the disk, and before it takes the old one's place, the
    // journal is sealed with its digest: a start that finds the journal beside that file knows the
    // file holds all of it.
    CacheWriteHooks seal;
    seal.beforeRename = [this, &digest] { appendSeal(digest); };
    if (auto written = writeCacheFile(m_cachePath, cache, validate, tooLargeText, language, &seal, &memo, &digest);
        !written) {
        return written;
    }
    if (m_hooks && m_hooks->afterCompactedCache) m_hooks->afterCompactedCache();
    // The cache file holds everything now. Until the journal is replaced it no longer follows the
    // file, which is how a start after a crash here knows to leave it out.
    closeJournal();
    m_onDisk = cache;
    followNewCacheFile(digest);
    m_lastWriteBytes = digest.length;
    // The next journal in its place at once, with room written after it behind this write.
    if (editsFollow) {
        if (auto started = startJournal(); started) return {};
        else qCWarning(lcJournal) << "the next edit journal could not be started:" << started.error();
    }
    if (::unlink(QFile::encodeName(m_path).constData()) != 0 && errno != ENOENT)
        qCWarning(lcJournal) << "the edit journal could not be removed:" << systemText(errno);
    return {};
}

void CacheJournal::followNewCacheFile(const CacheFileDigest& digest)
{
    // The next journal starts with the next record, under a generation of its own.
    m_base = digest;
    m_baseStamp = CacheFileStamp::of(m_cachePath);
    ++m_generation;
    m_records = 0;
    m_nextRevision = 1;
    m_bytes = 0;
}

void CacheJournal::appendSeal(const CacheFileDigest& digest)
{
    if (m_fd < 0) return;
    platform::JsonWriter w(128);
    w.beginObject();
    w.key("sealedBy");
    w.beginObject();
    w.field("length", qint64(digest.length));
    w.field("crc", qint64(digest.crc));
    w.endObject();
    w.endObject();
    auto payload = w.finish();
    if (!payload) return;
    // Without it a crash after the rename only costs a journal set aside for nothing.
    (void)writeFrame(frameOf(*payload), false);
}

std::expected<void, QString> CacheJournal::compact(EncodedDocumentMemo& memo, bool editsFollow)
{
    if (!m_onDisk || (m_records == 0 && m_base)) return {};
    // Only over the cache file this journal follows: a folder removed meanwhile (the account's data
    // deleted, the store about to go) stays removed, and a file someone else put there stays theirs.
    if (!QFileInfo::exists(m_cachePath) || (m_base && CacheFileStamp::of(m_cachePath) != m_baseStamp)) return {};
    platform::PhaseProbe::Scope phase("writer.compact");
    return writeWhole(*m_onDisk, false, QStringLiteral("The cache file is too large."), locale::AppLanguage::en, memo,
                      editsFollow);
}

}  // namespace pennrook::store
