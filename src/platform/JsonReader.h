#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include "platform/HeapTuning.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace pennrook::platform {

class JsonReader;
class JsonWriter;

// Why a JSON text could not be read into a value. `path` names the place in the document where it
// happened, written as keys joined by "." with list positions in brackets
// ("creditLines[2].transactions[0].amount"); it is empty for the top level and for syntax errors.
struct DecodeError {
    enum class Kind {
        syntax,         // not JSON at all, or nested too deeply
        typeMismatch,   // a value of the wrong JSON type, or a number that does not fit
        valueNotFound,  // null where a value is required
        keyNotFound,    // a required key is missing
        dataCorrupted,  // the right type but a value the record does not accept
    };

    Kind kind = Kind::dataCorrupted;
    QString path;
    QString description;

    // One line for logs and error reports: "path: description", or the description alone.
    QString message() const;

    bool operator==(const DecodeError&) const = default;
};

// Specialise for each record or value type that travels as JSON:
//   static std::expected<T, DecodeError> decode(const JsonReader&);
//   static void encode(JsonWriter&, const T&);
// Records get it for free from `static decode(const JsonReader&)` and `void encode(JsonWriter&) const`.
template <class T, class Enable = void>
struct JsonCodec {
    static std::expected<T, DecodeError> decode(const JsonReader& reader) { return T::decode(reader); }
    static void encode(JsonWriter& writer, const T& value) { value.encode(writer); }
};

// Enumerations stored as raw strings: specialise with a table of (case, raw string) pairs;
// the codec, `rawString` and `fromRawString` then all read the one table.
//   template <> struct JsonEnumTable<Colour> {
//       static constexpr std::pair<Colour, std::string_view> entries[] = {{Colour::red, "red"}};
//   };
template <class E>
struct JsonEnumTable;

template <class E>
concept JsonEnum = std::is_enum_v<E> && requires { JsonEnumTable<E>::entries; };

template <JsonEnum E>
constexpr std::string_view rawString(E value)
{
    for (const auto& [e, raw] : JsonEnumTable<E>::entries)
        if (e == value) return raw;
    return {};
}

template <JsonEnum E>
constexpr std::optional<E> fromRawString(std::string_view raw)
{
    for (const auto& [e, r] : JsonEnumTable<E>::entries)
        if (r == raw) return e;
    return std::nullopt;
}

template <JsonEnum E>
std::optional<E> fromRawString(const QString& raw)
{
    const QByteArray utf8 = raw.toUtf8();
    return fromRawString<E>(std::string_view(utf8.constData(), size_t(utf8.size())));
}

template <JsonEnum E>
QString rawQString(E value)
{
    const auto raw = rawString(value);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

namespace json_detail {

// A parsed document is one flat array of nodes in document order (a "tape"): a container is
// followed by its children, and every node knows where the next sibling starts, so skipping a
// subtree is one step. Texts point into the document's own copy of the input when they had no
// escapes, else into its arena. Reading members and elements walks this array without any
// allocation, and a document is freed in a few blocks.
struct Tape;

struct Node {
    enum Kind : quint8 { null, boolean, int64, uint64, number, string, array, object };
    const char* key = nullptr;  // member key (nullptr for list elements and the top level)
    union {
        double number;
        qint64 int64;
        quint64 uint64;
        const char* text;
        bool boolean;
        const Tape* tape;  // in the node before the top level: the document it belongs to
    } v{};
    quint32 next = 0;        // index of the node after this one and its children
    quint32 length = 0;      // text length, or number of children
    quint32 keyLength = 0;
    Kind kind = null;
    // A member whose key occurs again later in its object: the later one wins, as with every
    // reader of JSON objects into maps, and this one is skipped.
    bool shadowed = false;
};

// Texts of a document as QStrings; equal short texts share one string.
QString textOf(const Node* base, const Node* node);

class EarlyListBase;
template <class T>
class EarlyList;
EarlyListBase* claimEarlyList(const JsonReader& list, const std::type_info& type);

class InternTable;
// While one lives, the texts its thread reads from the document of the value it was made with share
// strings through a table of its own: the document's table serves only the first thread that reads
// from it, and records decoded on several threads at once should still share their repeated texts.
class ThreadTexts {
public:
    explicit ThreadTexts(const JsonReader& value);
    explicit ThreadTexts(const Tape* tape);
    ~ThreadTexts();
    ThreadTexts(const ThreadTexts&) = delete;
    ThreadTexts& operator=(const ThreadTexts&) = delete;

private:
    std::unique_ptr<InternTable> m_table;
    const Tape* m_outerTape = nullptr;
    InternTable* m_outerTable = nullptr;
};

}  // namespace json_detail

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

    Type type() const;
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
    // key a keyNotFound. Integers must be exact: 3 and 3.0 read as 3, 3.5 and 2^63 fail.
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
    std::optional<qint64> exactInteger() const;
    // A number written as an integer above the signed 64-bit range (up to 2^64 - 1).
    std::optional<quint64> largeUnsigned() const;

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

// A list in the top-level object of a text whose elements are decoded while the rest of the text is
// still being parsed: `make` gives the list that decodes and keeps them (see `JsonListInParallel`).
struct JsonEarlyList {
    std::string_view key;
    std::unique_ptr<json_detail::EarlyListBase> (*make)() = nullptr;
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

// Parses `json` and decodes it as a T in one step; a T with large lists names them in a static
// `earlyLists()`, to have them decoded while the text is parsed.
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
    bool readAllInOrder() const
    {
        return m_ordered && !m_error && m_reader.m_node && m_cursorIndex == m_reader.m_node->length;
    }

    // Each read decodes with `Codec` (by default the value type's JsonCodec), so a field with a JSON
    // form of its own (Base64 bytes, a tolerant enumeration) reads like any other.

    // Missing, null or of the wrong type: the record fails.
    template <class T, class Codec = JsonCodec<T>>
    T required(std::string_view key)
    {
        if (m_error) return T{};
        return take<T>(Codec::decode(lookup(key)));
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
    JsonReader lookup(std::string_view key);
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

    JsonReader m_reader;
    std::optional<DecodeError> m_error;
    const json_detail::Node* m_cursor = nullptr;  // the member after the last one found
    quint32 m_cursorIndex = 0;
    quint64 m_keys = 0;
    bool m_ordered = false;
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

// ---- Codecs of the plain value types -------------------------------------------------------------

template <>
struct JsonCodec<bool> {
    static std::expected<bool, DecodeError> decode(const JsonReader& r) { return r.toBool(); }
    static void encode(JsonWriter& w, bool v);
};
template <>
struct JsonCodec<qint64> {
    static std::expected<qint64, DecodeError> decode(const JsonReader& r) { return r.toInt64(); }
    static void encode(JsonWriter& w, qint64 v);
};
template <>
struct JsonCodec<int> {
    static std::expected<int, DecodeError> decode(const JsonReader& r) { return r.toInt(); }
    static void encode(JsonWriter& w, int v);
};
template <>
struct JsonCodec<double> {
    static std::expected<double, DecodeError> decode(const JsonReader& r) { return r.toDouble(); }
    static void encode(JsonWriter& w, double v);
};
template <>
struct JsonCodec<QString> {
    static std::expected<QString, DecodeError> decode(const JsonReader& r) { return r.toString(); }
    static void encode(JsonWriter& w, const QString& v);
};

template <class T>
struct JsonCodec<QList<T>> {
    static std::expected<QList<T>, DecodeError> decode(const JsonReader& r)
    {
        if (!r.isArray()) return std::unexpected(r.typeError("a list"));
        QList<T> out;
        out.reserve(r.size());
        std::optional<DecodeError> failure;
        r.forEachElement([&](const JsonReader& element) {
            if (failure) return;
            auto v = JsonCodec<T>::decode(element);
            if (v)
                out.append(std::move(*v));
            else
                failure = std::move(v.error());
        });
        if (failure) return std::unexpected(std::move(*failure));
        return out;
    }
    static void encode(JsonWriter& w, const QList<T>& list);
};

namespace json_detail {

// The elements of one list decoded while its text is parsed, in batches of consecutive elements
// (see `JsonDocument::parse`). The parsing thread adds the batches in order; each is then filled on
// a thread of its own, and the whole is taken once the parse has ended.
class EarlyListBase {
public:
    explicit EarlyListBase(const std::type_info& type) : m_type(type) {}
    virtual ~EarlyListBase() = default;
    EarlyListBase(const EarlyListBase&) = delete;
    EarlyListBase& operator=(const EarlyListBase&) = delete;

    const std::type_info& type() const { return m_type; }
    // A new, empty batch after the ones before (on the parsing thread).
    virtual void* addBatch() = 0;
    // Decodes `count` elements, the first at node `first` of the document whose first node is
    // `base`, into `batch`, stopping at the first that fails.
    virtual void decodeBatch(void* batch, const Node* base, quint32 first, quint32 count) = 0;
    // Marks a batch as failed (its decoding threw).
    virtual void fail(void* batch) = 0;
    // Whether this call is the first to claim the list; it can be taken only once.
    bool claim() { return !m_claimed.exchange(true); }

private:
    const std::type_info& m_type;
    std::atomic<bool> m_claimed{false};
};

template <class T>
class EarlyList final : public EarlyListBase {
public:
    EarlyList() : EarlyListBase(typeid(T)) {}

    void* addBatch() override
    {
        m_batches.push_back(std::make_unique<Batch>());
        return m_batches.back().get();
    }
    void decodeBatch(void* batch, const Node* base, quint32 first, quint32 count) override
    {
        Batch& b = *static_cast<Batch*>(batch);
        b.values.reserve(qsizetype(count));
        JsonReader element(base, base + first);
        for (quint32 i = 0; i < count; ++i) {
            if (i > 0) element = element.following();
            auto v = JsonCodec<T>::decode(element);
            if (!v) {
                b.failed = true;
                return;
            }
            b.values.append(std::move(*v));
        }
    }
    void fail(void* batch) override { static_cast<Batch*>(batch)->failed = true; }

    // All `count` elements in order, when every one of them decoded. A list with a failure is
    // decoded again the usual way, on the whole parsed text: that gives the error of the first
    // element that fails, with its path, as it always was.
    std::optional<QList<T>> take(qsizetype count)
    {
        qsizetype total = 0;
        for (const auto& b : m_batches) {
            if (b->failed) return std::nullopt;
            total += b->values.size();
        }
        if (total != count) return std::nullopt;
        if (m_batches.size() == 1) return std::move(m_batches.front()->values);
        QList<T> out;
        out.reserve(total);
        for (const auto& b : m_batches)
            for (T& value : b->values) out.append(std::move(value));
        return out;
    }

private:
    struct Batch {
        QList<T> values;
        bool failed = false;
    };
    std::vector<std::unique_ptr<Batch>> m_batches;
};

}  // namespace json_detail

// A large list decoded on several threads at once (a document's cards with their thousands of
// transactions): the elements are split in order into runs of about equal size, each run decoded on
// a thread of its own, and the runs joined in order. The answer is the one of decoding in order: the
// same values, and on a failure the error (or the exception) of the first element that fails.
template <class T>
struct JsonListInParallel {
    // Below this many values per thread, a thread costs more than it saves.
    static constexpr quint32 minSpanPerThread = 16384;
    static constexpr unsigned maxThreads = 4;

    // The list that decodes this one's elements while the text is parsed (see `JsonEarlyList`).
    static std::unique_ptr<json_detail::EarlyListBase> earlyList() { return std::make_unique<json_detail::EarlyList<T>>(); }

    static std::expected<QList<T>, DecodeError> decode(const JsonReader& r)
    {
        if (!r.isArray()) return JsonCodec<QList<T>>::decode(r);
        if (auto* early = json_detail::claimEarlyList(r, typeid(T))) {
            if (auto values = static_cast<json_detail::EarlyList<T>*>(early)->take(r.size())) return std::move(*values);
        }
        const quint32 total = r.span();
        const unsigned threads = std::min({maxThreads, std::max(1u, std::thread::hardware_concurrency()),
                                           unsigned(total / minSpanPerThread), unsigned(r.size())});
        if (threads < 2) return JsonCodec<QList<T>>::decode(r);

        std::vector<JsonReader> elements;
        elements.reserve(size_t(r.size()));
        r.forEachElement([&](const JsonReader& e) { elements.push_back(e); });
        // Run k ends after the element where the values decoded so far pass k/threads of the whole.
        std::vector<size_t> bounds{0};
        quint64 seen = 0;
        for (size_t i = 0; i + 1 < elements.size() && bounds.size() < threads; ++i) {
            seen += elements[i].span();
            if (seen * threads >= quint64(total) * bounds.size()) bounds.push_back(i + 1);
        }
        bounds.push_back(elements.size());

        struct Run {
            QList<T> values;
            std::optional<DecodeError> error;
            std::exception_ptr fault;
        };
        std::vector<Run> runs(bounds.size() - 1);
        auto decodeRun = [&](size_t k, bool ownTexts) {
            Run& run = runs[k];
            // Each run fills megabytes of fresh records: fewer, larger pages cost far fewer faults.
            preferLargePagesForThisThreadsHeap();
            try {
                std::optional<json_detail::ThreadTexts> texts;
                if (ownTexts) texts.emplace(r);
                run.values.reserve(qsizetype(bounds[k + 1] - bounds[k]));
                for (size_t i = bounds[k]; i < bounds[k + 1]; ++i) {
                    auto v = JsonCodec<T>::decode(elements[i]);
                    if (!v) {
                        run.error = std::move(v.error());
                        return;
                    }
                    run.values.append(std::move(*v));
                }
            } catch (...) {
                run.fault = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
        helpers.reserve(runs.size() - 1);
        for (size_t k = 1; k < runs.size(); ++k) {
            try {
                helpers.emplace_back(decodeRun, k, true);
            } catch (const std::system_error&) {
                decodeRun(k, true);  // no thread to be had: this one decodes the run
            }
        }
        decodeRun(0, false);
        for (std::thread& helper : helpers) helper.join();

        QList<T> out;
        out.reserve(qsizetype(elements.size()));
        for (Run& run : runs) {
            if (run.fault) std::rethrow_exception(run.fault);
            if (run.error) return std::unexpected(std::move(*run.error));
            for (T& value : run.values) out.append(std::move(value));
        }
        return out;
    }
    static void encode(JsonWriter& w, const QList<T>& list) { JsonCodec<QList<T>>::encode(w, list); }
};

template <class T>
struct JsonCodec<QMap<QString, T>> {
    static std::expected<QMap<QString, T>, DecodeError> decode(const JsonReader& r)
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
    static void encode(JsonWriter& w, const QMap<QString, T>& map);
};

template <JsonEnum E>
struct JsonCodec<E> {
    static std::expected<E, DecodeError> decode(const JsonReader& r)
    {
        if (!r.isString()) return std::unexpected(r.typeError("text"));
        if (auto e = fromRawString<E>(r.stringView())) return *e;
        return std::unexpected(r.error(DecodeError::Kind::dataCorrupted,
                                       QStringLiteral("Unknown value \"%1\"").arg(QString::fromUtf8(
                                           r.stringView().data(), qsizetype(r.stringView().size())))));
    }
    static void encode(JsonWriter& w, E value);
};

}  // namespace pennrook::platform
