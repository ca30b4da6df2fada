#include "model/document/DocumentDelta.h"

#include "model/document/ListChanges.h"
#include "model/document/DocumentFields.h"
#include "platform/JsonWriter.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace pennrook::model::DocumentDelta {

using platform::DecodeError;
using platform::JsonReader;
using platform::JsonWriter;

namespace {

template <class T>
concept Keyed = requires(const T& record) {
    { record.id } -> std::convertible_to<QString>;
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<QList<T>> : std::true_type {
    using Element = T;
};

template <class T>
using ListOf = RecordList<T>;

DecodeError refused(const JsonReader& at, const QString& why)
{
    return at.error(DecodeError::Kind::dataCorrupted, why);
}

// The part both lists share at their start and at their end (equal lists share it all); a card's
// transactions are walked once for all who look into the same edit.
template <class T>
bool sameRecord(const T& old, const T& now)
{
    if constexpr (std::is_same_v<T, CreditLine>) return sameCard(old, now);
    else return old == now;
}

template <class T>
std::pair<qsizetype, qsizetype> listEnds(const QList<T>& old, const QList<T>& now)
{
    const CommonEnds ends = commonEnds(old, now, sameRecord<T>);
    return {ends.prefix, ends.suffix};
}

std::pair<qsizetype, qsizetype> listEnds(const TransactionList& old, const TransactionList& now)
{
    const CommonEnds ends = transactionEnds(old, now);
    return {ends.prefix, ends.suffix};
}

// A replaced record: whole, except a card, whose transactions say only what changed among them.
template <class T>
void writePut(JsonWriter& w, const T& old, const T& now)
{
    (void)old;
    platform::JsonCodec<T>::encode(w, now);
}

template <class List>
void writeListChange(JsonWriter& w, const List& old, const List& now);

template <>
void writePut<CreditLine>(JsonWriter& w, const CreditLine& old, const CreditLine& now)
{
    CreditLine oldRest = old;
    CreditLine nowRest = now;
    oldRest.transactions.clear();
    nowRest.transactions.clear();
    w.beginObject();
    w.field("id", now.id);
    if (!(oldRest == nowRest)) w.field("line", nowRest);
    // Equal lists share all of their start.
    const qsizetype same = listEnds(old.transactions, now.transactions).first;
    if (old.transactions.size() != now.transactions.size() || same != now.transactions.size()) {
        w.key("transactions");
        writeListChange(w, old.transactions, now.transactions);
    }
    w.endObject();
}

template <class List>
void writeSplice(JsonWriter& w, const List& now, qsizetype at, qsizetype removed, qsizetype inserted)
{
    using T = typename List::value_type;
    w.key("splice");
    w.beginObject();
    w.field("at", qint64(at));
    w.field("remove", qint64(removed));
    w.key("insert");
    w.beginArray();
    for (qsizetype i = at; i < at + inserted; ++i) platform::JsonCodec<T>::encode(w, now.at(i));
    w.endArray();
    w.endObject();
}

// Whether `id` is the id of a record of `list` outside [from, to).
template <class List>
bool idOutside(const List& list, qsizetype from, qsizetype to, const QString& id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i == from) i = to;
        if (i >= list.size()) break;
        if (list.at(i).id == id) return true;
    }
    return false;
}

// The change of a list, as an object: records by id where the records that differ have ids that
// tell them apart, else the one stretch that differs, by position.
//
// Only the stretch between the ends both lists share is looked into, so an edit of one record of
// thousands costs one pass of comparisons (cheap where the two share storage) and that record.
// Each record replaced or removed also says where it stood ("putAt", "removeAt"), so that a replay
// finds it at once and a list whose ids repeat elsewhere is still changed where it changed.
template <class List>
void writeListChange(JsonWriter& w, const List& old, const List& now)
{
    using T = typename List::value_type;
    const auto [prefix, suffix] = listEnds(old, now);
    const qsizetype oldEnd = old.size() - suffix;
    const qsizetype nowEnd = now.size() - suffix;
    w.beginObject();
    if constexpr (Keyed<T>) {
        // The records of the old stretch by id, and the ids of the new one: none may repeat there.
        QHash<QString, qsizetype> oldAt;
        oldAt.reserve(oldEnd - prefix);
        bool distinct = true;
        for (qsizetype i = prefix; i < oldEnd && distinct; ++i) {
            distinct = !oldAt.contains(old.at(i).id);
            oldAt.insert(old.at(i).id, i);
        }
        QSet<QString> nowIds;
        nowIds.reserve(nowEnd - prefix);
        for (qsizetype i = prefix; i < nowEnd && distinct; ++i) {
            distinct = !nowIds.contains(now.at(i).id);
            nowIds.insert(now.at(i).id);
        }
        // The records kept must keep their order, and an added record's id must be new to the list
        // (a replay refuses one it finds there), or the change is told as a stretch.
        bool fits = distinct;
        qsizetype last = -1;
        std::vector<qsizetype> added;
        for (qsizetype i = prefix; i < nowEnd && fits; ++i) {
            const auto found = oldAt.constFind(now.at(i).id);
            if (found == oldAt.cend()) {
                added.push_back(i);
                continue;
            }
            fits = *found > last;
            last = *found;
        }
        if (fits && added.size() > 16) {
            QSet<QString> ends;
            ends.reserve(old.size() - (oldEnd - prefix));
            for (qsizetype i = 0; i < old.size(); ++i) {
                if (i == prefix) i = oldEnd;
                if (i < old.size()) ends.insert(old.at(i).id);
            }
            for (qsizetype i : added) fits = fits && !ends.contains(now.at(i).id);
        } else {
            for (qsizetype i : added) fits = fits && !idOutside(old, prefix, oldEnd, now.at(i).id);
        }
        if (fits) {
            std::vector<qsizetype> removed;
            for (qsizetype i = prefix; i < oldEnd; ++i)
                if (!nowIds.contains(old.at(i).id)) removed.push_back(i);
            std::vector<std::pair<qsizetype, qsizetype>> replaced;  // (old, new) positions
            for (qsizetype i = prefix; i < nowEnd; ++i) {
                const auto found = oldAt.constFind(now.at(i).id);
                if (found != oldAt.cend() && !sameRecord(old.at(*found), now.at(i))) replaced.emplace_back(*found, i);
            }
            if (!removed.empty()) {
                w.key("remove");
                w.beginArray();
                for (qsizetype i : removed) w.string(old.at(i).id);
                w.endArray();
                w.key("removeAt");
                w.beginArray();
                for (qsizetype i : removed) w.integer(qint64(i));
                w.endArray();
            }
            if (!replaced.empty()) {
                w.key("put");
                w.beginArray();
                for (const auto& [from, to] : replaced) writePut(w, old.at(from), now.at(to));
                w.endArray();
                w.key("putAt");
                w.beginArray();
                for (const auto& [from, to] : replaced) w.integer(qint64(from));
                w.endArray();
            }
            if (!added.empty()) {
                w.key("add");
                w.beginArray();
                for (qsizetype i : added) {
                    w.beginObject();
                    w.field("at", qint64(i));
                    // The record it follows, so that it finds its place in a list that lacks an
                    // earlier change (see Placement::byId).
                    if (i > 0) w.field("after", now.at(i - 1).id);
                    w.key("record");
                    platform::JsonCodec<T>::encode(w, now.at(i));
                    w.endObject();
                }
                w.endArray();
            }
            w.endObject();
            return;
        }
    }
    writeSplice(w, now, prefix, oldEnd - prefix, nowEnd - prefix);
    w.endObject();
}

// Applying is done in two steps: every change of a delta is read and checked against the document
// first, and only then made, so that a delta that does not fit changes nothing; and the lists are
// changed where they are (a document read at start-up owns its lists), so that replaying many
// small changes onto a card of thousands of transactions does not copy them once per change.

template <class List>
qsizetype indexOfId(const List& list, const QString& id, const QHash<QString, qsizetype>* index)
{
    if (index) return index->value(id, -1);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == id) return i;
    return -1;
}

template <class T>
struct ListPlan;

// A replaced record, read: whole, or for a card its other fields and what changed among its
// transactions.
template <class T>
struct PutPlan {
    T record;
    static std::expected<PutPlan, DecodeError> read(const T& old, const JsonReader& put, Placement)
    {
        (void)old;
        auto record = platform::JsonCodec<T>::decode(put);
        if (!record) return std::unexpected(std::move(record.error()));
        return PutPlan{std::move(*record)};
    }
    void apply(T& target) && { target = std::move(record); }
};

template <>
struct PutPlan<CreditLine> {
    std::optional<CreditLine> rest;
    std::shared_ptr<ListPlan<Transaction>> transactions;
    static std::expected<PutPlan, DecodeError> read(const CreditLine& old, const JsonReader& put, Placement placement);
    void apply(CreditLine& target) &&;
};

template <class T>
struct ListPlan {
    std::optional<QList<T>> splice;  // the stretch's records
    qsizetype spliceAt = 0;
    qsizetype spliceRemoved = 0;
    std::vector<qsizetype> removals;  // ascending positions in the list as it was
    std::vector<std::pair<qsizetype, PutPlan<T>>> puts;
    std::vector<std::pair<qsizetype, T>> adds;  // ascending positions in the list as it ends
    // By id: the record each addition follows (empty for none), which places it when it is there.
    std::optional<std::vector<QString>> addsAfter;

    static std::expected<ListPlan, DecodeError> read(const ListOf<T>& base, const JsonReader& change, Placement placement);
    void apply(ListOf<T>& list) &&;
};

template <class T>
std::expected<ListPlan<T>, DecodeError> ListPlan<T>::read(const ListOf<T>& base, const JsonReader& change, Placement placement)
{
    if (!change.isObject()) return std::unexpected(change.typeError("an object"));
    ListPlan plan;
    if (const JsonReader splice = change.member("splice"); !splice.isMissing()) {
        if (placement == Placement::byId)
            return std::unexpected(refused(splice, QStringLiteral("a stretch by position onto another list")));
        if (!splice.isObject()) return std::unexpected(splice.typeError("an object"));
        auto at = splice.member("at").toInt64();
        if (!at) return std::unexpected(std::move(at.error()));
        auto removed = splice.member("remove").toInt64();
        if (!removed) return std::unexpected(std::move(removed.error()));
        auto inserted = platform::JsonCodec<QList<T>>::decode(splice.member("insert"));
        if (!inserted) return std::unexpected(std::move(inserted.error()));
        if (*at < 0 || *removed < 0 || *at > base.size() || *removed > base.size() - *at)
            return std::unexpected(refused(splice, QStringLiteral("the stretch is not in the list")));
        plan.splice = std::move(*inserted);
        plan.spliceAt = *at;
        plan.spliceRemoved = *removed;
        return plan;
    }
    if constexpr (!Keyed<T>) {
        return std::unexpected(refused(change, QStringLiteral("the records of this list have no id")));
    } else {
        const JsonReader removals = change.member("remove");
        const JsonReader puts = change.member("put");
        const JsonReader adds = change.member("add");
        // Where the records replaced and removed stood, when the change says (one position per id).
        const JsonReader removedAt = change.member("removeAt");
        const JsonReader putAt = change.member("putAt");
        for (const JsonReader* list : {&removals, &puts, &adds, &removedAt, &putAt})
            if (!list->isMissing() && !list->isArray()) return std::unexpected(list->typeError("a list"));
        for (const auto& [ids, at] : {std::pair{&removals, &removedAt}, std::pair{&puts, &putAt}})
            if (!at->isMissing() && at->size() != ids->size())
                return std::unexpected(refused(*at, QStringLiteral("not one position per record")));
        auto positions = [&](const JsonReader& at) -> std::expected<std::vector<qsizetype>, DecodeError> {
            std::vector<qsizetype> out;
            if (at.isMissing()) return out;
            std::optional<DecodeError> bad;
            at.forEachElement([&](const JsonReader& p) {
                if (bad) return;
                auto n = p.toInt64();
                if (!n) bad = std::move(n.error());
                else out.push_back(qsizetype(*n));
            });
            if (bad) return std::unexpected(std::move(*bad));
            return out;
        };
        auto removedPositions = positions(removedAt);
        if (!removedPositions) return std::unexpected(std::move(removedPositions.error()));
        auto putPositions = positions(putAt);
        if (!putPositions) return std::unexpected(std::move(putPositions.error()));
        // The record `id` names: at the position given (which must hold it), else found by its id.
        auto locate = [&](const std::vector<qsizetype>& given, std::size_t n, const QString& id,
                          const QHash<QString, qsizetype>* lookup) -> qsizetype {
            if (n < given.size()) {
                const qsizetype at = given[n];
                if (at >= 0 && at < base.size() && base.at(at).id == id) return at;
                if (placement == Placement::asWritten) return -1;
            }
            return indexOfId(base, id, lookup);
        };
        // A few ids are looked for one by one; many at once through an index.
        std::optional<QHash<QString, qsizetype>> index;
        const qsizetype searches = placement == Placement::byId
                                       ? removals.size() + puts.size() + adds.size()
                                       : (removedAt.isMissing() ? removals.size() : 0) + (putAt.isMissing() ? puts.size() : 0) + adds.size();
        if (searches > 16) {
            index.emplace();
            index->reserve(base.size());
            for (qsizetype i = 0; i < base.size(); ++i) index->insert(base.at(i).id, i);
        }
        const QHash<QString, qsizetype>* lookup = index ? &*index : nullptr;
        std::optional<DecodeError> failure;
        auto fail = [&](DecodeError e) {
            if (!failure) failure = std::move(e);
        };
        QSet<qsizetype> gone;
        std::size_t removal = 0;
        removals.forEachElement([&](const JsonReader& id) {
            if (failure) return;
            auto text = id.toString();
            if (!text) return fail(std::move(text.error()));
            const qsizetype found = locate(*removedPositions, removal++, *text, lookup);
            if (found < 0 || gone.contains(found)) return fail(refused(id, QStringLiteral("no record of this id to remove")));
            gone.insert(found);
            plan.removals.push_back(found);
        });
        if (failure) return std::unexpected(std::move(*failure));
        std::sort(plan.removals.begin(), plan.removals.end());
        QSet<qsizetype> replaced;
        std::size_t replacement = 0;
        puts.forEachElement([&](const JsonReader& put) {
            if (failure) return;
            auto id = put.member("id").toString();
            if (!id) return fail(std::move(id.error()));
            const qsizetype found = locate(*putPositions, replacement++, *id, lookup);
            if (found < 0 || gone.contains(found) || replaced.contains(found))
                return fail(refused(put, QStringLiteral("no record of this id to replace")));
            auto record = PutPlan<T>::read(base.at(found), put, placement);
            if (!record) return fail(std::move(record.error()));
            if constexpr (requires { record->record.id; }) {
                if (record->record.id != *id) return fail(refused(put, QStringLiteral("the record's id changed")));
            }
            replaced.insert(found);
            plan.puts.emplace_back(found, std::move(*record));
        });
        if (failure) return std::unexpected(std::move(*failure));
        const qsizetype finalSize = base.size() - qsizetype(plan.removals.size()) + adds.size();
        QSet<QString> added;
        qsizetype last = -1;
        qsizetype addsLeft = adds.size();
        adds.forEachElement([&](const JsonReader& add) {
            if (failure) return;
            auto position = add.member("at").toInt64();
            if (!position) return fail(std::move(position.error()));
            auto record = platform::JsonCodec<T>::decode(add.member("record"));
            if (!record) return fail(std::move(record.error()));
            // By id, the place after the record it followed, else the nearest one the list has that
            // leaves room for the additions after it.
            if (placement == Placement::byId && *position >= 0) {
                *position = std::max<qint64>(last + 1, std::min<qint64>(*position, finalSize - addsLeft));
                if (!plan.addsAfter) plan.addsAfter.emplace();
                const JsonReader after = add.member("after");
                plan.addsAfter->push_back(after.isString() ? after.toString().value() : QString());
            }
            --addsLeft;
            if (*position <= last || *position >= finalSize)
                return fail(refused(add, QStringLiteral("the position is not in the list")));
            const qsizetype there = indexOfId(base, record->id, lookup);
            if ((there >= 0 && !gone.contains(there)) || added.contains(record->id))
                return fail(refused(add, QStringLiteral("a record of this id is there")));
            last = *position;
            added.insert(record->id);
            plan.adds.emplace_back(*position, std::move(*record));
        });
        if (failure) return std::unexpected(std::move(*failure));
        return plan;
    }
}

template <class T>
void ListPlan<T>::apply(ListOf<T>& list) &&
{
    constexpr bool shared = std::is_same_v<ListOf<T>, TransactionList>;
    if (splice) {
        list.remove(spliceAt, spliceRemoved);
        for (qsizetype i = 0; i < splice->size(); ++i) list.insert(spliceAt + i, std::move((*splice)[i]));
        return;
    }
    for (auto& [at, put] : puts) {
        if constexpr (shared) list.replace(at, std::move(put.record));
        else std::move(put).apply(list[at]);
    }
    if (!removals.empty()) {
        if constexpr (shared) {
            // The records between the ones that leave, shared into one new list.
            TransactionList kept;
            kept.reserve(list.size() - qsizetype(removals.size()));
            qsizetype from = 0;
            for (qsizetype gone : removals) {
                kept.append(list.mid(from, gone - from));
                from = gone + 1;
            }
            kept.append(list.mid(from));
            list = std::move(kept);
        } else {
            // One pass that closes the gaps, however many records leave.
            qsizetype to = removals.front();
            std::size_t next = 0;
            for (qsizetype from = removals.front(); from < list.size(); ++from) {
                if (next < removals.size() && removals[next] == from) {
                    ++next;
                    continue;
                }
                list[to++] = std::move(list[from]);
            }
            list.resize(to);
        }
    }
    // In ascending order of where they end: the list before each position is already as it ends.
    // (A list grows at its front without moving its records, so a new first record is cheap.)
    if (!addsAfter) {
        for (auto& [at, record] : adds) list.insert(at, std::move(record));
        return;
    }
    if constexpr (Keyed<T>) {
    for (std::size_t i = 0; i < adds.size(); ++i) {
        qsizetype at = adds[i].first;
        if (const QString& after = (*addsAfter)[i]; !after.isEmpty()) {
            for (qsizetype j = 0; j < list.size(); ++j) {
                if (list.at(j).id == after) {
                    at = j + 1;
                    break;
                }
            }
        }
        list.insert(std::min(at, list.size()), std::move(adds[i].second));
    }
    }
}

std::expected<PutPlan<CreditLine>, DecodeError> PutPlan<CreditLine>::read(const CreditLine& old, const JsonReader& put,
                                                                         Placement placement)
{
    PutPlan plan;
    if (const JsonReader rest = put.member("line"); !rest.isMissing()) {
        auto decoded = platform::JsonCodec<CreditLine>::decode(rest);
        if (!decoded) return std::unexpected(std::move(decoded.error()));
        if (decoded->id != old.id) return std::unexpected(refused(rest, QStringLiteral("the card's id changed")));
        plan.rest = std::move(*decoded);
    }
    if (const JsonReader transactions = put.member("transactions"); !transactions.isMissing()) {
        auto list = ListPlan<Transaction>::read(old.transactions, transactions, placement);
        if (!list) return std::unexpected(std::move(list.error()));
        plan.transactions = std::make_shared<ListPlan<Transaction>>(std::move(*list));
    }
    return plan;
}

void PutPlan<CreditLine>::apply(CreditLine& target) &&
{
    if (rest) {
        TransactionList kept = std::move(target.transactions);
        target = std::move(*rest);
        target.transactions = std::move(kept);
    }
    if (transactions) std::move(*transactions).apply(target.transactions);
}

// The top-level members a newer version wrote (`AppData::unknownMembers`) change under this key.
constexpr std::string_view kUnknownMembersKey = "(unknownMembers)";

template <class Field>
constexpr bool isPlainList()
{
    using V = typename Field::Value;
    return IsList<V>::value && !Field::isOptional;
}

}  // namespace

void write(JsonWriter& w, const AppData& old, const AppData& now)
{
    w.beginObject();
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        const auto& a = old.*f.member;
        const auto& b = now.*f.member;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(a)>, QList<CreditLine>>) {
            if (sameCards(a, b)) return;
        } else if (a == b) {
            return;
        }
        w.key(f.key);
        if constexpr (isPlainList<Field>()) {
            writeListChange(w, a, b);
        } else {
            w.beginObject();
            if constexpr (Field::isOptional) {
                if (!b) {
                    w.field("unset", true);
                } else {
                    w.key("set");
                    Field::ValueCodec::encode(w, *b);
                }
            } else {
                w.key("set");
                Field::ValueCodec::encode(w, b);
            }
            w.endObject();
        }
    });
    if (!(old.unknownMembers == now.unknownMembers)) {
        // Under a key no field of the document can have, all of them at once: they are few.
        w.key(kUnknownMembersKey);
        w.beginObject();
        w.key("set");
        w.raw(now.unknownMembers.toObjectText());
        w.endObject();
    }
    w.endObject();
}

namespace {

// Every field's change read and checked against `document`, none made. A field whose change does
// not fit stops the whole delta, or, with `leftOut`, is counted there and left out.
std::expected<Prepared, DecodeError> prepareFields(AppData& document, const JsonReader& delta, Placement placement,
                                                  std::vector<std::function<void()>>& steps, qsizetype* leftOut)
{
    if (!delta.isObject()) return std::unexpected(delta.typeError("an object"));
    std::optional<DecodeError> failure;
    qsizetype known = 0;
    const auto refuse = [&](DecodeError error) {
        if (leftOut) ++*leftOut;
        else failure = std::move(error);
    };
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        const JsonReader change = delta.member(f.key);
        if (change.isMissing() || failure) return;
        ++known;
        auto* member = &(document.*f.member);
        if (!change.isObject()) return refuse(change.typeError("an object"));
        if constexpr (isPlainList<Field>()) {
            using Element = typename IsList<typename Field::Value>::Element;
            auto plan = ListPlan<Element>::read(*member, change, placement);
            if (!plan) return refuse(std::move(plan.error()));
            steps.push_back([member, plan = std::make_shared<ListPlan<Element>>(std::move(*plan))] {
                std::move(*plan).apply(*member);
            });
        } else {
            if (const JsonReader unset = change.member("unset"); !unset.isMissing()) {
                if constexpr (Field::isOptional) {
                    steps.push_back([member] { member->reset(); });
                } else {
                    refuse(refused(change, QStringLiteral("this field cannot be left out")));
                }
                return;
            }
            auto value = Field::ValueCodec::decode(change.member("set"));
            if (!value) return refuse(std::move(value.error()));
            steps.push_back([member, value = std::make_shared<typename Field::Value>(std::move(*value))] {
                *member = std::move(*value);
            });
        }
    });
    if (failure) return std::unexpected(std::move(*failure));
    if (const JsonReader change = delta.member(kUnknownMembersKey); !change.isMissing()) {
        ++known;
        const JsonReader set = change.member("set");
        if (!set.isObject()) {
            refuse(set.typeError("an object"));
            if (failure) return std::unexpected(std::move(*failure));
        } else {
            steps.push_back([&document, members = UnknownMembers::fromObject(set)] { document.unknownMembers = members; });
        }
    }
    // A member this version does not know would be lost silently.
    if (known != delta.size()) {
        if (!leftOut) return std::unexpected(refused(delta, QStringLiteral("a change of an unknown field")));
        *leftOut += delta.size() - known;
    }
    return Prepared::Access::make(std::move(steps));
}

}  // namespace

std::expected<Prepared, DecodeError> prepare(AppData& document, const JsonReader& delta, Placement placement)
{
    std::vector<std::function<void()>> steps;
    return prepareFields(document, delta, placement, steps, nullptr);
}

qsizetype applyWhatFits(AppData& document, const JsonReader& delta)
{
    std::vector<std::function<void()>> steps;
    qsizetype leftOut = 0;
    auto prepared = prepareFields(document, delta, Placement::byId, steps, &leftOut);
    if (!prepared) return delta.isObject() ? delta.size() : 1;
    std::move(*prepared).apply();
    return leftOut;
}

void Prepared::apply() &&
{
    for (auto& step : m_steps) step();
    m_steps.clear();
}

std::expected<void, DecodeError> applyInPlace(AppData& document, const JsonReader& delta, Placement placement)
{
    auto prepared = prepare(document, delta, placement);
    if (!prepared) return std::unexpected(std::move(prepared.error()));
    std::move(*prepared).apply();
    return {};
}

std::expected<AppData, DecodeError> apply(const AppData& base, const JsonReader& delta)
{
    AppData out = base;
    if (auto applied = applyInPlace(out, delta); !applied) return std::unexpected(std::move(applied.error()));
    return out;
}

}  // namespace pennrook::model::DocumentDelta
