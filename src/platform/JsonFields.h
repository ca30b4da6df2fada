#pragma once

#include "platform/CompactOptional.h"
#include "platform/JsonReader.h"
#include "platform/JsonUnknownMembers.h"
#include "platform/JsonWriter.h"

#include <QtCore/QString>

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <expected>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pennrook::platform {

// A record's JSON form, written once as a table of its fields that both directions read:
//
//   template <>
//   struct pennrook::platform::JsonFields<Card> {
//       using R = Card;
//       static constexpr auto fields = JsonFieldTable{
//           field::required("id", &R::id),
//           field::optional("note", &R::note),     // a std::optional member
//           field::orDefault("tags", &R::tags),
//       };
//   };
//
//   std::expected<Card, DecodeError> Card::decode(const JsonReader& r) { return decodeRecord<Card>(r); }
//   void Card::encode(JsonWriter& w) const { encodeRecord(w, *this); }
//
// Keys are written in the table's order and read in the same order, so the first failure is that
// of the earliest key. The table must name every member of the record exactly once, which is
// checked as it compiles: equality compares every member, and a member the JSON form forgot would
// make a record that does not come back equal from its own text.
//
// A record may also keep the members its table does not name (a newer version's), in a member
// `UnknownMembers unknownMembers` outside the table: they are read into it and written back after
// the table's members.
template <class Record>
struct JsonFields;

template <class Record>
concept KeepsUnknownMembers = requires(Record& r) {
    { r.unknownMembers } -> std::same_as<UnknownMembers&>;
};

// How a field reads when it is missing, null or of a value it cannot decode, and when it is written.
enum class FieldRule {
    required,   // missing, null or unreadable: the record fails. Always written.
    optional,   // a std::optional member (or a compact one: OptionalText, OptionalDouble): missing or
                // null reads as absent, unreadable fails the record. Written only when present, never
                // as null.
    orDefault,  // missing or null reads as the default, unreadable fails the record. Always written.
    lenient,    // missing, null and unreadable all read as absent (a std::optional member) or as the
                // default; never fails the record. Written like `optional` or `orDefault`.
};

namespace json_detail {

template <class T>
struct MemberValue {
    using type = T;
    static constexpr bool isOptional = false;
};
template <class T>
struct MemberValue<std::optional<T>> {
    using type = T;
    static constexpr bool isOptional = true;
};
template <>
struct MemberValue<OptionalText> {
    using type = QString;
    static constexpr bool isOptional = true;
};
template <>
struct MemberValue<OptionalDouble> {
    using type = double;
    static constexpr bool isOptional = true;
};

// An optional member takes the value read; optional text shares the store of a text repeated across
// the records just read (see OptionalText::sharedFrom).
template <class M, class V>
void assignRead(M& member, std::optional<V>&& value)
{
    if constexpr (std::is_same_v<M, OptionalText>)
        member = OptionalText::sharedFrom(std::move(value));
    else
        member = std::move(value);
}

}  // namespace json_detail

// One row of a table. `Codec` reads and writes the value (the JsonCodec of the member's value type
// unless the row names another). `fallback` is what a missing `orDefault` or `lenient` value of a
// plain member reads as; without one, the member keeps the value it has in a new record (for a
// std::optional member: absent).
template <FieldRule Rule, class Record, class Member, class Codec>
struct JsonField {
    using Value = typename json_detail::MemberValue<Member>::type;
    using ValueCodec = Codec;
    static constexpr bool isOptional = json_detail::MemberValue<Member>::isOptional;

    std::string_view key;
    Member Record::*member;
    Member (*fallback)() = nullptr;
};

namespace json_detail {
template <std::size_t I, class Field>
struct FieldSlot {
    Field field;
};
template <class Indices, class... Fields>
class FieldRows;
template <std::size_t... I, class... Fields>
class FieldRows<std::index_sequence<I...>, Fields...> : FieldSlot<I, Fields>... {
public:
    constexpr explicit FieldRows(Fields... fields) : FieldSlot<I, Fields>{fields}... {}

    // Calls `fn` on every row in order.
    template <class Fn>
    constexpr void forEach(Fn&& fn) const
    {
        (fn(static_cast<const FieldSlot<I, Fields>&>(*this).field), ...);
    }
};
}  // namespace json_detail

// The rows of one record's table, in order. (Not a std::tuple: the tables are compiled wherever the
// records' JSON form is used, and a tuple of thirty rows costs the compiler many times more.)
template <class... Fields>
struct JsonFieldTable : json_detail::FieldRows<std::index_sequence_for<Fields...>, Fields...> {
    static constexpr std::size_t size = sizeof...(Fields);
    constexpr JsonFieldTable(Fields... fields)
        : json_detail::FieldRows<std::index_sequence_for<Fields...>, Fields...>(fields...)
    {
    }
};
template <class... Fields>
JsonFieldTable(Fields...) -> JsonFieldTable<Fields...>;

// The rows, by rule. A row may name its own codec first: `field::optional<Base64Files>("files", &R::files)`.
namespace field {

template <class Codec, class Member>
using CodecFor = std::conditional_t<std::is_void_v<Codec>, JsonCodec<typename json_detail::MemberValue<Member>::type>,
                                    Codec>;

template <class Codec = void, class R, class M>
constexpr auto required(std::string_view key, M R::*member)
{
    static_assert(!json_detail::MemberValue<M>::isOptional, "a required field is a plain member");
    return JsonField<FieldRule::required, R, M, CodecFor<Codec, M>>{key, member};
}

template <class Codec = void, class R, class M>
constexpr auto optional(std::string_view key, M R::*member)
{
    static_assert(json_detail::MemberValue<M>::isOptional, "an optional field is a std::optional member or a compact one");
    return JsonField<FieldRule::optional, R, M, CodecFor<Codec, M>>{key, member};
}

template <class Codec = void, class R, class M>
constexpr auto orDefault(std::string_view key, M R::*member, M (*fallback)() = nullptr)
{
    static_assert(!json_detail::MemberValue<M>::isOptional, "a field with a default is a plain member");
    return JsonField<FieldRule::orDefault, R, M, CodecFor<Codec, M>>{key, member, fallback};
}

template <class Codec = void, class R, class M>
constexpr auto lenient(std::string_view key, M R::*member, M (*fallback)() = nullptr)
{
    return JsonField<FieldRule::lenient, R, M, CodecFor<Codec, M>>{key, member, fallback};
}

}  // namespace field

// An enumeration whose raw strings the record does not know (written by a newer version) read as
// `Fallback` instead of failing it; a value that is not text still fails.
template <JsonEnum E, E Fallback>
struct JsonEnumOr {
    static std::expected<E, DecodeError> decode(const JsonReader& r)
    {
        if (!r.isString()) return std::unexpected(r.typeError("text"));
        return fromRawString<E>(r.stringView()).value_or(Fallback);
    }
    static void encode(JsonWriter& w, E value) { JsonCodec<E>::encode(w, value); }
};

namespace json_detail {

// Stand for the value of a member when the members of an aggregate are counted by how many values
// its braces take. Text has a stand-in of its own: QList<QString> has a constructor for anything
// that converts to QString, which would take a stand-in for every type and then fail to compile.
struct AnyMember {
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, QString>)
    operator T&() const&&;
};
struct AnyText {
    operator QString&() const&&;
};

template <class T, class... Taken>
consteval std::size_t memberCount()
{
    if constexpr (requires { T{Taken{}..., AnyMember{}}; })
        return memberCount<T, Taken..., AnyMember>();
    else if constexpr (requires { T{Taken{}..., AnyText{}}; })
        return memberCount<T, Taken..., AnyText>();
    else
        return sizeof...(Taken);
}

template <class A, class B>
constexpr bool sameField(const A& a, const B& b)
{
    if (a.key == b.key) return true;
    if constexpr (std::is_same_v<decltype(a.member), decltype(b.member)>)
        return a.member == b.member;
    else
        return false;
}

// Every member in the table, and every key and member once.
template <class Record, class Table>
consteval bool namesEveryMemberOnce(const Table& table)
{
    if (Table::size + (KeepsUnknownMembers<Record> ? 1 : 0) != memberCount<Record>()) return false;
    bool once = true;
    table.forEach([&](const auto& a) {
        int matches = 0;
        table.forEach([&](const auto& b) { matches += sameField(a, b) ? 1 : 0; });
        once = once && matches == 1;
    });
    return once;
}

template <FieldRule Rule, class R, class M, class Codec>
void readField(JsonObjectReader& o, R& record, const JsonField<Rule, R, M, Codec>& f)
{
    using Field = JsonField<Rule, R, M, Codec>;
    using V = typename Field::Value;
    M& member = record.*f.member;
    if constexpr (Rule == FieldRule::required) {
        member = o.required<V, Codec>(f.key);
    } else if constexpr (Rule == FieldRule::optional) {
        assignRead(member, o.optional<V, Codec>(f.key));
    } else {
        std::optional<V> v = Rule == FieldRule::lenient ? o.lenient<V, Codec>(f.key) : o.optional<V, Codec>(f.key);
        if constexpr (Field::isOptional) {
            assignRead(member, std::move(v));
        } else if (v) {
            member = std::move(*v);
        } else if (f.fallback) {
            member = f.fallback();
        }
    }
}

template <FieldRule Rule, class R, class M, class Codec>
void writeField(JsonWriter& w, const R& record, const JsonField<Rule, R, M, Codec>& f)
{
    const M& member = record.*f.member;
    if constexpr (JsonField<Rule, R, M, Codec>::isOptional) {
        if (!member) return;
        w.key(f.key);
        Codec::encode(w, *member);
    } else {
        w.key(f.key);
        Codec::encode(w, member);
    }
}

// Where a key is first looked for in a table of keys by their hash: its length and three of its
// bytes tell apart the keys of one record's table nearly always.
constexpr std::size_t keySlot(std::string_view key, std::size_t mask)
{
    if (key.empty()) return 0;
    const std::size_t h = key.size() * 0x9E3779B1u + quint8(key[0]) * 0x85EBCA77u
                          + quint8(key[key.size() / 2]) * 0xC2B2AE3Du + quint8(key.back()) * 0x27D4EB2Fu;
    return (h ^ (h >> 15)) & mask;
}

// The keys of a record's table in open addressing (a slot without a key holds a null view), at
// most half the slots taken, so that a key is found or ruled out by one or two comparisons.
template <class Record>
struct RowKeys {
    static constexpr std::size_t rows = std::remove_cvref_t<decltype(JsonFields<Record>::fields)>::size;
    static constexpr std::size_t slots = std::bit_ceil(rows * 2 < 8 ? std::size_t(8) : rows * 2);
    static constexpr std::array<std::string_view, slots> table = [] {
        std::array<std::string_view, slots> t{};
        JsonFields<Record>::fields.forEach([&](const auto& f) {
            std::size_t i = keySlot(f.key, slots - 1);
            while (t[i].data() != nullptr) i = (i + 1) & (slots - 1);
            t[i] = f.key;
        });
        return t;
    }();

    static bool contains(std::string_view key)
    {
        for (std::size_t i = keySlot(key, slots - 1);; i = (i + 1) & (slots - 1)) {
            const std::string_view row = table[i];
            if (row.data() == nullptr) return false;
            if (row.size() == key.size() && std::memcmp(row.data(), key.data(), key.size()) == 0) return true;
        }
    }
};

// Whether `key` is a row of the record's table.
template <class Record>
bool isRowKey(std::string_view key)
{
    return RowKeys<Record>::contains(key);
}

// A reader in read order for the record: one that keeps unknown members passes them over.
template <class Record>
JsonObjectReader inReadOrder(const JsonReader& reader)
{
    if constexpr (KeepsUnknownMembers<Record>)
        return JsonObjectReader(reader, JsonObjectReader::InReadOrder{}, &isRowKey<Record>);
    else return JsonObjectReader(reader, JsonObjectReader::InReadOrder{});
}

// What a reader in read order passed over, kept in the record.
template <class Record>
void keepPassedOver(const JsonObjectReader& o, Record& record)
{
    if constexpr (KeepsUnknownMembers<Record>) {
        if (!o.passedOverAny()) return;
        // Written in one piece, as a writer puts them in an object, by one writer each thread keeps
        // for it (a document of a newer version has such members in every record).
        thread_local JsonWriter w(256);
        w.restart();
        bool first = true;
        bool copied = true;
        o.forEachPassedOver([&](std::string_view key, const JsonReader& value) {
            copied = copied && w.copiedMember(key, value, std::exchange(first, false));
        });
        if (copied) {
            record.unknownMembers = UnknownMembers::fromWritten(w.writtenSoFar());
            return;
        }
        // A number too large to write: written as any writer writes it (null).
        w.restart();
        w.beginObject();
        o.forEachPassedOver([&](std::string_view key, const JsonReader& value) {
            w.key(key);
            w.copy(value);
        });
        w.endObject();
        const QByteArrayView text = w.writtenSoFar();
        if (text.size() > 2) record.unknownMembers = UnknownMembers::fromWritten(text.sliced(1, text.size() - 2));
    }
}

// The members no row read, kept in the record that keeps them.
template <class Record>
void keepUnread(const JsonObjectReader& o, Record& record)
{
    if constexpr (KeepsUnknownMembers<Record>) {
        if (!o.hasUnread()) return;
        UnknownMembers::Builder kept;
        o.forEachUnread([&](std::string_view key, const JsonReader& value) {
            JsonWriter w(64);
            w.copy(value);
            if (auto text = w.finish()) kept.append(QByteArrayView(key.data(), qsizetype(key.size())), *text);
        });
        record.unknownMembers = kept.done();
    }
}

}  // namespace json_detail

// Reads a record by its table. `exceptKey` leaves one field out (it keeps the value of a new
// record), for a caller that has already read that member some other way.
template <class Record>
std::expected<Record, DecodeError> decodeRecord(const JsonReader& reader, std::string_view exceptKey = {})
{
    constexpr const auto& fields = JsonFields<Record>::fields;
    static_assert(json_detail::namesEveryMemberOnce<Record>(fields),
                  "the field table must name every member of the record, each once and under its own key");
    // Records are read as they are written, keys in the table's order, so each key is first looked
    // for in the member after the last one read; anything else is read again the general way.
    if (exceptKey.empty()) {
        JsonObjectReader o = json_detail::inReadOrder<Record>(reader);
        Record record{};
        fields.forEach([&](const auto& f) { json_detail::readField(o, record, f); });
        if (o.readAllInOrder()) {
            json_detail::keepPassedOver(o, record);
            return o.finish(std::move(record));
        }
    }
    JsonObjectReader o(reader);
    Record record{};
    fields.forEach([&](const auto& f) {
        if (exceptKey.empty() || f.key != exceptKey) json_detail::readField(o, record, f);
    });
    if (exceptKey.empty()) json_detail::keepUnread(o, record);
    return o.finish(std::move(record));
}

// The same into `record`, a record as made new, for a list that makes its records where it keeps
// them: answers the failure, if any (`record` then holds what was read before it).
template <class Record>
std::optional<DecodeError> decodeRecordInto(const JsonReader& reader, Record& record)
{
    constexpr const auto& fields = JsonFields<Record>::fields;
    static_assert(json_detail::namesEveryMemberOnce<Record>(fields),
                  "the field table must name every member of the record, each once and under its own key");
    {
        JsonObjectReader o = json_detail::inReadOrder<Record>(reader);
        fields.forEach([&](const auto& f) { json_detail::readField(o, record, f); });
        if (o.readAllInOrder()) {
            json_detail::keepPassedOver(o, record);
            return std::nullopt;
        }
    }
    record = Record{};
    JsonObjectReader o(reader);
    fields.forEach([&](const auto& f) { json_detail::readField(o, record, f); });
    json_detail::keepUnread(o, record);
    return o.error();
}

// The lists of a record's table read with `JsonListInParallel`, to decode while the record's text is
// still being parsed (see `JsonDocument::parse`).
template <class Record>
std::vector<JsonEarlyList> earlyListsOf()
{
    std::vector<JsonEarlyList> lists;
    JsonFields<Record>::fields.forEach([&](const auto& f) {
        using Codec = typename std::remove_cvref_t<decltype(f)>::ValueCodec;
        if constexpr (requires { Codec::earlyList(); }) lists.push_back({f.key, &Codec::earlyList});
    });
    return lists;
}

// Writes a record by its table: an object with the keys in the table's order.
template <class Record>
void encodeRecord(JsonWriter& w, const Record& record)
{
    constexpr const auto& fields = JsonFields<Record>::fields;
    static_assert(json_detail::namesEveryMemberOnce<Record>(fields),
                  "the field table must name every member of the record, each once and under its own key");
    w.beginObject();
    fields.forEach([&](const auto& f) { json_detail::writeField(w, record, f); });
    if constexpr (KeepsUnknownMembers<Record>) record.unknownMembers.write(w);
    w.endObject();
}

}  // namespace pennrook::platform
