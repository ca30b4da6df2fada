#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include "platform/JsonCodec.h"
#include "platform/JsonTape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

// The reader that record decoders need. What a record's header needs to declare its JSON form is in
// platform/JsonCodec.h, so that a change here rebuilds only what reads JSON; decoding large lists on
// several threads is in platform/JsonListInParallel.h, so that a decoder pulls in no thread
// templates.

namespace pennrook::platform {

// A read-only view of one value inside a parsed JSON document, with strict typed reads.
//
// A reader is a few words and is cheap to copy; it stays valid while its `JsonDocument` lives.
// Readers never build their key path while things go well: only when an error is made is the path
// worked out (by finding the value in its document), so decoding a large document pays nothing for
// the error texts it does not need.
class JsonReader {
    using Node = json_detail::Node;

public:
    enum class Type { missing, null, boolean, integer, number, string, array, object };

    JsonReader() = default;

    Type type() const
    {
        if (!m_node) return Type::missing;
        switch (m_node->kind) {
        case Node::null: return Type::null;
        case Node::boolean: return Type::boolean;
        case Node::int64:
        case Node::uint64: return Type::integer;
        case Node::number: return Type::number;
        case Node::string: return Type::string;
        case Node::array: return Type::array;
        case Node::object: return Type::object;
        }
        return Type::null;
    }
    // A key that is not there and a key whose value is null read alike almost everywhere; the two
    // are kept apart only for error texts.
    bool isMissing() const { return m_node == nullptr; }
    bool isNull() const { return m_node == nullptr || m_node->kind == Node::null; }
    bool isBool() const { return m_node && m_node->kind == Node::boolean; }
    bool isNumber() const
    {
        return m_node && (m_node->kind == Node::int64 || m_node->kind == Node::uint64 || m_node->kind == Node::number);
    }
    // A number written without fraction or exponent ("12", not "12.0").
    bool isIntegerLiteral() const { return m_node && (m_node->kind == Node::int64 || m_node->kind == Node::uint64); }
    bool isString() const { return m_node && m_node->kind == Node::string; }
    bool isArray() const { return m_node && m_node->kind == Node::array; }
    bool isObject() const { return m_node && m_node->kind == Node::object; }
    // How many values this one holds, itself and everything inside it counted: a measure of the
    // work of decoding it.
    quint32 span() const { return m_node ? m_node->next - quint32(m_node - m_base) : 0; }

    // Strict reads: a value of another JSON type is a typeMismatch, null a valueNotFound, a missing
    // key a keyNotFound. Integers must be exact: 3 and 3.0 read as 3, 3.5 and 2^63 fail. A number
    // too large for a double ("1e400") is refused as data corrupted.
    std::expected<bool, DecodeError> toBool() const;
    std::expected<qint64, DecodeError> toInt64() const;
    std::expected<int, DecodeError> toInt() const;
    std::expected<double, DecodeError> toDouble() const;
    std::expected<QString, DecodeError> toString() const;

    // Unchecked reads for code that has already looked at `type()`.
    bool boolValue() const { return m_node->v.boolean; }
    double numberValue() const
    {
        switch (m_node->kind) {
        case Node::int64: return double(m_node->v.int64);
        case Node::uint64: return double(m_node->v.uint64);
        case Node::number: return m_node->v.number;
        default: return 0;
        }
    }
    std::string_view stringView() const { return {m_node->v.text, m_node->length}; }
    // Whether a number holds a whole value exactly, and that value.
    std::optional<qint64> exactInteger() const
    {
        if (!m_node) return std::nullopt;
        switch (m_node->kind) {
        case Node::int64: return m_node->v.int64;
        case Node::uint64:
            if (m_node->v.uint64 > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
            return qint64(m_node->v.uint64);
        case Node::number:
            // Only when the number as written is that whole value (the parser looked): a double near
            // the bounds is a rounded one, and a literal just beyond them would pass for them.
            if (!m_node->exactWhole) return std::nullopt;
            return qint64(m_node->v.number);
        default: return std::nullopt;
        }
    }
    // A number written as an integer above the signed 64-bit range (up to 2^64 - 1).
    std::optional<quint64> largeUnsigned() const
    {
        if (m_node && m_node->kind == Node::uint64 && m_node->v.uint64 > std::uint64_t(std::numeric_limits<qint64>::max()))
            return m_node->v.uint64;
        return std::nullopt;
    }

    // Navigation. `member` of a key that is not there (or of a value that is not an object) gives a
    // missing reader that still knows its key, for error texts; the key must outlive the reader.
    JsonReader member(std::string_view key) const
    {
        if (isObject()) {
            const Node* child = m_node + 1;
            for (quint32 i = 0; i < m_node->length; ++i, child = m_base + child->next)
                if (child->keyLength == key.size() && !child->shadowed
                    && std::memcmp(child->key, key.data(), key.size()) == 0)
                    return JsonReader(m_base, child);
        }
        return missing(key);
    }
    bool contains(std::string_view key) const { return !member(key).isMissing(); }
    qsizetype size() const  // elements of a list, members of an object, else 0
    {
        if (isArray()) return qsizetype(m_node->length);
        if (isObject()) return qsizetype(m_node->length - m_node->v.uint64);  // less shadowed members
        return 0;
    }

    template <class F>  // f(const JsonReader& element)
    void forEachElement(F&& f) const
    {
        if (!isArray()) return;
        const Node* child = m_node + 1;
        for (quint32 i = 0; i < m_node->length; ++i, child = m_base + child->next) f(JsonReader(m_base, child));
    }
    template <class F>  // f(std::string_view key, const JsonReader& value), in the object's own order
    void forEachMember(F&& f) const
    {
        if (!isObject()) return;
        const Node* child = m_node + 1;
        for (quint32 i = 0; i < m_node->length; ++i, child = m_base + child->next)
            if (!child->shadowed) f(std::string_view(child->key, child->keyLength), JsonReader(m_base, child));
    }
    // Like std::all_of: calls `pred` on the elements (members) in order until one returns false.
    template <class F>  // bool pred(const JsonReader& element)
    bool allElements(F&& pred) const
    {
        if (!isArray()) return true;
        const Node* child = m_node + 1;
        for (quint32 i = 0; i < m_node->length; ++i, child = m_base + child->next)
            if (!pred(JsonReader(m_base, child))) return false;
        return true;
    }
    template <class F>  // bool pred(std::string_view key, const JsonReader& value)
    bool allMembers(F&& pred) const
    {
        if (!isObject()) return true;
        const Node* child = m_node + 1;
        for (quint32 i = 0; i < m_node->length; ++i, child = m_base + child->next)
            if (!child->shadowed && !pred(std::string_view(child->key, child->keyLength), JsonReader(m_base, child)))
                return false;
        return true;
    }
    // Whether two values were written alike: the same types in the same places, keys in the same
    // order, the same texts and numbers (a number's bits, so -0 and 0 differ). Two such values read
    // into the same records, so a reader of one may stand for the other.
    bool sameValue(const JsonReader& other) const;

    JsonReader at(qsizetype index) const
    {
        JsonReader found;
        qsizetype i = 0;
        allElements([&](const JsonReader& e) {
            if (i++ != index) return true;
            found = e;
            return false;
        });
        return found;
    }

    template <class T>
    std::expected<T, DecodeError> decode() const
    {
        return JsonCodec<T>::decode(*this);
    }

    // An error at this value (for a missing value, at its key).
    DecodeError error(DecodeError::Kind kind, QString description) const;
    // The error of a value whose JSON type is not `expected` ("text", "a number", ...): typeMismatch,
    // or valueNotFound/keyNotFound for null and missing values.
    DecodeError typeError(const char* expected) const;
    // The key path of this value, worked out by searching the document (see the class comment).
    QString path() const;

private:
    friend class JsonDocument;
    friend class JsonObjectReader;
    friend class json_detail::ThreadTexts;
    template <class>
    friend class json_detail::EarlyList;
    friend json_detail::EarlyListBase* json_detail::claimEarlyList(const JsonReader&, const std::type_info&);

    JsonReader(const Node* base, const Node* node) : m_base(base), m_node(node) {}
    // The value after this one in its list or object (for a value known to have one).
    JsonReader following() const { return JsonReader(m_base, m_base + m_node->next); }
    JsonReader missing(std::string_view key) const
    {
        JsonReader r;
        r.m_base = m_base;
        r.m_parent = m_node;
        r.m_key = key;
        return r;
    }

    const Node* m_base = nullptr;    // the document's first node
    const Node* m_node = nullptr;    // this value; nullptr when missing
    const Node* m_parent = nullptr;  // for a missing member: the value it was looked up in
    std::string_view m_key;          // and its key
};

// A parsed JSON text. Numbers are read exactly (the shortest text of a double reads back as the
// same double), strings are checked to be UTF-8, nesting is limited to 64 levels.
class JsonDocument {
public:
    static constexpr int maxDepth = 64;

    // The bytes are shared with the document (no copy) when given as a QByteArray. `depthLimit`
    // for a text that stands inside a larger one, so that it is refused as the whole would be.
    //
    // `earlyLists` names large lists of the top-level object (a document's cards) to decode on other
    // threads as their elements are parsed, each batch of elements as soon as it is complete: the
    // records are then mostly ready when the parse ends, and decoding the document takes them as
    // they are. A list of fewer values than one batch is left to be decoded as usual.
    static std::expected<JsonDocument, DecodeError> parse(const QByteArray& json, int depthLimit = maxDepth,
                                                          std::span<const JsonEarlyList> earlyLists = {});
    static std::expected<JsonDocument, DecodeError> parse(QByteArrayView json) { return parse(json.toByteArray()); }
    static std::expected<JsonDocument, DecodeError> parse(const char* json) { return parse(QByteArray(json)); }

    JsonReader root() const;

    template <class T>
    std::expected<T, DecodeError> decode() const
    {
        return root().decode<T>();
    }

private:
    std::shared_ptr<const json_detail::Tape> m_tape;
};

// Declared with the codecs (platform/JsonCodec.h).
template <class T>
std::expected<T, DecodeError> decodeJson(const QByteArray& json)
{
    std::span<const JsonEarlyList> early;
    if constexpr (requires { T::earlyLists(); }) early = T::earlyLists();
    auto doc = JsonDocument::parse(json, JsonDocument::maxDepth, early);
    if (!doc) return std::unexpected(std::move(doc.error()));
    return doc->decode<T>();
}
template <class T>
std::expected<T, DecodeError> decodeJson(QByteArrayView json)
{
    return decodeJson<T>(json.toByteArray());
}
template <class T>
std::expected<T, DecodeError> decodeJson(const char* json)
{
    return decodeJson<T>(QByteArray(json));
}

// Reads the members of one JSON object into a record. The first failure is kept and every read
// after it returns a default value, so a decoder is a straight list of fields ending in `finish`:
//
//   JsonObjectReader o(reader);
//   Card c;
//   c.id = o.required<QString>("id");
//   c.note = o.optional<QString>("note");
//   c.tags = o.optionalOr<QList<QString>>("tags", {});
//   return o.finish(std::move(c));
class JsonObjectReader {
public:
    explicit JsonObjectReader(const JsonReader& reader);
    // For a reader of a record by its table: the members are taken to stand in the order of the
    // reads, so each read looks only at the next member. `readAllInOrder` then says whether that
    // held; when it did not (a member out of order, unknown or repeated, or a failure), the record
    // is read again by a reader made without this.
    struct InReadOrder {};
    JsonObjectReader(const JsonReader& reader, InReadOrder);
    // The same for a record that keeps the members it does not know (what a newer version wrote):
    // a member `known` does not name is passed over where it stands, kept for `forEachPassedOver`,
    // so that such a record is still read in one pass. Where one stands before a required member,
    // or after the last one read, it is found at no cost to a record without any.
    using KnownKey = bool (*)(std::string_view key);
    JsonObjectReader(const JsonReader& reader, InReadOrder, KnownKey known);
    bool readAllInOrder()
    {
        if (!m_ordered || m_error || !m_reader.m_node) return false;
        while (m_cursorIndex < m_reader.m_node->length && passOverUnknown()) {}
        return m_cursorIndex == m_reader.m_node->length;
    }
    // The members passed over by a reader in read order, in the object's order.
    template <class F>  // f(std::string_view key, const JsonReader& value)
    void forEachPassedOver(F&& f) const
    {
        const auto each = [&](const json_detail::Node* child) {
            f(std::string_view(child->key, child->keyLength), JsonReader(m_reader.m_base, child));
        };
        for (quint32 i = 0; i < m_passedOverCount && i < fewPassedOver; ++i) each(m_passedOverFew[i]);
        for (const json_detail::Node* child : m_passedOverMore) each(child);
    }
    bool passedOverAny() const { return m_passedOverCount != 0; }

    // Each read decodes with `Codec` (by default the value type's JsonCodec), so a field with a JSON
    // form of its own (Base64 bytes, a tolerant enumeration) reads like any other.

    // Missing, null or of the wrong type: the record fails.
    template <class T, class Codec = JsonCodec<T>>
    T required(std::string_view key)
    {
        if (m_error) return T{};
        return take<T>(Codec::decode(lookup(key, true)));
    }
    // Missing or null: absent; a present value that fails to decode fails the record.
    template <class T, class Codec = JsonCodec<T>>
    std::optional<T> optional(std::string_view key)
    {
        if (m_error) return std::nullopt;
        const JsonReader value = lookup(key);
        if (value.isNull()) return std::nullopt;
        return take<T>(Codec::decode(value));
    }
    // Missing or null: `fallback`; a present value that fails to decode fails the record.
    template <class T, class Codec = JsonCodec<T>>
    T optionalOr(std::string_view key, T fallback)
    {
        auto v = optional<T, Codec>(key);
        return v ? std::move(*v) : std::move(fallback);
    }
    // Missing, null, or a number beyond a double's range: absent (for a figure that is dropped
    // rather than its whole record); a value of another type fails the record.
    std::optional<double> finiteOrAbsent(std::string_view key)
    {
        if (m_error) return std::nullopt;
        const JsonReader value = lookup(key);
        if (value.isNull()) return std::nullopt;
        if (value.isNumber() && !std::isfinite(value.numberValue())) return std::nullopt;
        return take<double>(value.toDouble());
    }
    // Any value that cannot be decoded is treated as missing; it never fails the record.
    template <class T, class Codec = JsonCodec<T>>
    std::optional<T> lenient(std::string_view key)
    {
        if (m_error) return std::nullopt;
        const JsonReader value = lookup(key);
        if (value.isNull()) return std::nullopt;
        return lenientValue<T, Codec>(value);
    }
    template <class T, class Codec = JsonCodec<T>>
    T lenientOr(std::string_view key, T fallback)
    {
        auto v = lenient<T, Codec>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

    JsonReader member(std::string_view key) const { return m_reader.member(key); }
    const JsonReader& reader() const { return m_reader; }

    // The members no read has taken (a reader made without `InReadOrder`): those of a newer
    // version, for a record that keeps them. `hasUnread` is a count, so a record read whole pays
    // nothing more.
    bool hasUnread() const { return !m_error && m_reader.isObject() && qsizetype(m_found) < m_reader.size(); }
    template <class F>  // f(std::string_view key, const JsonReader& value), in the object's own order
    void forEachUnread(F&& f) const
    {
        if (!m_reader.isObject()) return;
        const json_detail::Node* node = m_reader.m_node;
        const json_detail::Node* child = node + 1;
        for (quint32 i = 0; i < node->length; ++i, child = m_reader.m_base + child->next)
            if (!child->shadowed && !wasRead(i))
                f(std::string_view(child->key, child->keyLength), JsonReader(m_reader.m_base, child));
    }

    // Fails the record with an error of the caller's own (the first failure wins).
    void fail(DecodeError error)
    {
        if (!m_error) m_error = std::move(error);
    }
    bool ok() const { return !m_error.has_value(); }
    const std::optional<DecodeError>& error() const { return m_error; }

    // The record is moved once, into the answer (records are large: a document holds thousands).
    template <class T>
    std::expected<std::remove_cvref_t<T>, DecodeError> finish(T&& value)
    {
        if (m_error) return std::unexpected(std::move(*m_error));
        return std::expected<std::remove_cvref_t<T>, DecodeError>(std::in_place, std::forward<T>(value));
    }

private:
    // Records read their fields in the order their encoders write them, so the search starts where
    // the last one was found; a summary of the keys present answers most absent keys at once.
    JsonReader lookup(std::string_view key, bool required = false);
    // In read order: the member at the cursor passed over when `m_known` does not name it.
    bool passOverUnknown();
    static quint64 keyBit(const char* key, size_t length)
    {
        if (length == 0) return 1;
        return quint64(1) << ((length * 7 + quint8(key[0]) * 3 + quint8(key[length - 1]) * 13) & 63);
    }

    template <class T>
    T take(std::expected<T, DecodeError>&& result)
    {
        if (result) return std::move(*result);
        m_error = std::move(result.error());
        return T{};
    }
    template <class T, class Codec>
    static std::optional<T> lenientValue(const JsonReader& value);
    void markRead(quint32 index);
    bool wasRead(quint32 index) const;

    JsonReader m_reader;
    std::optional<DecodeError> m_error;
    const json_detail::Node* m_cursor = nullptr;  // the member after the last one found
    quint32 m_cursorIndex = 0;
    quint64 m_keys = 0;
    quint64 m_readLow = 0;              // members 0-63 a read took
    std::vector<quint32> m_readHigh;    // and any further ones (objects that large are rare)
    quint32 m_found = 0;
    bool m_ordered = false;
    KnownKey m_known = nullptr;
    quint32 m_knownAt = ~quint32(0);  // the cursor's member, once `m_known` named it
    // Once a member was passed over, each read that misses looks for more.
    bool m_passingOver = false;
    // The members passed over: a newer version adds a few to a record, kept here without allocating.
    static constexpr quint32 fewPassedOver = 4;
    quint32 m_passedOverCount = 0;
    const json_detail::Node* m_passedOverFew[fewPassedOver] = {};
    std::vector<const json_detail::Node*> m_passedOverMore;
};

namespace json_detail {
// Scalar reads without an error text, for lenient fields (no path search for a value we drop).
std::optional<bool> quietBool(const JsonReader& r);
std::optional<qint64> quietInt64(const JsonReader& r);
std::optional<double> quietDouble(const JsonReader& r);
std::optional<QString> quietString(const JsonReader& r);
}  // namespace json_detail

template <class T, class Codec>
std::optional<T> JsonObjectReader::lenientValue(const JsonReader& value)
{
    if constexpr (!std::is_same_v<Codec, JsonCodec<T>>) {
        auto r = Codec::decode(value);
        if (!r) return std::nullopt;
        return std::move(*r);
    } else if constexpr (std::is_same_v<T, bool>) {
        return json_detail::quietBool(value);
    } else if constexpr (std::is_same_v<T, qint64>) {
        return json_detail::quietInt64(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return json_detail::quietDouble(value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return json_detail::quietString(value);
    } else {
        auto r = value.template decode<T>();
        if (!r) return std::nullopt;
        return std::move(*r);
    }
}

// ---- Decoders of the plain value types (declared with their codecs) -----------------------------

inline std::expected<bool, DecodeError> JsonCodec<bool>::decode(const JsonReader& r) { return r.toBool(); }
inline std::expected<qint64, DecodeError> JsonCodec<qint64>::decode(const JsonReader& r) { return r.toInt64(); }
inline std::expected<int, DecodeError> JsonCodec<int>::decode(const JsonReader& r) { return r.toInt(); }
inline std::expected<double, DecodeError> JsonCodec<double>::decode(const JsonReader& r) { return r.toDouble(); }
inline std::expected<QString, DecodeError> JsonCodec<QString>::decode(const JsonReader& r) { return r.toString(); }

// Decodes each element of the list `r` as a `T` and hands it to `add`, up to the first that fails;
// returns that one's error.
template <class T, class Add>
std::optional<DecodeError> decodeElements(const JsonReader& r, Add&& add)
{
    std::optional<DecodeError> failure;
    r.forEachElement([&](const JsonReader& element) {
        if (failure) return;
        auto v = JsonCodec<T>::decode(element);
        if (v)
            add(std::move(*v));
        else
            failure = std::move(v.error());
    });
    return failure;
}

template <class T>
std::expected<QList<T>, DecodeError> JsonCodec<QList<T>>::decode(const JsonReader& r)
{
    if (!r.isArray()) return std::unexpected(r.typeError("a list"));
    QList<T> out;
    out.reserve(r.size());
    if (auto failure = decodeElements<T>(r, [&](T&& v) { out.append(std::move(v)); }))
        return std::unexpected(std::move(*failure));
    return out;
}

template <class T>
std::expected<QMap<QString, T>, DecodeError> JsonCodec<QMap<QString, T>>::decode(const JsonReader& r)
{
    if (!r.isObject()) return std::unexpected(r.typeError("an object"));
    QMap<QString, T> out;
    std::optional<DecodeError> failure;
    r.forEachMember([&](std::string_view key, const JsonReader& value) {
        if (failure) return;
        auto v = JsonCodec<T>::decode(value);
        if (v)
            out.insert(QString::fromUtf8(key.data(), qsizetype(key.size())), std::move(*v));
        else
            failure = std::move(v.error());
    });
    if (failure) return std::unexpected(std::move(*failure));
    return out;
}

template <JsonEnum E>
std::expected<E, DecodeError> JsonCodec<E>::decode(const JsonReader& r)
{
    if (!r.isString()) return std::unexpected(r.typeError("text"));
    if (auto e = fromRawString<E>(r.stringView())) return *e;
    return std::unexpected(r.error(DecodeError::Kind::dataCorrupted,
                                   QStringLiteral("Unknown value \"%1\"").arg(QString::fromUtf8(
                                       r.stringView().data(), qsizetype(r.stringView().size())))));
}

}  // namespace pennrook::platform
