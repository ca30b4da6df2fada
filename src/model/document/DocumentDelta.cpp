#include "model/document/DocumentDelta.h"

#include "model/document/RecordFields.h"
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

DecodeError refused(const JsonReader& at, const QString& why)
{
    return at.error(DecodeError::Kind::dataCorrupted, why);
}

// The part both lists share at their start and at their end (equal lists share it all), found by
// comparing records, which costs little where the two share storage.
template <class T>
std::pair<qsizetype, qsizetype> commonEnds(const QList<T>& old, const QList<T>& now)
{
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype prefix = 0;
    while (prefix < shorter && old.at(prefix) == now.at(prefix)) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && old.at(old.size() - 1 - suffix) == now.at(now.size() - 1 - suffix)) ++suffix;
    return {prefix, suffix};
}

template <Keyed T>
bool idsUnique(const QList<T>& list)
{
    QSet<QString> seen;
    seen.reserve(list.size());
    for (const T& record : list) {
        if (seen.contains(record.id)) return false;
        seen.insert(record.id);
    }
    return true;
}

// A replaced record: whole, except a card, whose transactions say only what changed among them.
template <class T>
void writePut(JsonWriter& w, const T& old, const T& now)
{
    (void)old;
    platform::JsonCodec<T>::encode(w, now);
}

template <class T>
void writeListChange(JsonWriter& w, const QList<T>& old, const QList<T>& now);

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
    if (!(old.transactions == now.transactions)) {
        w.key("transactions");
        writeListChange(w, old.transactions, now.transactions);
    }
    w.endObject();
}

template <class T>
void writeSplice(JsonWriter& w, const QList<T>& now, qsizetype at, qsizetype removed, qsizetype inserted)
{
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

// The change of a list, as an object: records by id where the records have ids that do not repeat,
// else the one stretch that differs, by position.
template <class T>
void writeListChange(JsonWriter& w, const QList<T>& old, const QList<T>& now)
{
    const auto [prefix, suffix] = commonEnds(old, now);
    const qsizetype oldEnd = old.size() - suffix;
    const qsizetype nowEnd = now.size() - suffix;
    w.beginObject();
    if constexpr (Keyed<T>) {
        if (idsUnique(old) && idsUnique(now)) {
            // Only the middle stretches can differ, and an id of one of them appears nowhere else in
            // the other list (the ends hold the same ids in both).
            QHash<QString, qsizetype> oldAt;
            for (qsizetype i = prefix; i < oldEnd; ++i) oldAt.insert(old.at(i).id, i);
            QSet<QString> nowIds;
            for (qsizetype i = prefix; i < nowEnd; ++i) nowIds.insert(now.at(i).id);
            // The records kept must keep their order, or the change is told as a stretch.
            bool inOrder = true;
            qsizetype last = -1;
            for (qsizetype i = prefix; i < nowEnd && inOrder; ++i) {
                const auto found = oldAt.constFind(now.at(i).id);
                if (found == oldAt.cend()) continue;
                inOrder = *found > last;
                last = *found;
            }
            if (inOrder) {
                bool any = false;
                for (qsizetype i = prefix; i < oldEnd; ++i) {
                    if (nowIds.contains(old.at(i).id)) continue;
                    if (!any) {
                        w.key("remove");
                        w.beginArray();
                        any = true;
                    }
                    w.string(old.at(i).id);
                }
                if (any) w.endArray();
                any = false;
                for (qsizetype i = prefix; i < nowEnd; ++i) {
                    const auto found = oldAt.constFind(now.at(i).id);
                    if (found == oldAt.cend() || old.at(*found) == now.at(i)) continue;
                    if (!any) {
                        w.key("put");
                        w.beginArray();
                        any = true;
                    }
                    writePut(w, old.at(*found), now.at(i));
                }
                if (any) w.endArray();
                any = false;
                for (qsizetype i = prefix; i < nowEnd; ++i) {
                    if (oldAt.contains(now.at(i).id)) continue;
                    if (!any) {
                        w.key("add");
                        w.beginArray();
                        any = true;
                    }
                    w.beginObject();
                    w.field("at", qint64(i));
                    w.key("record");
                    platform::JsonCodec<T>::encode(w, now.at(i));
                    w.endObject();
                }
                if (any) w.endArray();
                w.endObject();
                return;
            }
        }
    }
    writeSplice(w, now, prefix, oldEnd - prefix, nowEnd - prefix);
    w.endObject();
}

// Applying is done in two steps: every change of a delta is read and checked against the document
// first, and only then made, so that a delta that does not fit changes nothing; and the lists are
// changed where they are (a document read at start-up owns its lists), so that replaying many
// small changes onto a card of thousands of transactions does not copy them once per change.

template <class T>
qsizetype indexOfId(const QList<T>& list, const QString& id, const QHash<QString, qsizetype>* index)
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
    static std::expected<PutPlan, DecodeError> read(const T& old, const JsonReader& put)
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
    static std::expected<PutPlan, DecodeError> read(const CreditLine& old, const JsonReader& put);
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

    static std::expected<ListPlan, DecodeError> read(const QList<T>& base, const JsonReader& change);
    void apply(QList<T>& list) &&;
};

template <class T>
std::expected<ListPlan<T>, DecodeError> ListPlan<T>::read(const QList<T>& base, const JsonReader& change)
{
    if (!change.isObject()) return std::unexpected(change.typeError("an object"));
    ListPlan plan;
    if (const JsonReader splice = change.member("splice"); !splice.isMissing()) {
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
        for (const JsonReader* list : {&removals, &puts, &adds})
            if (!list->isMissing() && !list->isArray()) return std::unexpected(list->typeError("a list"));
        // A few ids are looked for one by one; many at once through an index.
        std::optional<QHash<QString, qsizetype>> index;
        if (removals.size() + puts.size() + adds.size() > 16) {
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
        removals.forEachElement([&](const JsonReader& id) {
            if (failure) return;
            auto text = id.toString();
            if (!text) return fail(std::move(text.error()));
            const qsizetype found = indexOfId(base, *text, lookup);
            if (found < 0 || gone.contains(found)) return fail(refused(id, QStringLiteral("no record of this id to remove")));
            gone.insert(found);
            plan.removals.push_back(found);
        });
        if (failure) return std::unexpected(std::move(*failure));
        std::sort(plan.removals.begin(), plan.removals.end());
        QSet<qsizetype> replaced;
        puts.forEachElement([&](const JsonReader& put) {
            if (failure) return;
            auto id = put.member("id").toString();
            if (!id) return fail(std::move(id.error()));
            const qsizetype found = indexOfId(base, *id, lookup);
            if (found < 0 || gone.contains(found) || replaced.contains(found))
                return fail(refused(put, QStringLiteral("no record of this id to replace")));
            auto record = PutPlan<T>::read(base.at(found), put);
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
        adds.forEachElement([&](const JsonReader& add) {
            if (failure) return;
            auto position = add.member("at").toInt64();
            if (!position) return fail(std::move(position.error()));
            auto record = platform::JsonCodec<T>::decode(add.member("record"));
            if (!record) return fail(std::move(record.error()));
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
void ListPlan<T>::apply(QList<T>& list) &&
{
    if (splice) {
        list.remove(spliceAt, spliceRemoved);
        for (qsizetype i = 0; i < splice->size(); ++i) list.insert(spliceAt + i, std::move((*splice)[i]));
        return;
    }
    for (auto& [at, put] : puts) std::move(put).apply(list[at]);
    if (!removals.empty()) {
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
    // In ascending order of where they end: the list before each position is already as it ends.
    // (A list grows at its front without moving its records, so a new first record is cheap.)
    for (auto& [at, record] : adds) list.insert(at, std::move(record));
}

std::expected<PutPlan<CreditLine>, DecodeError> PutPlan<CreditLine>::read(const CreditLine& old, const JsonReader& put)
{
    PutPlan plan;
    if (const JsonReader rest = put.member("line"); !rest.isMissing()) {
        auto decoded = platform::JsonCodec<CreditLine>::decode(rest);
        if (!decoded) return std::unexpected(std::move(decoded.error()));
        if (decoded->id != old.id) return std::unexpected(refused(rest, QStringLiteral("the card's id changed")));
        plan.rest = std::move(*decoded);
    }
    if (const JsonReader transactions = put.member("transactions"); !transactions.isMissing()) {
        auto list = ListPlan<Transaction>::read(old.transactions, transactions);
        if (!list) return std::unexpected(std::move(list.error()));
        plan.transactions = std::make_shared<ListPlan<Transaction>>(std::move(*list));
    }
    return plan;
}

void PutPlan<CreditLine>::apply(CreditLine& target) &&
{
    if (rest) {
        QList<Transaction> kept = std::move(target.transactions);
        target = std::move(*rest);
        target.transactions = std::move(kept);
    }
    if (transactions) std::move(*transactions).apply(target.transactions);
}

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
        if (a == b) return;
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
    w.endObject();
}

std::expected<Prepared, DecodeError> prepare(AppData& document, const JsonReader& delta)
{
    if (!delta.isObject()) return std::unexpected(delta.typeError("an object"));
    std::optional<DecodeError> failure;
    qsizetype known = 0;
    // Every field's change read and checked first; one that does not fit stops the whole delta.
    Prepared prepared;
    auto& steps = prepared.m_steps;
    platform::JsonFields<AppData>::fields.forEach([&](const auto& f) {
        using Field = std::remove_cvref_t<decltype(f)>;
        const JsonReader change = delta.member(f.key);
        if (change.isMissing() || failure) return;
        ++known;
        auto* member = &(document.*f.member);
        if (!change.isObject()) {
            failure = change.typeError("an object");
            return;
        }
        if constexpr (isPlainList<Field>()) {
            using Element = typename IsList<typename Field::Value>::Element;
            auto plan = ListPlan<Element>::read(*member, change);
            if (!plan) {
                failure = std::move(plan.error());
                return;
            }
            steps.push_back([member, plan = std::make_shared<ListPlan<Element>>(std::move(*plan))] {
                std::move(*plan).apply(*member);
            });
        } else {
            if (const JsonReader unset = change.member("unset"); !unset.isMissing()) {
                if constexpr (Field::isOptional) {
                    steps.push_back([member] { member->reset(); });
                } else {
                    failure = refused(change, QStringLiteral("this field cannot be left out"));
                }
                return;
            }
            auto value = Field::ValueCodec::decode(change.member("set"));
            if (!value) {
                failure = std::move(value.error());
                return;
            }
            steps.push_back([member, value = std::make_shared<typename Field::Value>(std::move(*value))] {
                *member = std::move(*value);
            });
        }
    });
    if (failure) return std::unexpected(std::move(*failure));
    // A member this version does not know would be lost silently.
    if (known != delta.size()) return std::unexpected(refused(delta, QStringLiteral("a change of an unknown field")));
    return prepared;
}

void Prepared::apply() &&
{
    for (auto& step : m_steps) step();
    m_steps.clear();
}

std::expected<void, DecodeError> applyInPlace(AppData& document, const JsonReader& delta)
{
    auto prepared = prepare(document, delta);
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
