#include "DevServer.h"
#include "Households.h"
#include "JsonBody.h"
#include "routes/SyncJson.h"
#include "routes/SyncSharing.h"

#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>
#include <QtSql/QSqlQuery>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/serializer.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// GET /api/sync: the caller's document, merged with what the household partner shares.
// GET /api/sync/revisions: what GET /api/sync answers but the document, read without touching any
// stored document: an open window asks it every minute and pulls only when a revision moved.
// PUT /api/sync: {state, baseRevisions, baseState, keepMine} stores the caller's own records.
//
// Each account's document is stored on its own, with an opaque revision that changes whenever the
// stored document changes. A paired caller sees the partner's records too (those of the categories
// the partner shares, each marked with the partner's `ownerAccountId`) and the partner's revision.
//
// Who may write what is decided by the caller's token alone, never by the owner fields of the
// body: the caller's own records go to the caller's document; records marked with the current
// partner's id (the partner found through the caller's household) go to the partner's document,
// and only in the areas the partner shares; records naming anyone else are written nowhere.
//
// Conflicts are decided by a push's history, never by what its documents hold. A push is accepted
// when its base revision is the stored one, or when the stored document was written by this same
// session on the same base revision: that session's earlier push was stored but its reply never
// arrived, and this one holds its edits (a session's pushes leave one after another, each built on
// the one before). Any other stale push is refused with one of the sentences the app recognises as
// a sync conflict, unless the user asked to keep their version (`keepMine`), even when its
// `baseState` reads like the stored document: an edit undone elsewhere (a record added here and
// deleted there, a paid mark set and cleared) leaves the document as it was, and taking that for
// "nothing happened" would bring the undone edit back. A stale push whose own part is exactly the
// stored document is answered as accepted too, since it writes nothing.
//
// Of the partner's lists, only those the partner shares and the push changed are written; when the
// partner's document has moved since the push's base (and not by an earlier push of this same
// session), the reply asks for a refresh (`needsRefresh`) and nothing is stored.
namespace devserver {
namespace {

namespace json = boost::json;
using Status = QHttpServerResponse::StatusCode;
using namespace syncing;

constexpr const char* kConflict =
    "The same data changed on another device. Your edits are saved locally; review them before syncing.";
constexpr const char* kNewerChanges = "Newer changes are available. Refresh before syncing again.";
// Two documents and some envelope; larger bodies are refused before they are parsed.
constexpr qsizetype kMaxBodyBytes = 2 * 40'000'000 + 1'000'000;

// Hands out what the request arena asks for beyond its kept block, and counts it, so that the block
// can grow to the need.
class SyncArenaUpstream final : public json::memory_resource {
public:
    std::size_t requested = 0;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override
    {
        requested += bytes;
        return m_allocator.get()->allocate(bytes, alignment);
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override
    {
        m_allocator.get()->deallocate(p, bytes, alignment);
    }
    bool do_is_equal(const json::memory_resource& other) const noexcept override { return this == &other; }

    json::storage_ptr m_allocator;
};

// The JSON trees of one sync request (the body, the stored documents, what is made of them) all
// come from one arena: allocating is a pointer bump, and the trees go with the arena instead of
// block by block. A large document is millions of blocks, and taking and freeing them one by one
// was a third of a push's time. The arena's first block is kept from one request to the next and
// grows to the largest need seen (up to a bound), so a request works in memory the process already
// has. Requests run one at a time on the event loop; nothing made in an arena outlives its request.
class SyncArena {
public:
    SyncArena() : m_resource(kept().data.get(), kept().size, json::storage_ptr(&m_upstream)) {}
    ~SyncArena()
    {
        // The trees are gone (the arena is made first in a request, so it goes last); its further
        // blocks go back upstream right after this.
        Kept& k = kept();
        const std::size_t wanted = std::min(kMaxKeptBytes, k.size + m_upstream.requested);
        if (wanted <= k.size) return;
        // Without the memory for a larger block the old one stays.
        unsigned char* grown = new (std::nothrow) unsigned char[wanted];
        if (!grown) return;
        k.data.reset(grown);
        k.size = wanted;
    }
    SyncArena(const SyncArena&) = delete;
    SyncArena& operator=(const SyncArena&) = delete;

    // Values made with this storage are freed with the arena; their own destruction frees nothing.
    json::storage_ptr storage() { return json::storage_ptr(&m_resource); }

private:
    static constexpr std::size_t kMaxKeptBytes = std::size_t(512) * 1024 * 1024;
    struct Kept {
        std::unique_ptr<unsigned char[]> data{new unsigned char[1024 * 1024]};
        std::size_t size = 1024 * 1024;
    };
    static Kept& kept()
    {
        static Kept block;
        return block;
    }

    SyncArenaUpstream m_upstream;
    json::monotonic_resource m_resource;
};

// Whether a push of `session` on `base` builds on `stored`: `base` is its revision, or `stored` was
// written by that session's earlier push on the same base (whose reply was lost, or which edits
// queued behind it continue), so that it holds nothing from anywhere else.
bool buildsOn(const StoredDocument& stored, qint64 session, const std::optional<QString>& base)
{
    if (base == stored.revision) return true;
    return stored.writerSession == session && stored.writerBase == base;
}

QString newRevision()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
}

std::optional<QString> optionalText(const json::object& o, std::string_view key)
{
    const json::value* v = o.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    const json::string& s = v->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The household partner of `accountId`, found through the household tables; none when unpaired.
std::optional<Partner> partnerOf(DevServer& server, qint64 accountId)
{
    const auto household = householdOf(server, accountId);
    if (!household) return std::nullopt;
    return Partner{household->partner.id, household->partner.username};
}

// The fingerprints of the documents this process stored, by revision. A revision is random and
// names one stored text, so a push can be told from the stored document by its fingerprint alone,
// without reading that document into a tree (for a large document most of a push's work). Requests
// run one at a time on the event loop.
class Fingerprints {
public:
    static std::optional<quint64> of(const QString& revision)
    {
        const auto it = map().constFind(revision);
        return it == map().cend() ? std::nullopt : std::optional(*it);
    }
    static void remember(const QString& revision, quint64 fingerprint)
    {
        if (map().size() >= kMaxEntries) map().clear();
        map().insert(revision, fingerprint);
    }

private:
    static constexpr qsizetype kMaxEntries = 4096;
    static QHash<QString, quint64>& map()
    {
        static QHash<QString, quint64> fingerprints;
        return fingerprints;
    }
};

// Reads the stored text of `doc`, a document loaded lazily. False when its row is gone or holds
// another revision now.
bool readText(DevServer& server, qint64 accountId, StoredDocument& doc)
{
    if (doc.hasText) return true;
    QSqlQuery q(server.db());
    q.prepare(QStringLiteral("SELECT state FROM sync_documents WHERE account_id = ? AND revision = ?"));
    q.addBindValue(accountId);
    q.addBindValue(doc.revision);
    if (!q.exec() || !q.next()) return false;
    doc.text = q.value(0).toByteArray();
    doc.hasText = true;
    return true;
}

// Reads the state of `doc` into a tree. False when its text does not parse (or, for a document
// loaded lazily, cannot be read), which only a change made to the database by hand could cause.
bool parseState(DevServer& server, qint64 accountId, StoredDocument& doc, const json::storage_ptr& storage)
{
    if (doc.parsed) return true;
    if (!readText(server, accountId, doc)) return false;
    boost::system::error_code ec;
    json::value v = json::parse(json::string_view(doc.text.constData(), size_t(doc.text.size())), ec, storage);
    if (ec || !v.is_object()) return false;
    doc.state = std::move(v.get_object());
    doc.parsed = true;
    return true;
}

// `lazy`: a document whose fingerprint is known is read neither as text nor as a tree (see
// `readText` and `parseState`); the others are read in full, and one that does not parse counts as
// no document.
std::optional<StoredDocument> loadDocument(DevServer& server, qint64 accountId, const json::storage_ptr& storage,
                                           bool lazy = false)
{
    QSqlQuery q(server.db());
    q.prepare(QStringLiteral("SELECT revision, updated_at, writer_session, writer_base FROM sync_documents "
                             "WHERE account_id = ?"));
    q.addBindValue(accountId);
    if (!q.exec() || !q.next()) return std::nullopt;
    StoredDocument doc{{}, {}, q.value(0).toString(), q.value(1).toString(),
                       q.value(2).isNull() ? 0 : q.value(2).toLongLong(),
                       q.value(3).isNull() ? std::nullopt : std::optional(q.value(3).toString()),
                       false, false, lazy ? Fingerprints::of(q.value(0).toString()) : std::nullopt};
    if (doc.fingerprint) return doc;
    if (!parseState(server, accountId, doc, storage)) return std::nullopt;
    return doc;
}

// Stores `doc`, whose text it writes first (about `expectedBytes` long, when known).
bool saveDocument(DevServer& server, qint64 accountId, StoredDocument& doc, qsizetype expectedBytes = 0)
{
    doc.text = syncJsonText(doc.state, expectedBytes);
    QSqlQuery q(server.db());
    q.prepare(QStringLiteral("INSERT INTO sync_documents(account_id, state, revision, updated_at, writer_session, "
                             "writer_base) VALUES(?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT(account_id) DO UPDATE SET state = excluded.state, "
                             "revision = excluded.revision, updated_at = excluded.updated_at, "
                             "writer_session = excluded.writer_session, writer_base = excluded.writer_base"));
    q.addBindValue(accountId);
    q.addBindValue(doc.text);
    q.addBindValue(doc.revision);
    q.addBindValue(doc.updatedAt);
    q.addBindValue(doc.writerSession);
    q.addBindValue(doc.writerBase ? QVariant(*doc.writerBase) : QVariant(QMetaType::fromType<QString>()));
    if (!q.exec()) return false;
    Fingerprints::remember(doc.revision, doc.fingerprint ? *doc.fingerprint : fingerprintOf(doc.state));
    return true;
}

json::object revisionsObject(const StoredDocument* own, const StoredDocument* partnerDoc)
{
    json::object revisions;
    if (own) revisions["own"] = jsonString(own->revision);
    if (partnerDoc) revisions["partner"] = jsonString(partnerDoc->revision);
    return revisions;
}

// A reply of `envelope`'s members followed by "state" with the given text.
QHttpServerResponse replyWithState(const json::object& envelope, const QByteArray& stateText)
{
    QByteArray text = syncJsonText(envelope);
    text.chop(1);  // the envelope's closing brace
    text.reserve(text.size() + stateText.size() + 16);
    if (!envelope.empty()) text += ',';
    text += "\"state\":";
    text += stateText;
    text += '}';
    return QHttpServerResponse(QByteArrayLiteral("application/json"), text, Status::Ok);
}

QHttpServerResponse failAndRollBack(DevServer& server)
{
    server.db().rollback();
    return DevServer::error(Status::InternalServerError, "Processing failed.");
}

QHttpServerResponse getSync(DevServer& server, const Caller& caller)
{
    SyncArena arena;
    const auto partner = partnerOf(server, caller.accountId);
    // Unpaired, the reply sends the stored text as it is.
    auto own = loadDocument(server, caller.accountId, arena.storage(), !partner);
    if (own && !readText(server, caller.accountId, *own))
        return DevServer::error(Status::InternalServerError, "Processing failed.");
    const auto partnerDoc = partner ? loadDocument(server, partner->id, arena.storage()) : std::nullopt;
    const StoredDocument* ownStored = own ? &*own : nullptr;
    const StoredDocument* partnerStored = partnerDoc ? &*partnerDoc : nullptr;

    json::object reply;
    if (own) reply["updatedAt"] = jsonString(own->updatedAt);
    reply["revisions"] = revisionsObject(ownStored, partnerStored);
    reply["paired"] = partner.has_value();
    if (partner) reply["partner"] = json::object{{"id", partner->id}, {"username", jsonString(partner->username)}};
    if (!own && !partnerDoc) return DevServer::json(reply);
    return replyWithState(reply, mergedView(ownStored, partner ? &*partner : nullptr, partnerStored));
}

// The revision and update time of the document stored for `accountId`, without its text.
struct StoredRevision {
    QString revision;
    QString updatedAt;
};
std::optional<StoredRevision> storedRevision(DevServer& server, qint64 accountId)
{
    QSqlQuery q(server.db());
    q.prepare(QStringLiteral("SELECT revision, updated_at FROM sync_documents WHERE account_id = ?"));
    q.addBindValue(accountId);
    if (!q.exec() || !q.next()) return std::nullopt;
    return StoredRevision{q.value(0).toString(), q.value(1).toString()};
}

QHttpServerResponse getSyncRevisions(DevServer& server, const Caller& caller)
{
    const auto partner = partnerOf(server, caller.accountId);
    const auto own = storedRevision(server, caller.accountId);
    const auto partnerOwn = partner ? storedRevision(server, partner->id) : std::nullopt;
    json::object revisions;
    if (own) revisions["own"] = jsonString(own->revision);
    if (partnerOwn) revisions["partner"] = jsonString(partnerOwn->revision);
    json::object reply;
    if (own) reply["updatedAt"] = jsonString(own->updatedAt);
    reply["revisions"] = std::move(revisions);
    reply["paired"] = partner.has_value();
    if (partner) reply["partner"] = json::object{{"id", partner->id}, {"username", jsonString(partner->username)}};
    return DevServer::json(reply);
}

QHttpServerResponse putSync(DevServer& server, const Caller& caller, const QHttpServerRequest& request)
{
    SyncArena arena;
    // The listening socket refuses longer bodies by their Content-Length already; this stays for
    // a request that reaches the route some other way.
    const QByteArray bodyBytes = request.body();
    if (bodyBytes.size() > kMaxBodyBytes) return DevServer::error(Status::PayloadTooLarge, "Request too large");
    // The baseState is as large as the state and most pushes never look into it: it is read into a
    // tree only when it is needed.
    auto body = parseJsonBodyLeavingUnread(bodyBytes, "baseState", "ownerAccountId", arena.storage());
    if (!body) return DevServer::error(Status::BadRequest, QStringLiteral("Invalid JSON"));
    json::object* fields = body->tree.if_object();
    json::value* stateValue = fields ? fields->if_contains("state") : nullptr;
    if (!stateValue || !stateValue->is_object()) return DevServer::error(Status::BadRequest, "Invalid body.");
    const json::value* baseRevisionsValue = fields->if_contains("baseRevisions");
    if (baseRevisionsValue && !baseRevisionsValue->is_object() && !baseRevisionsValue->is_null())
        return DevServer::error(Status::BadRequest, "Invalid body.");
    const json::value* baseStateValue = fields->if_contains("baseState");
    if (baseStateValue && !baseStateValue->is_object() && !baseStateValue->is_null())
        return DevServer::error(Status::BadRequest, "Invalid body.");
    const json::value* keepMineValue = fields->if_contains("keepMine");
    const bool keepMine = keepMineValue && keepMineValue->is_bool() && keepMineValue->get_bool();

    json::object baseRevisions;
    if (baseRevisionsValue && baseRevisionsValue->is_object()) baseRevisions = baseRevisionsValue->get_object();
    const json::object* const baseStateRead =
        baseStateValue && baseStateValue->is_object() ? &baseStateValue->get_object() : nullptr;
    const bool hasBaseState = baseStateRead != nullptr;
    const bool baseStateUnread = hasBaseState && !body->unread.empty();
    std::optional<json::object> baseStateReadLate;
    const auto baseState = [&]() -> const json::object* {
        if (!baseStateUnread) return baseStateRead;
        if (!baseStateReadLate) baseStateReadLate = readUnreadMember(body->unread, arena.storage());
        return &*baseStateReadLate;
    };
    // An owner mark decides whose document a record goes to: one that is no account id is refused
    // rather than guessed at. A baseState left unread holds no owner marks but integers and nulls.
    auto bad = badOwnerMark(stateValue->get_object(), "state");
    if (!bad && hasBaseState && !baseStateUnread) bad = badOwnerMark(*baseStateRead, "baseState");
    if (bad) return DevServer::error(Status::BadRequest, *bad);

    const auto partner = partnerOf(server, caller.accountId);
    // Paired, the reply is made of the stored tree; unpaired, the tree is read only when the push's
    // fingerprint matches the stored one or the push must be checked against it for a conflict.
    auto stored = loadDocument(server, caller.accountId, arena.storage(), !partner);
    const auto partnerDoc = partner ? loadDocument(server, partner->id, arena.storage()) : std::nullopt;
    const json::object noPartnerState{{"baseCurrency", "IDR"}};
    const json::object& partnerState = partnerDoc ? partnerDoc->state : noPartnerState;
    json::object& pushed = stateValue->get_object();
    const std::vector<const OwnedList*> partnerLists =
        partner ? partnerListsToWrite(pushed, baseState(), partner->id, partnerState) : std::vector<const OwnedList*>{};
    const bool partnerEdited = !partnerLists.empty();
    // The push itself is read again only to write the partner's part; otherwise the caller's own part
    // is made of it in place.
    json::object pushedOwn = ownPart(partnerEdited ? json::object(pushed) : std::move(pushed), caller.accountId);
    // Whether the push's own part is the stored document; nullopt when the stored text no longer
    // parses.
    std::optional<bool> storedIsPushed;
    std::optional<quint64> pushedFingerprint;
    const auto sameAsStored = [&]() -> std::optional<bool> {
        if (!storedIsPushed) {
            if (stored->fingerprint) pushedFingerprint = fingerprintOf(pushedOwn);
            if (stored->fingerprint && *stored->fingerprint != *pushedFingerprint) storedIsPushed = false;
            else if (!parseState(server, caller.accountId, *stored, arena.storage())) return std::nullopt;
            else storedIsPushed = sameJson(pushedOwn, stored->state);
        }
        return storedIsPushed;
    };

    const std::optional<QString> baseOwn = optionalText(baseRevisions, "own");
    const std::optional<QString> basePartner = optionalText(baseRevisions, "partner");
    if (!keepMine) {
        // Without a stored document there is nothing the push could overwrite; a push whose own
        // part is what is stored (sent again after its reply was lost) overwrites nothing either.
        if (stored && !buildsOn(*stored, caller.sessionId, baseOwn)) {
            const auto same = sameAsStored();
            if (!same) return DevServer::error(Status::InternalServerError, "Processing failed.");
            if (!*same)
                return DevServer::error(Status::Conflict, QString::fromLatin1(hasBaseState ? kConflict : kNewerChanges));
        }
        if (partnerEdited && partnerDoc && !buildsOn(*partnerDoc, caller.sessionId, basePartner)) {
            json::object reply;
            reply["ok"] = false;
            reply["needsRefresh"] = true;
            reply["revisions"] = revisionsObject(stored ? &*stored : nullptr, partnerDoc ? &*partnerDoc : nullptr);
            return DevServer::json(reply);
        }
    }

    // Both documents change together or not at all.
    if (!server.db().transaction()) return DevServer::error(Status::InternalServerError, "Processing failed.");
    const StoredDocument* current = stored ? &*stored : nullptr;
    std::optional<StoredDocument> written;
    if (stored && !sameAsStored()) return failAndRollBack(server);
    if (!stored || !*sameAsStored()) {
        written = StoredDocument{std::move(pushedOwn), {}, newRevision(), server.nowText(), caller.sessionId,
                                 baseOwn, true, true, pushedFingerprint};
        // The pushed state is most of the body (all of it but a baseState left unread).
        const qsizetype expected = baseStateUnread ? bodyBytes.size() - qsizetype(body->unread.size())
                                                   : bodyBytes.size() / (hasBaseState ? 2 : 1);
        if (!saveDocument(server, caller.accountId, *written, expected)) return failAndRollBack(server);
        current = &*written;
    }
    const StoredDocument* partnerNow = partnerDoc ? &*partnerDoc : nullptr;
    std::optional<StoredDocument> partnerWritten;
    if (partnerEdited) {
        json::object edited = withPartnerEdits(partnerState, pushed, partner->id, partnerLists);
        if (!partnerDoc || !sameJson(edited, partnerDoc->state)) {
            partnerWritten = StoredDocument{std::move(edited), {}, newRevision(), server.nowText(), caller.sessionId,
                                            basePartner, true, true, std::nullopt};
            if (!saveDocument(server, partner->id, *partnerWritten)) return failAndRollBack(server);
            partnerNow = &*partnerWritten;
        }
    }
    if (!server.db().commit()) return failAndRollBack(server);

    json::object reply;
    reply["ok"] = true;
    reply["updatedAt"] = jsonString(current->updatedAt);
    reply["revisions"] = revisionsObject(current, partnerNow);
    return replyWithState(reply, mergedView(current, partner ? &*partner : nullptr, partnerNow));
}

}  // namespace

DEVSERVER_ROUTES(sync)
{
    if (auto r = server.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sync_documents ("
                                            " account_id INTEGER PRIMARY KEY REFERENCES accounts(id) ON DELETE CASCADE,"
                                            " state BLOB NOT NULL,"
                                            " revision TEXT NOT NULL,"
                                            " updated_at TEXT NOT NULL)"));
        !r)
        return r;
    for (const auto& [column, declaration] : {std::pair{"writer_session", "INTEGER"}, std::pair{"writer_base", "TEXT"}})
        if (auto r = server.ensureColumn(QStringLiteral("sync_documents"), QString::fromLatin1(column),
                                         QString::fromLatin1(declaration));
            !r)
            return r;
    server.limitBody(QStringLiteral("/api/sync"), kMaxBodyBytes);

    server.routeAuthed(QStringLiteral("/api/sync"), QHttpServerRequest::Method::Get,
                       [&server](const Caller& caller, const QHttpServerRequest&) { return getSync(server, caller); });
    server.routeAuthed(QStringLiteral("/api/sync/revisions"), QHttpServerRequest::Method::Get,
                       [&server](const Caller& caller, const QHttpServerRequest&) { return getSyncRevisions(server, caller); });
    server.routeAuthed(QStringLiteral("/api/sync"), QHttpServerRequest::Method::Put,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return putSync(server, caller, request);
                       });
    return {};
}

}  // namespace devserver
