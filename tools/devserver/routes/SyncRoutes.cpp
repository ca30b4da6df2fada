#include "DevServer.h"
#include "Households.h"
#include "JsonBody.h"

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
// Conflicts: a push whose base revision is the stored one is accepted. A stale base revision is
// accepted too when the push's `baseState` equals the stored document (a client that queued edits
// behind an accepted push still carries the older revision), when the push's own part equals the
// stored document (a push sent again because its reply was lost: nothing to merge), and when the
// stored document was written by this same session on the same base revision (its reply was lost
// and edits made since follow it: they build on that document, which holds nothing from anywhere
// else). Otherwise the push is refused with one of the sentences the app recognises as a sync
// conflict, unless the user asked to keep their version (`keepMine`). Of the partner's lists, only those the partner
// shares and the push changed are written; when that happens on top of partner data that has
// changed since, the reply asks for a refresh (`needsRefresh`) and nothing is stored.
namespace devserver {
namespace {

namespace json = boost::json;
using Status = QHttpServerResponse::StatusCode;

constexpr const char* kConflict =
    "The same data changed on another device. Your edits are saved locally; review them before syncing.";
constexpr const char* kNewerChanges = "Newer changes are available. Refresh before syncing again.";
// Two documents and some envelope; larger bodies are refused before they are parsed.
constexpr qsizetype kMaxBodyBytes = 2 * 40'000'000 + 1'000'000;

// The record lists of a document that carry `ownerAccountId`, with the sharing switch that
// decides whether the partner sees them.
struct OwnedList {
    std::string_view key;
    std::string_view sharing;
};
constexpr std::array kOwnedLists{
    OwnedList{"creditLines", "wallet"},
    OwnedList{"sharedLimitGroups", "wallet"},
    OwnedList{"bills", "bills"},
    OwnedList{"mortgages", "mortgage"},
    OwnedList{"installments", "installment"},
    OwnedList{"assets", "netWorth"},
    OwnedList{"netWorthHistory", "netWorth"},
    OwnedList{"assetCategoryHistory", "netWorth"},
    OwnedList{"spendingEntries", "spendingIncome"},
    OwnedList{"budgets", "spendingIncome"},
    OwnedList{"goals", "goals"},
    OwnedList{"rewardRedemptions", "rewards"},
};

struct Partner {
    qint64 id = 0;
    QString username;
};

struct StoredDocument {
    json::object state;
    // `state` as stored: a reply that shows the document as it is sends this text again instead of
    // writing it anew.
    QByteArray text;
    QString revision;
    QString updatedAt;
    // The push that wrote this revision: its session, and the base revision it named (none when it
    // named none). A session's pushes leave one after another, each holding the edits of those
    // before it, so a later push of that session on the same base continues this document.
    qint64 writerSession = 0;
    std::optional<QString> writerBase;
    // False when `state` (and `text`, when `hasText` is false) was left unread because
    // `fingerprint` already tells this document from another (see `Fingerprints`); `parseState`
    // and `readText` read them when they are needed after all.
    bool parsed = true;
    bool hasText = true;
    std::optional<quint64> fingerprint;
};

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

// JSON text written straight into the bytes that are stored or sent (no second copy of a document
// that may be tens of megabytes). Objects are written as they are: taken as a json::value, an object
// would first be copied whole into a temporary value, block by block from the heap.
template <class Json>
    requires std::same_as<Json, json::value> || std::same_as<Json, json::object>
QByteArray syncJsonText(const Json& value, qsizetype expectedBytes = 0)
{
    json::serializer writer;
    writer.reset(&value);
    // Room for the text expected at once: a large document grown by doubling is copied again and
    // again.
    QByteArray out(expectedBytes > 0 ? expectedBytes + 64 * 1024 : 0, Qt::Uninitialized);
    qsizetype used = 0;
    while (!writer.done()) {
        if (out.size() - used < 4096) out.resize(std::max<qsizetype>(out.size() * 2, 64 * 1024));
        used += qsizetype(writer.read(out.data() + used, size_t(out.size() - used)).size());
    }
    out.truncate(used);
    return out;
}

// A number for a document such that documents `sameJson` takes for equal get the same number:
// numbers by value, members in any order, a member holding null counted as missing. Documents with
// different numbers differ; documents with the same number are compared in full.
quint64 fingerprintOf(const json::value& v);

quint64 mixed(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Most texts of a document are short (member names, ids, dates): they are taken eight bytes at a
// time, inline, which was half the cost of a fingerprint through the library's general hash.
quint64 fingerprintOfText(std::string_view text, quint64 kind)
{
    quint64 h = 0x9e3779b97f4a7c15ULL ^ (text.size() * 0xff51afd7ed558ccdULL);
    const char* p = text.data();
    std::size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xbf58476d1ce4e5b9ULL;
        h ^= h >> 31;
    }
    if (left > 0) {
        quint64 word = 0;
        std::memcpy(&word, p, left);
        h = (h ^ word) * 0x94d049bb133111ebULL;
    }
    return mixed(h + kind);
}

quint64 fingerprintOf(const json::object& o)
{
    // A sum, so that the order of the members does not count.
    quint64 sum = 0;
    for (const auto& member : o)
        if (!member.value().is_null())
            sum += mixed(fingerprintOfText(member.key(), 5) ^ (fingerprintOf(member.value()) * 0x9e3779b97f4a7c15ULL));
    return mixed(sum + 6);
}

quint64 fingerprintOf(const json::value& v)
{
    switch (v.kind()) {
    case json::kind::null: return mixed(1);
    case json::kind::bool_: return mixed(v.get_bool() ? 2 : 3);
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_: {
        // 2, 2u and 2.0 are one amount; so are 0.0 and -0.0.
        const double d = v.to_number<double>() + 0.0;
        return mixed(std::bit_cast<quint64>(d) + 4);
    }
    case json::kind::string: return fingerprintOfText(v.get_string(), 7);
    case json::kind::array: {
        quint64 h = mixed(v.get_array().size() + 8);
        for (const json::value& item : v.get_array()) h = mixed(h * 31 + fingerprintOf(item));
        return h;
    }
    case json::kind::object: return fingerprintOf(v.get_object());
    }
    return 0;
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

bool sameJson(const json::value& a, const json::value& b);

// Documents compared as they stand: a json::object passed where a json::value is taken would be
// copied whole into a temporary value first.
bool sameJson(const json::object& x, const json::object& y)
{
    for (const auto& [key, value] : x) {
        const json::value* other = y.if_contains(key);
        if (!other ? !value.is_null() : !sameJson(value, *other)) return false;
    }
    for (const auto& [key, value] : y)
        if (!x.contains(key) && !value.is_null()) return false;
    return true;
}

// JSON equality as a document means it: numbers by value (2 and 2.0 are the same amount), object
// keys in any order, and a member holding null alike to a missing one.
bool sameJson(const json::value& a, const json::value& b)
{
    if (a.is_number() && b.is_number()) {
        if (a.is_double() || b.is_double()) return a.to_number<double>() == b.to_number<double>();
        return a == b;
    }
    if (a.kind() != b.kind()) return false;
    if (a.is_array()) {
        const auto &x = a.get_array(), &y = b.get_array();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!sameJson(x[i], y[i])) return false;
        return true;
    }
    if (a.is_object()) return sameJson(a.get_object(), b.get_object());
    return a == b;
}

// An owner mark that names no account any id could be: records so marked belong to nobody who
// can read or write them. Pushes carrying one are refused; only documents stored before that check
// can still hold one.
constexpr qint64 kNoAccount = std::numeric_limits<qint64>::min();

// The account id an owner mark holds: an integer, or a number with an integral value in range
// (2.0 is the id 2). Nullopt for anything else.
std::optional<qint64> accountIdIn(const json::value& mark)
{
    if (mark.is_int64()) return mark.get_int64();
    if (mark.is_uint64()) {
        if (mark.get_uint64() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(mark.get_uint64());
    }
    if (mark.is_double()) {
        const double d = mark.get_double();
        // 2^63 itself is out of range; every double below it in magnitude converts exactly.
        if (!std::isfinite(d) || std::trunc(d) != d || d < -0x1p63 || d >= 0x1p63) return std::nullopt;
        return qint64(d);
    }
    return std::nullopt;
}

std::optional<qint64> ownerOf(const json::value& record)
{
    if (!record.is_object()) return std::nullopt;
    const json::value* owner = record.get_object().if_contains("ownerAccountId");
    if (!owner || owner->is_null()) return std::nullopt;
    return accountIdIn(*owner).value_or(kNoAccount);
}

// "Invalid body: <list>[<index>].ownerAccountId is not an account id." for the first record of
// `state` whose owner mark is neither absent, null nor an account id.
std::optional<QString> badOwnerMark(const json::object& state, std::string_view member)
{
    for (const auto& list : kOwnedLists) {
        const json::value* v = state.if_contains(list.key);
        if (!v || !v->is_array()) continue;
        const json::array& records = v->get_array();
        for (size_t i = 0; i < records.size(); ++i) {
            if (!records[i].is_object()) continue;
            const json::value* owner = records[i].get_object().if_contains("ownerAccountId");
            if (!owner || owner->is_null() || accountIdIn(*owner)) continue;
            return QStringLiteral("Invalid body: %1.%2[%3].ownerAccountId is not an account id.")
                .arg(QString::fromLatin1(member.data(), qsizetype(member.size())),
                     QString::fromLatin1(list.key.data(), qsizetype(list.key.size())))
                .arg(i);
        }
    }
    return std::nullopt;
}

// The caller's own part of a pushed document: records without an owner or owned by the caller.
// Takes the document to keep what it can: a caller that needs the push afterwards passes a copy.
json::object ownPart(json::object state, qint64 accountId)
{
    const auto someoneElses = [accountId](const json::value& record) {
        const auto owner = ownerOf(record);
        return owner && *owner != accountId;
    };
    for (const auto& list : kOwnedLists) {
        json::value* v = state.if_contains(list.key);
        if (!v || !v->is_array()) continue;
        json::array& records = v->get_array();
        // Most pushes carry nobody else's records: such a list stays as it is.
        if (std::none_of(records.begin(), records.end(), someoneElses)) continue;
        json::array kept(records.storage());
        kept.reserve(records.size());
        for (json::value& record : records)
            if (!someoneElses(record)) kept.push_back(std::move(record));
        *v = std::move(kept);
    }
    return state;
}

// The records of `state` that carry `ownerId`, list by list (the partner's records as a client saw them).
json::object recordsOwnedBy(const json::object& state, qint64 ownerId)
{
    json::object out;
    for (const auto& list : kOwnedLists) {
        json::array records;
        if (const json::value* v = state.if_contains(list.key); v && v->is_array())
            for (const json::value& record : v->get_array())
                if (ownerOf(record) == ownerId) records.push_back(record);
        out[list.key] = std::move(records);
    }
    return out;
}

bool partnerShares(const json::object& partnerState, std::string_view category)
{
    // A category without an entry, and every category without the map, counts as shared.
    const json::value* prefs = partnerState.if_contains("sharingPreferences");
    if (!prefs || !prefs->is_object()) return true;
    const json::value* flag = prefs->get_object().if_contains(category);
    return !flag || !flag->is_bool() || flag->get_bool();
}

// The partner's records of one list as the caller is shown them: those the partner holds for
// themselves, marked with the partner's id; none when the partner does not share the list.
json::array sharedRecords(const json::object& partnerState, const OwnedList& list, qint64 partnerId)
{
    json::array out;
    if (!partnerShares(partnerState, list.sharing)) return out;
    if (const json::value* v = partnerState.if_contains(list.key); v && v->is_array())
        for (const json::value& record : v->get_array()) {
            if (!record.is_object() || ownerOf(record)) continue;
            json::object copy = record.get_object();
            copy["ownerAccountId"] = partnerId;
            out.push_back(std::move(copy));
        }
    return out;
}

// The caller's view as JSON text: their own document with the partner's shared records appended to
// each list. Without a partner's document it is the caller's document as stored.
QByteArray mergedView(const StoredDocument* own, const Partner* partner, const StoredDocument* partnerDoc)
{
    if (!partner || !partnerDoc) return own ? own->text : QByteArray(R"({"baseCurrency":"IDR"})");
    json::object view = own ? own->state : json::object{{"baseCurrency", "IDR"}};
    for (const auto& list : kOwnedLists) {
        if (!partnerShares(partnerDoc->state, list.sharing)) continue;
        const json::value* theirs = partnerDoc->state.if_contains(list.key);
        if (!theirs || !theirs->is_array()) continue;
        json::value& mine = view[list.key];
        if (!mine.is_array()) mine = json::array();
        // Records the partner holds for someone else are not theirs to share.
        for (json::value& record : sharedRecords(partnerDoc->state, list, partner->id))
            mine.get_array().push_back(std::move(record));
    }
    return syncJsonText(view);
}

// The partner's lists a push writes: only lists the partner shares (the caller may write no
// others), only those whose partner records the push changed against its baseState, and only
// where the result differs from what the partner holds now (a push sent again after its reply
// was lost has nothing left to write). Without a baseState nothing tells an edit from an old
// copy, so nothing is written.
std::vector<const OwnedList*> partnerListsToWrite(const json::object& pushed, const json::object* baseState,
                                                  qint64 partnerId, const json::object& partnerState)
{
    std::vector<const OwnedList*> lists;
    if (!baseState) return lists;
    const json::object theirs = recordsOwnedBy(pushed, partnerId);
    const json::object before = recordsOwnedBy(*baseState, partnerId);
    for (const auto& list : kOwnedLists) {
        if (!partnerShares(partnerState, list.sharing)) continue;
        const json::value& edited = theirs.at(list.key);
        if (sameJson(edited, before.at(list.key))) continue;
        if (sameJson(edited, sharedRecords(partnerState, list, partnerId))) continue;
        lists.push_back(&list);
    }
    return lists;
}

// The partner's document with `lists` taken from the push: in each, the records the caller saw
// are replaced by the caller's version of them (owner mark removed); records the caller could not
// see stay. Every other list stays as the partner has it.
json::object withPartnerEdits(json::object partnerState, const json::object& pushed, qint64 partnerId,
                              const std::vector<const OwnedList*>& lists)
{
    const json::object theirs = recordsOwnedBy(pushed, partnerId);
    for (const OwnedList* list : lists) {
        json::array records;
        if (const json::value* v = partnerState.if_contains(list->key); v && v->is_array())
            for (const json::value& record : v->get_array())
                if (ownerOf(record)) records.push_back(record);
        for (const json::value& record : theirs.at(list->key).get_array()) {
            json::object copy = record.get_object();
            copy.erase("ownerAccountId");
            records.push_back(std::move(copy));
        }
        partnerState[list->key] = std::move(records);
    }
    return partnerState;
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
    if (!keepMine) {
        const std::optional<QString> currentOwn = stored ? std::optional(stored->revision) : std::nullopt;
        // Without a stored document there is nothing the push could overwrite; a push whose own
        // part is what is stored (sent again after its reply was lost) overwrites nothing either,
        // nor does one that continues what its own session stored on the same base (the session's
        // earlier push was stored but its reply never arrived, and this one holds its edits).
        const bool continuesOwnPush =
            stored && stored->writerSession == caller.sessionId && stored->writerBase == baseOwn;
        if (stored && baseOwn != currentOwn && !continuesOwnPush) {
            const auto same = sameAsStored();
            if (!same) return DevServer::error(Status::InternalServerError, "Processing failed.");
            if (!*same) {
                if (!hasBaseState) return DevServer::error(Status::Conflict, QString::fromLatin1(kNewerChanges));
                if (!parseState(server, caller.accountId, *stored, arena.storage()))
                    return DevServer::error(Status::InternalServerError, "Processing failed.");
                if (!sameJson(ownPart(json::object(*baseState()), caller.accountId), stored->state))
                    return DevServer::error(Status::Conflict, QString::fromLatin1(kConflict));
            }
        }
        if (partnerEdited && partnerDoc && optionalText(baseRevisions, "partner") != partnerDoc->revision) {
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
                                            optionalText(baseRevisions, "partner"), true, true, std::nullopt};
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
    server.routeAuthed(QStringLiteral("/api/sync"), QHttpServerRequest::Method::Put,
                       [&server](const Caller& caller, const QHttpServerRequest& request) {
                           return putSync(server, caller, request);
                       });
    return {};
}

}  // namespace devserver
