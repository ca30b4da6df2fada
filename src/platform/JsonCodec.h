#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

// What a record's header needs to declare its JSON form: the error of a failed decoding, the codec
// of each value type and the enumerations' tables of raw strings, with the reader and the writer
// named only. What reads JSON includes platform/JsonReader.h, what writes it platform/JsonWriter.h.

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
// Decoding on several threads (platform/JsonListInParallel.h) reaches into readers.
class EarlyListBase;
template <class T>
class EarlyList;
EarlyListBase* claimEarlyList(const JsonReader& list, const std::type_info& type);
class ThreadTexts;
}  // namespace json_detail

// A large list decoded on several threads; see platform/JsonListInParallel.h. A record table may
// name it as a field's codec; what decodes that record includes the header.
template <class T>
struct JsonListInParallel;

// A list in the top-level object of a text whose elements are decoded while the rest of the text is
// still being parsed: `make` gives the list that decodes and keeps them (see `JsonListInParallel`).
struct JsonEarlyList {
    std::string_view key;
    std::unique_ptr<json_detail::EarlyListBase> (*make)() = nullptr;
};

// Parses `json` and decodes it as a T in one step (defined in platform/JsonReader.h, which a caller
// that decodes includes); a T with large lists names them in a static `earlyLists()`, to have them
// decoded while the text is parsed.
template <class T>
std::expected<T, DecodeError> decodeJson(const QByteArray& json);

// ---- Codecs of the plain value types and of lists and maps --------------------------------------
// Their decoders are in platform/JsonReader.h, their encoders in platform/JsonWriter.h.

template <>
struct JsonCodec<bool> {
    static std::expected<bool, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, bool v);
};
template <>
struct JsonCodec<qint64> {
    static std::expected<qint64, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, qint64 v);
};
template <>
struct JsonCodec<int> {
    static std::expected<int, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, int v);
};
template <>
struct JsonCodec<double> {
    static std::expected<double, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, double v);
};
template <>
struct JsonCodec<QString> {
    static std::expected<QString, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, const QString& v);
};

template <class T>
struct JsonCodec<QList<T>> {
    static std::expected<QList<T>, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, const QList<T>& list);
};

template <class T>
struct JsonCodec<QMap<QString, T>> {
    static std::expected<QMap<QString, T>, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, const QMap<QString, T>& map);
};

template <JsonEnum E>
struct JsonCodec<E> {
    static std::expected<E, DecodeError> decode(const JsonReader& r);
    static void encode(JsonWriter& w, E value);
};

}  // namespace pennrook::platform
