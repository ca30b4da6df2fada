#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriteAhead.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <atomic>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pennrook::platform {

// Why a value could not be written as JSON (a number that is not finite, a raw fragment that is
// not JSON). `path` is written like `DecodeError::path`.
struct EncodeError {
    QString path;
    QString description;

    QString message() const;

    bool operator==(const EncodeError&) const = default;
};

// Receives what a JsonWriter writes as events instead of text, for checks that need the values of a
// document but not its text.
class JsonEventSink {
public:
    virtual ~JsonEventSink() = default;
    virtual void beginObject() = 0;
    virtual void endObject() = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void key(std::string_view utf8) = 0;
    virtual void null() = 0;
    virtual void boolean(bool v) = 0;
    virtual void integer(qint64 v) = 0;
    virtual void number(double v) = 0;  // not finite only when the writer also failed
    virtual void string(const QString& v) = 0;
    virtual void string(std::string_view utf8) = 0;
};

// Writes compact JSON straight into one growing buffer, keys in the order they are written.
//
// Numbers: a double that holds a whole number exactly is written as an integer ("1500000", not
// "1.5E6"), other doubles in their shortest text that reads back as the same double. A double that
// is not finite cannot be written: the writer records the first such failure with its path, writes
// `null` in its place and `finish` reports the failure.
class JsonWriter {
public:
    explicit JsonWriter(qsizetype reserveBytes = 4096);
    // Sends every value to `sink` instead of writing text (finish then gives an empty text).
    explicit JsonWriter(JsonEventSink* sink);
    // Writes the text and sends every value to `sink` as well, so a check of the values costs no
    // second walk over the records. `buffer` is storage to write into (its bytes are overwritten;
    // pass one that is no longer shared, or an empty one); it grows to `reserveBytes` at once.
    JsonWriter(qsizetype reserveBytes, JsonEventSink* sink, QByteArray buffer = {});

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    void key(std::string_view utf8);
    void key(const QString& key);
    void key(const char* utf8) { key(std::string_view(utf8)); }

    void null();
    void boolean(bool v);
    void integer(qint64 v);
    void number(double v);
    void string(const QString& v);
    void string(std::string_view utf8);
    void string(const char* utf8) { string(std::string_view(utf8)); }
    // A JSON text written as it stands (already encoded elsewhere); the caller vouches that it is a
    // single valid JSON value.
    void raw(QByteArrayView json);
    // A value this writer's kind wrote before, as it stands, and nothing for the sink: the caller
    // tells the sink what the value held itself (a check replaying what it learnt of it then).
    void written(QByteArrayView json)
    {
        beforeValue();
        if (m_text) put(json.data(), json.size());
    }
    // Whether `writtenMembers` can stand for members written one by one: text only, no sink.
    bool writesMembersAsText() const { return m_text && !m_sink && m_depth > 0; }
    // Members of the object being written, as this writer's kind wrote them before ("k":v,...):
    // placed as they stand, after those written so far.
    void writtenMembers(QByteArrayView members);
    // A writer used again for many small texts: what was written is dropped, the storage kept.
    void restart()
    {
        m_error.reset();
        m_depth = 0;
        if (m_text) m_pos = m_buffer.data();
    }
    // The text written so far, valid until the next write.
    QByteArrayView writtenSoFar() const { return m_text ? QByteArrayView(m_buffer.constData(), size()) : QByteArrayView(); }
    // How many bytes of text are written so far.
    qsizetype size() const { return m_text ? qsizetype(m_pos - m_buffer.constData()) : 0; }

    // Writes `key` and `value` of a parsed document as `copy` writes a member, after a comma unless
    // `first`: one member of the text `writtenMembers` takes, for a text writer (no sink) outside any
    // object, reused with `restart`. False, with the text written so far left unfinished, for a value
    // that `copy` would report as a failure (a number that is not finite).
    bool copiedMember(std::string_view key, const JsonReader& value, bool first);

    enum class KeyOrder { asRead, sorted };
    // Writes a value of a parsed document again; with `sorted`, every object's keys in ascending
    // byte order (a canonical form for hashing).
    void copy(const JsonReader& value, KeyOrder order = KeyOrder::asRead);

    template <class T>
    void value(const T& v)
    {
        JsonCodec<T>::encode(*this, v);
    }
    template <class T>
    void field(std::string_view k, const T& v)
    {
        key(k);
        value(v);
    }
    // Absent optionals are left out, never written as null.
    template <class T>
    void optionalField(std::string_view k, const std::optional<T>& v)
    {
        if (v) field(k, *v);
    }

    // Records a failure at the current path (the first failure wins).
    void fail(QString description);
    bool ok() const { return !m_error.has_value(); }
    QString currentPath() const;

    // The bytes written so far (a complete value once every container is closed), or the first
    // failure. The writer is empty afterwards.
    std::expected<QByteArray, EncodeError> finish();

private:
    struct Frame {
        bool array = false;
        bool first = true;
        qsizetype index = -1;
        std::string key;
        // Instead of `key`, a key of the document being copied (which outlives the copy, and so
        // every frame that names one of its keys).
        std::string_view documentKey;
    };

    void beforeValue();
    void keyOfCopy(std::string_view utf8);
    void putNumber(double finite);
    bool putCopy(const JsonReader& value);
    void ensure(qsizetype extra)
    {
        if (m_end - m_pos < extra) grow(extra);
    }
    void grow(qsizetype extra);
    void put(char c)
    {
        ensure(1);
        *m_pos++ = c;
    }
    void put(const char* s, qsizetype n);
    void putEscaped(const QString& s);
    void putEscapedUtf8(std::string_view s);

    JsonEventSink* m_sink = nullptr;
    bool m_text = true;  // false: events only
    QByteArray m_buffer;
    char* m_pos = nullptr;
    char* m_end = nullptr;
    std::vector<Frame> m_frames;  // kept allocated; m_depth says how many are in use
    qsizetype m_depth = 0;
    std::optional<EncodeError> m_error;
};

namespace json_detail {

// How long the last two texts of one kind that `encodeJson` wrote were. A text grown from a small
// reserve doubles its storage again and again, each time copying what it holds: up to twice its
// length copied, and more the further it ends past a power of two (a document of 3.3 MB copied 4 MB
// growing, one of 8.4 MB copied 16 MB). Texts of one kind are mostly about as long as the ones
// written before, so each is reserved from them: the longer of the two, so that a caller writing
// two of a kind in turns (a document and the one it replaces) reserves enough for either.
template <class T>
struct WrittenLengths {
    static inline std::atomic<qsizetype> last{0};
    static inline std::atomic<qsizetype> before{0};

    static qsizetype reserveFor(qsizetype asked)
    {
        const qsizetype longer = qMax(last.load(std::memory_order_relaxed), before.load(std::memory_order_relaxed));
        return longer > asked ? longer + longer / 16 + 4096 : asked;
    }
    static void wrote(qsizetype length)
    {
        before.store(last.exchange(length, std::memory_order_relaxed), std::memory_order_relaxed);
    }
};

}  // namespace json_detail

// Encodes one value as a JSON text, its storage reserved for the longer of `reserveBytes` and the
// last texts of the same type (see `json_detail::WrittenLengths`).
template <class T>
std::expected<QByteArray, EncodeError> encodeJson(const T& value, qsizetype reserveBytes = 4096)
{
    using Lengths = json_detail::WrittenLengths<T>;
    JsonWriter w(Lengths::reserveFor(reserveBytes));
    w.value(value);
    auto text = w.finish();
    if (text) Lengths::wrote(text->size());
    return text;
}

// ---- Codecs of the plain value types (writing side) ----------------------------------------------

inline void JsonCodec<bool>::encode(JsonWriter& w, bool v) { w.boolean(v); }
inline void JsonCodec<qint64>::encode(JsonWriter& w, qint64 v) { w.integer(v); }
inline void JsonCodec<int>::encode(JsonWriter& w, int v) { w.integer(v); }
inline void JsonCodec<double>::encode(JsonWriter& w, double v) { w.number(v); }
inline void JsonCodec<QString>::encode(JsonWriter& w, const QString& v) { w.string(v); }

template <class T>
void JsonCodec<QList<T>>::encode(JsonWriter& w, const QList<T>& list)
{
    // A few records ahead covers the wait for memory at the pace records are written.
    constexpr qsizetype ahead = 4;
    w.beginArray();
    const qsizetype n = list.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + ahead < n) JsonWriteAhead<T>::fetch(list[i + ahead]);
        JsonCodec<T>::encode(w, list[i]);
    }
    w.endArray();
}

template <class T>
void JsonCodec<QMap<QString, T>>::encode(JsonWriter& w, const QMap<QString, T>& map)
{
    w.beginObject();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        w.key(it.key());
        JsonCodec<T>::encode(w, it.value());
    }
    w.endObject();
}

template <JsonEnum E>
void JsonCodec<E>::encode(JsonWriter& w, E value)
{
    w.string(rawString(value));
}

}  // namespace pennrook::platform
