#include "store/CacheJournal.h"

#include "store/JournalFile.h"
#include "store/JournalRecords.h"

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
// The first frame's last member: whether a record was written after it. It turns to 1 with the
// first record, so that a file cut right after its first frame tells that records are gone from it,
// where a journal that never had one says nothing. One digit, so the frame keeps its length.
constexpr QByteArrayView kNoRecordsMark = "\"records\":0}";

using journal::Frame;
using journal::RecordPlace;
using journal::ReplayState;
using journal::WrittenRecord;
using journal::kNoRoomMark;
using journal::recordOf;
using journal::replayRecord;
using journal::Scan;
using journal::frameOf;
using journal::readJournalBytes;
using journal::scanFrames;
using journal::systemText;
using journal::writeAt;

// Whether a frame of `scan` seals the journal with the digest of `base`.
bool sealedBy(const Scan& scan, const CacheFileDigest& base)
{
    for (const Frame& frame : scan.frames) {
        if (!frame.payload.contains("\"sealedBy\"")) continue;
        if (auto parsed = platform::JsonDocument::parse(frame.payload)) {
            const auto seal = parsed->root().member("sealedBy");
            if (seal.member("length").exactInteger() == base.length && seal.member("crc").exactInteger() == qint64(base.crc))
                return true;
        }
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
    m_lastState = 0;
    m_lastBaseline = 0;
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
    m_orphan.reset();
    m_generation = 0;
    m_records = 0;
    m_bytes = 0;
    m_nextRevision = 1;
    m_lastState = 0;
    m_lastBaseline = 0;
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
    if (const QDateTime born = QFileInfo(m_path).birthTime(); born.isValid()) read.journalStarted = born;
    const auto bytes = readJournalBytes(m_path, kMaxJournalBytes);
    if (!bytes) {
        qCWarning(lcJournal) << "the edit journal could not be read";
        setAside(now);
        if (m_base) read.journalLoss = JournalLoss{m_keptAside, false};
        return read;
    }
    // A journal this large was never written here (it is rewritten long before): what its first part
    // holds is read like any other, and the rest counts as unreadable.
    const bool tooLarge = bytes->size > kMaxJournalBytes;
    const QByteArray& data = bytes->data;
    const Scan scan = scanFrames(data);

    std::optional<platform::JsonDocument> header;
    if (!scan.frames.empty() && scan.frames.front().begin == 0) {
        if (auto parsed = platform::JsonDocument::parse(scan.frames.front().payload);
            parsed && parsed->root().contains("journal"))
            header = std::move(*parsed);
    }
    // The cache file the journal says it follows: its first frame's, or without it the first
    // record's that names one.
    std::optional<CacheFileDigest> journalBase;
    if (header) {
        const auto root = header->root();
        const auto account = root.member("account").toString();
        const auto length = root.member("baseLength").exactInteger();
        const auto crc = root.member("baseCrc").exactInteger();
        const bool ours = root.member("journal").exactInteger() == kJournalFormat && account && *account == m_account
                          && root.member("generation").exactInteger().has_value() && length && crc;
        if (!ours) {
            // Another account's, or none this version reads.
            qCWarning(lcJournal) << "the edit journal is not one of this account's";
            setAside(now);
            return read;
        }
        m_generation = *root.member("generation").exactInteger();
        journalBase = CacheFileDigest{*length, quint32(*crc)};
    } else {
        for (const Frame& frame : scan.frames) {
            auto parsed = platform::JsonDocument::parse(frame.payload);
            if (!parsed || !parsed->root().isObject()) continue;
            const auto length = parsed->root().member("baseLength").exactInteger();
            const auto crc = parsed->root().member("baseCrc").exactInteger();
            if (!length || !crc) continue;
            journalBase = CacheFileDigest{*length, quint32(*crc)};
            break;
        }
    }
    if (!m_base) {
        // No cache file that a journal could follow. When this account's journal lies beside none
        // (the file removed, too damaged to read, or damaged into something only the older form's
        // reader takes), the file it followed is gone: the journal's edits are kept for the document
        // that takes its place (`takeOrphanEdits`), and the user is told (of an unreadable file,
        // the restore tells already).
        // (A journal that names another account was set aside above.)
        if (!tooLarge && !readOnly) m_orphan = QByteArray(data.constData(), data.size());
        read.orphanEdits = m_orphan.has_value();
        setAside(now);
        if (read.kind != CacheRestore::Kind::unreadable) {
            qCWarning(lcJournal) << "the edit journal lies beside no cache file it can follow";
            JournalLoss loss{m_keptAside, tooLarge};
            (read.kind == CacheRestore::Kind::absent ? loss.cacheMissing : loss.cacheChanged) = true;
            read.journalLoss = std::move(loss);
        }
        return read;
    }
    // A compaction that ended before it removed the journal: the cache file holds all of it.
    if (sealedBy(scan, *m_base)) {
        qCInfo(lcJournal) << "the edit journal was written into the cache file already";
        if (!readOnly) ::unlink(native.constData());
        return read;
    }
    // Every whole write of the cache file seals the journal first (see `writeWhole`), so a journal
    // that follows another file, unsealed by this one, shows that the file changed under it (damaged,
    // or put there by something else): its edits are made by id onto what the file now holds, and
    // the user is told.
    const bool cacheChanged = journalBase && *journalBase != *m_base;
    if (cacheChanged) qCWarning(lcJournal) << "the cache file is not the one the edit journal follows";
    const CacheFileDigest followed = journalBase ? *journalBase : *m_base;

    // Each record checked on its own (its CRC, the cache file it follows, its generation and its
    // place after the one before), and made where that is sound; see `replayRecord`.
    Cache& cache = *read.cache;
    ReplayState at;
    if (cacheChanged) at.lose(cache);
    // The generation every record carries: the first frame's, or without it the first record's. A
    // flag and a value, not an optional, which GCC's optimiser takes for read uninitialised here.
    bool generationKnown = header.has_value();
    qint64 generation = header ? m_generation : 0;
    // The last record read, and whether it was written into room already on the disk.
    const Frame* lastRecord = nullptr;
    bool lastInRoom = false;
    for (std::size_t i = header ? 1 : 0; i < scan.frames.size(); ++i) {
        auto parsed = platform::JsonDocument::parse(scan.frames[i].payload);
        if (!parsed || !parsed->root().isObject()) {
            at.lose(cache);
            continue;
        }
        const auto record = parsed->root();
        if (record.contains("sealedBy")) continue;
        lastRecord = &scan.frames[i];
        lastInRoom = record.member("room").exactInteger() == 1;
        const auto length = record.member("baseLength").exactInteger();
        const auto crc = record.member("baseCrc").exactInteger();
        const bool namesBase = length && crc;
        // Without its first frame, a record names the file it follows itself, or cannot be read.
        if ((namesBase && (*length != followed.length || *crc != qint64(followed.crc))) || (!header && !namesBase)) {
            at.lose(cache);
            continue;
        }
        const auto gen = record.member("generation").exactInteger();
        const auto revision = record.member("revision").exactInteger();
        if (!generationKnown && gen) {
            generation = *gen;
            generationKnown = true;
        }
        if (!gen || *gen != generation || !revision || *revision <= at.lastRevision) {
            at.lose(cache);
            continue;
        }
        if (*revision != at.lastRevision + 1) {
            // Records in between could not be read. Whether they changed the document or the
            // baseline, this one tells (`lastState`, `lastBaseline`); one that does not tell is taken
            // to have.
            at.lost = true;
            if (!record.member("lastState").exactInteger()) at.leaveExactState(cache);
            if (!record.member("lastBaseline").exactInteger()) at.baselineExact = false;
        }
        at.lastRevision = *revision;
        replayRecord(cache, record, *revision, at);
    }
    if (generationKnown) m_generation = generation;
    // What followed the last record that could be read: a write that never ended was never
    // acknowledged; anything else may have been an edit.
    if ((scan.damagedTail && !scan.onlyFirstFrameDamaged) || tooLarge) at.lose(cache);
    // A first frame cut short that had said records follow it: they were cut off with it.
    if (scan.onlyFirstFrameDamaged && data.contains(QByteArrayView("\"records\":1"))) {
        qCWarning(lcJournal) << "the edit journal was cut inside its first frame, after records had followed it";
        at.lose(cache);
    }
    // A first frame that says records follow it, in a file that holds none of them, was cut.
    const bool headerTellsRecords = header && header->root().member("records").exactInteger() == 1;
    if (headerTellsRecords && !lastRecord && !scan.damagedTail && !scan.tornTail) {
        qCWarning(lcJournal) << "the edit journal lost every record after its first frame";
        at.lose(cache);
    }
    // A record written into room lies before bytes the file held when it was written: a file that
    // ends with it (or inside it) was cut, and the records written after it may be gone with them.
    if (lastInRoom && lastRecord->end >= data.size()) {
        qCWarning(lcJournal) << "the edit journal ends with a record written into room it no longer has";
        at.lose(cache);
    }
    if (at.lastExact && !validateDocument(cache.state)) {
        // What was made by id does not stand as a document: the edits up to the first one missing.
        qCWarning(lcJournal) << "the edits after a missing one do not fit; kept up to it";
        at.lastExact->pending = cache.pending;
        at.lastExact->partner = std::move(cache.partner);
        cache = std::move(*at.lastExact);
        at.baselineExact = false;
    }
    if (at.lost) {
        // What the server already holds comes back with the next pull: revisions that would let a
        // push of this document replace it are not kept. The baseline stays, the last one made: the
        // next sync merges from it, and one older than the server's only makes more of the server's
        // changes its own.
        if (!at.stateExact) cache.revisions.reset();
        qCWarning(lcJournal) << "the edit journal could not be read whole:" << at.replayed << "records read;"
                             << (at.stateExact ? "the document is whole" : "edits may be missing");
    }
    m_onDisk = cache;
    m_records = at.replayed;
    m_nextRevision = at.lastRevision + 1;
    m_lastState = at.stateAt;
    m_lastBaseline = at.baselineAt;
    const bool told = at.lost && (!at.stateExact || tooLarge);
    const auto loss = [&] {
        JournalLoss out{m_keptAside, tooLarge};
        out.cacheChanged = cacheChanged;
        return out;
    };
    if (readOnly) {
        if (told) read.journalLoss = loss();
        return read;
    }
    const bool whole = header && !scan.damaged && !scan.tornTail && !scan.damagedTail && !at.lost;
    if (whole) {
        m_bytes = scan.frames.empty() ? 0 : scan.frames.back().end;
        m_header = QByteArray(scan.frames.front().payload.constData(), scan.frames.front().payload.size());
        m_headerTellsRecords = headerTellsRecords;
        m_fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) m_base.reset();  // the next write goes whole
        else followFile(data.size());
        return read;
    }

    // A torn or damaged journal: the edits read are written whole at once, then the journal is set
    // aside as it is.
    qCWarning(lcJournal) << "the edit journal is torn or damaged after" << at.replayed << "records;"
                         << data.size() << "bytes set aside";
    EncodedDocumentMemo memo;
    CacheFileDigest digest;
    if (auto written = writeCacheFile(m_cachePath, cache, false, QString(), locale::AppLanguage::en, nullptr, &memo, &digest);
        !written) {
        // The journal stays where it is and is read again by the next start; this run writes the
        // cache file whole before it writes anything else.
        qCWarning(lcJournal) << "the replayed edits could not be written:" << written.error();
        m_base.reset();
    } else {
        setAside(now);
        followNewCacheFile(digest);
    }
    if (told) read.journalLoss = loss();
    return read;
}

std::optional<model::AppData> CacheJournal::takeOrphanEdits(const model::AppData& document)
{
    const std::optional<QByteArray> orphan = std::exchange(m_orphan, std::nullopt);
    if (!orphan) return std::nullopt;
    const Scan scan = scanFrames(*orphan);
    model::AppData made = document;
    int applied = 0;
    for (const Frame& frame : scan.frames) {
        auto parsed = platform::JsonDocument::parse(frame.payload);
        if (!parsed || !parsed->root().isObject()) continue;
        const auto delta = parsed->root().member("state");
        if (delta.isMissing()) continue;
        model::DocumentDelta::applyWhatFits(made, delta);
        ++applied;
    }
    qCInfo(lcJournal) << applied << "records of an edit journal beside no cache file made onto the document that replaced it";
    if (model::sameDocument(made, document) || !validateDocument(made)) return std::nullopt;
    return made;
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

    std::expected<WrittenRecord, QString> record;
    {
        platform::PhaseProbe::Scope phase("writer.journalRecord");
        record = recordOf(*m_onDisk, cache, RecordPlace{m_generation, m_nextRevision, *m_base, m_lastState, m_lastBaseline});
    }
    if (!record) return std::unexpected(record.error());
    // A change of most of the document is as cheap written whole, and replays faster.
    if (record->bytes.size() > kJournalCompactBytes / 2) return writeWhole(cache, false, tooLargeText, language, memo);
    if (auto appended = append(record->bytes, true); !appended) return appended;
    m_onDisk = cache;
    if (record->state) m_lastState = m_nextRevision;
    if (record->baseline) m_lastBaseline = m_nextRevision;
    ++m_records;
    ++m_nextRevision;
    return {};
}

std::expected<void, QString> CacheJournal::startJournal(bool withRoom)
{
    platform::JsonWriter w(256);
    w.beginObject();
    w.field("journal", kJournalFormat);
    w.field("account", m_account);
    w.field("generation", m_generation);
    w.field("baseLength", qint64(m_base->length));
    w.field("baseCrc", qint64(m_base->crc));
    w.field("records", qint64(0));
    w.endObject();
    auto header = w.finish();
    if (!header) return std::unexpected(header.error().message());
    const QByteArray frame = frameOf(*header);
    m_header = *header;
    m_headerTellsRecords = false;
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
    if (withRoom) followFile(m_bytes);
    return {};
}

std::expected<void, QString> CacheJournal::append(const QByteArray& payload, bool record)
{
    if (m_fd < 0) {
        if (auto started = startJournal(); !started) return started;
    }
    QByteArray frame = frameOf(payload);
    // A record that goes into room the file already holds, with room left after it, says so: a file
    // that ends with it was cut after it. The mark is one digit, so the frame keeps its length.
    if (record && payload.endsWith(kNoRoomMark) && m_bytes + frame.size() < m_room->written) {
        QByteArray marked = payload;
        marked[marked.size() - 2] = '1';
        frame = frameOf(marked);
    }
    platform::PhaseProbe::Scope phase("writer.journalAppend");
    if (auto written = writeFrame(frame, true); !written) return written;
    // After the first record is on the disk, the first frame says that records follow it (on the
    // disk with the next flush): a journal whose first record's write never ended says nothing.
    if (record && !m_headerTellsRecords && m_header.endsWith(kNoRecordsMark)) {
        QByteArray told = m_header;
        told[told.size() - 2] = '1';
        const QByteArray headerFrame = frameOf(told);
        if (auto marked = writeAt(m_fd, headerFrame.constData(), headerFrame.size(), 0); !marked)
            qCWarning(lcJournal) << "the edit journal's first frame could not say that records follow it:" << marked.error();
        m_header = told;
        m_headerTellsRecords = true;
    }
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
    // The next journal in its place at once, with room written after it behind this write. At the
    // store's end one of its first frame alone: it names the file just written, so that the next
    // start tells that file from one that changed after it.
    if (auto started = startJournal(editsFollow); started) {
        if (!editsFollow) closeJournal();
        return {};
    } else {
        qCWarning(lcJournal) << "the next edit journal could not be started:" << started.error();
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
    m_lastState = 0;
    m_lastBaseline = 0;
    m_bytes = 0;
}

void CacheJournal::appendSeal(const CacheFileDigest& digest)
{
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
    // Without it a crash after the rename costs a notice that the cache file changed under the
    // journal, though it holds all of it.
    if (m_fd >= 0) {
        (void)writeFrame(frameOf(*payload), false);
        return;
    }
    // A journal left on the disk that this one no longer writes (a write that could not be undone,
    // a replay that could not be written): the seal goes after whatever it ends with, on a line of
    // its own so that a start finds it.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()) {
        const QByteArray frame = '\n' + frameOf(*payload);
        if (::write(fd, frame.constData(), size_t(frame.size())) != ssize_t(frame.size()) || ::fdatasync(fd) != 0)
            qCWarning(lcJournal) << "the edit journal could not be sealed";
    }
    ::close(fd);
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
