/*
 * Turns a run of begin, end, key and value calls into compact JSON text, events for a sink, or
 * both at once, as m_text and m_sink say. A stack of frames, one for each open object or array,
 * decides where commas go: key writes them between members and beforeValue between elements. The
 * same frames give currentPath the place to name when a value cannot be written. Text goes through
 * the bare pointer m_pos, so room is made before it moves. The first failure is kept while writing
 * goes on, and finish hands out either it or the text.
 */
#include "platform/JsonWriter.h"
#include "platform/JsonReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pennrook::platform {

QString EncodeError::message() const
{
    if (path.isEmpty()) return description;
    return path + QStringLiteral(": ") + description;
}

// The buffer is resized, not only reserved, since m_pos writes straight into it up to m_end; its
// size is that of the storage until finish cuts it to the text.
JsonWriter::JsonWriter(qsizetype reserveBytes)
{
    m_buffer.resize(qMax<qsizetype>(reserveBytes, 64));
    m_pos = m_buffer.data();
    m_end = m_pos + m_buffer.size();
    m_frames.resize(16);
}

// Events only: no buffer is set up, so writing text has to stay behind a test of m_text.
JsonWriter::JsonWriter(JsonEventSink* sink) : m_sink(sink), m_text(false)
{
    m_frames.resize(16);
}

// Text and events from the same calls. The storage is the largest of reserveBytes, the given
// buffer's capacity and 64 bytes.
JsonWriter::JsonWriter(qsizetype reserveBytes, JsonEventSink* sink, QByteArray buffer)
    : m_sink(sink), m_buffer(std::move(buffer))
{
    // A recycled buffer keeps its pages: a document written again touches no new memory.
    m_buffer.resize(qMax<qsizetype>(qMax(reserveBytes, m_buffer.capacity()), 64));
    m_pos = m_buffer.data();
    m_end = m_pos + m_buffer.size();
    m_frames.resize(16);
}

void JsonWriter::grow(qsizetype extra)
{
    const qsizetype used = m_pos - m_buffer.data();
    // Doubles until the rest is large enough: with 64 bytes, 60 used and 100 wanted, 128 leaves 68
    // and 256 leaves 196, so it stops at 256.
    qsizetype capacity = qMax<qsizetype>(m_buffer.size(), 64);
    while (capacity - used < extra) capacity *= 2;
    m_buffer.resize(capacity);
    // Resizing may move the storage, so both pointers are made anew, m_pos from the offset taken
    // before.
    m_pos = m_buffer.data() + used;
    m_end = m_buffer.data() + m_buffer.size();
}

void JsonWriter::put(const char* s, qsizetype n)
{
    ensure(n);
    std::memcpy(m_pos, s, size_t(n));
    m_pos += n;
}

// Comes before the sink or the text gets a value. In an array it writes the comma and moves the
// index, which starts at -1, so the first element becomes 0. It has to run before fail too, or the
// path would name the element before.
void JsonWriter::beforeValue()
{
    if (m_depth == 0) return;
    Frame& f = m_frames[size_t(m_depth - 1)];
    if (!f.array) return;  // the key already wrote its separator
    if (!f.first && m_text) put(',');
    f.first = false;
    ++f.index;
}

void JsonWriter::beginObject()
{
    beforeValue();
    if (m_sink) m_sink->beginObject();
    if (m_text) put('{');
    // Grown before the reference is taken, since resizing may move the frames. A frame left by an
    // earlier object is used again, so its fields are set afresh.
    if (size_t(m_depth) == m_frames.size()) m_frames.resize(m_frames.size() * 2);
    Frame& f = m_frames[size_t(m_depth++)];
    f.array = false;
    f.first = true;
    f.index = -1;
    f.key.clear();
    f.documentKey = {};
}

void JsonWriter::endObject()
{
    if (m_sink) m_sink->endObject();
    if (m_text) put('}');
    // An end without its begin leaves the depth at zero, so it never becomes a negative index into
    // the frames.
    if (m_depth > 0) --m_depth;
}

void JsonWriter::beginArray()
{
    beforeValue();
    if (m_sink) m_sink->beginArray();
    if (m_text) put('[');
    if (size_t(m_depth) == m_frames.size()) m_frames.resize(m_frames.size() * 2);
    Frame& f = m_frames[size_t(m_depth++)];
    // An old key may stay in the frame, since currentPath reads no key of an array.
    f.array = true;
    f.first = true;
    f.index = -1;
}

void JsonWriter::endArray()
{
    if (m_sink) m_sink->endArray();
    if (m_text) put(']');
    if (m_depth > 0) --m_depth;
}

void JsonWriter::key(std::string_view utf8)
{
    if (m_depth > 0) {
        Frame& f = m_frames[size_t(m_depth - 1)];
        if (!f.first && m_text) put(',');
        f.first = false;
        // Copied, because the caller's characters may be gone when an error asks for the path: the
        // QString overload passes a temporary. The borrowed key is cleared next, as currentPath
        // would prefer it.
        f.key.assign(utf8);
        f.documentKey = {};
    }
    if (m_sink) m_sink->key(utf8);
    if (!m_text) return;
    putEscapedUtf8(utf8);
    put(':');
}

// As key, but the frame only borrows the characters, which saves a copy for each member; they must
// stay alive while the frame may be asked for its path.
void JsonWriter::keyOfCopy(std::string_view utf8)
{
    // Inside an object `copy` began, so there is a frame.
    Frame& f = m_frames[size_t(m_depth - 1)];
    if (!f.first && m_text) put(',');
    f.first = false;
    // A null pointer here means that no key is borrowed, so an empty key without storage gets a
    // pointer that is not null.
    f.documentKey = utf8.data() ? utf8 : std::string_view("", 0);
    if (m_sink) m_sink->key(utf8);
    if (!m_text) return;
    putEscapedUtf8(utf8);
    put(':');
}

void JsonWriter::key(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    this->key(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void JsonWriter::null()
{
    beforeValue();
    if (m_sink) m_sink->null();
    if (m_text) put("null", 4);
}

void JsonWriter::boolean(bool v)
{
    beforeValue();
    if (m_sink) m_sink->boolean(v);
    if (!m_text) return;
    if (v)
        put("true", 4);
    else
        put("false", 5);
}

void JsonWriter::integer(qint64 v)
{
    beforeValue();
    if (m_sink) m_sink->integer(v);
    if (!m_text) return;
    // Enough for the longest value, -9223372036854775808, which takes 20 characters.
    ensure(24);
    m_pos = std::to_chars(m_pos, m_end, v).ptr;
}

void JsonWriter::number(double v)
{
    beforeValue();
    // A null still goes out in the text, so what follows stays well formed; finish then returns
    // the error in place of the text.
    if (!std::isfinite(v)) {
        fail(QStringLiteral("A number that is not finite cannot be written as JSON."));
        if (m_sink) m_sink->number(v);
        if (m_text) put("null", 4);
        return;
    }
    if (m_sink) m_sink->number(v);
    if (m_text) putNumber(v);
}

void JsonWriter::putNumber(double v)
{
    // The shortest form of a double takes at most 24 characters. Both bounds below are left out so
    // that the cast fits: 1200.0 gives 1200, while 0.1 stays 0.1 and 1e20, too large for qint64,
    // is written as 1e+20.
    ensure(32);
    // Whole values as integers: the form people and other programs expect for amounts, and the
    // one that reads back as the same double.
    if (v == std::trunc(v) && v > -9223372036854775808.0 && v < 9223372036854775808.0)
        m_pos = std::to_chars(m_pos, m_end, qint64(v)).ptr;
    else
        m_pos = std::to_chars(m_pos, m_end, v).ptr;
}

void JsonWriter::string(const QString& v)
{
    beforeValue();
    if (m_sink) m_sink->string(v);
    if (m_text) putEscaped(v);
}

void JsonWriter::string(std::string_view utf8)
{
    beforeValue();
    if (m_sink) m_sink->string(utf8);
    if (m_text) putEscapedUtf8(utf8);
}

// Takes members that hold their own inner commas, so only the one before them is added. Needs an
// open object, since the top frame is used untested, and tells a sink nothing.
void JsonWriter::writtenMembers(QByteArrayView members)
{
    // Left before the frame is touched, so an empty piece does not make the next member write a
    // comma.
    if (members.isEmpty()) return;
    Frame& f = m_frames[size_t(m_depth - 1)];
    if (!f.first) put(',');
    f.first = false;
    put(members.data(), members.size());
}

void JsonWriter::raw(QByteArrayView json)
{
    if (m_sink) {
        // The values go to the sink; the text, when written too, is the fragment as it stands.
        if (m_text && m_depth > 0) {
            const Frame& f = m_frames[size_t(m_depth - 1)];
            // Written here because copy runs below with m_text off, when beforeValue moves the
            // frame on but writes no comma.
            if (f.array && !f.first) put(',');
        }
        // Off while copy feeds the sink, or the fragment would be written twice; set back before
        // either return.
        const bool text = std::exchange(m_text, false);
        auto parsed = JsonDocument::parse(json);
        if (parsed) copy(parsed->root());
        else fail(QStringLiteral("A raw fragment is not valid JSON."));
        m_text = text;
        if (!m_text || !parsed) return;
        put(json.data(), json.size());
        return;
    }
    // With no sink to feed, the fragment is not parsed: the caller must pass one whole JSON value.
    beforeValue();
    put(json.data(), json.size());
}

// Replays a parsed value through the writer's own calls, so frames, sink and errors work as for
// values written one by one. A missing value becomes null, so no key is left without a value.
void JsonWriter::copy(const JsonReader& value, KeyOrder order)
{
    switch (value.type()) {
    case JsonReader::Type::missing:
    case JsonReader::Type::null: null(); return;
    case JsonReader::Type::boolean: boolean(value.boolValue()); return;
    case JsonReader::Type::integer:
        // An integer that does not fit qint64: the sink gets it as a double, which may round it,
        // while the text keeps every digit.
        if (const auto big = value.largeUnsigned()) {
            beforeValue();
            if (m_sink) m_sink->number(double(*big));
            if (m_text) {
                ensure(24);
                m_pos = std::to_chars(m_pos, m_end, *big).ptr;
            }
        } else {
            integer(*value.exactInteger());
        }
        return;
    case JsonReader::Type::number: number(value.numberValue()); return;
    case JsonReader::Type::string: string(value.stringView()); return;
    case JsonReader::Type::array:
        beginArray();
        value.forEachElement([&](const JsonReader& element) { copy(element, order); });
        endArray();
        return;
    case JsonReader::Type::object:
        beginObject();
        if (order == KeyOrder::asRead) {
            value.forEachMember([&](std::string_view k, const JsonReader& v) {
                keyOfCopy(k);
                copy(v, order);
            });
        } else {
            std::vector<std::pair<std::string_view, JsonReader>> members;
            members.reserve(size_t(value.size()));
            value.forEachMember([&](std::string_view k, const JsonReader& v) { members.emplace_back(k, v); });
            // Compares the UTF-8 bytes, so Z comes before a. Members with equal keys are all
            // written, in no set order among themselves.
            std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [k, v] : members) {
                keyOfCopy(k);
                copy(v, order);
            }
        }
        endObject();
        return;
    }
}

// No frame knows whether a comma is due here, so the caller says so with first. When putCopy
// returns false, the part already written stays in the buffer and no error is recorded, so the
// caller must check the result.
bool JsonWriter::copiedMember(std::string_view key, const JsonReader& value, bool first)
{
    if (!m_text || m_sink || m_depth != 0) {
        fail(QStringLiteral("Members are copied as text only outside any object."));
        return false;
    }
    if (!first) put(',');
    putEscapedUtf8(key);
    put(':');
    return putCopy(value);
}

// The text `copy` writes for `value`, without its frames (no sink, no path to keep): a value written
// whole here cannot fail halfway but for a number that is not finite.
bool JsonWriter::putCopy(const JsonReader& value)
{
    switch (value.type()) {
    case JsonReader::Type::missing:
    case JsonReader::Type::null: put("null", 4); return true;
    case JsonReader::Type::boolean:
        if (value.boolValue())
            put("true", 4);
        else
            put("false", 5);
        return true;
    case JsonReader::Type::integer:
        ensure(24);
        if (const auto big = value.largeUnsigned())
            m_pos = std::to_chars(m_pos, m_end, *big).ptr;
        else
            m_pos = std::to_chars(m_pos, m_end, *value.exactInteger()).ptr;
        return true;
    case JsonReader::Type::number:
        // Tested before the number is written; the false passes up through the enclosing arrays
        // and objects, which then leave out their closing brackets.
        if (!std::isfinite(value.numberValue())) return false;
        putNumber(value.numberValue());
        return true;
    case JsonReader::Type::string: putEscapedUtf8(value.stringView()); return true;
    case JsonReader::Type::array: {
        put('[');
        bool first = true;
        const bool ok = value.allElements([&](const JsonReader& element) {
            // first is true for the first element alone, which goes without a comma.
            if (!std::exchange(first, false)) put(',');
            return putCopy(element);
        });
        if (!ok) return false;
        put(']');
        return true;
    }
    case JsonReader::Type::object: {
        put('{');
        bool first = true;
        const bool ok = value.allMembers([&](std::string_view k, const JsonReader& v) {
            if (!std::exchange(first, false)) put(',');
            putEscapedUtf8(k);
            put(':');
            return putCopy(v);
        });
        if (!ok) return false;
        put('}');
        return true;
    }
    }
    return true;
}

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Characters that JSON does not allow as they stand: quote, backslash and the C0 controls.
inline bool needsEscape(char16_t c) { return c < 0x20 || c == u'"' || c == u'\\'; }

// Writes two bytes for a short form and six otherwise, and returns the place after them; the
// caller has made the room. In the long form the first two digits are 00, since only units below
// 0x20 get there: 0x1B gives the digits 1 and b.
inline char* writeEscape(char* out, char16_t c)
{
    *out++ = '\\';
    switch (c) {
    case u'"': *out++ = '"'; break;
    case u'\\': *out++ = '\\'; break;
    case u'\n': *out++ = 'n'; break;
    case u'\r': *out++ = 'r'; break;
    case u'\t': *out++ = 't'; break;
    case u'\b': *out++ = 'b'; break;
    case u'\f': *out++ = 'f'; break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = hexDigits[(c >> 4) & 0xF];
        *out++ = hexDigits[c & 0xF];
    }
    return out;
}

#ifdef __SSE2__
// Whether the UTF-16 units of `v` that `lanes` picks (two mask bits a unit: 0xFFFF all eight, 0x00FF
// the first four) are ASCII that JSON takes as it stands.
inline bool plainUnits(__m128i v, int lanes)
{
    // A unit is ASCII when no bit above its low seven is set. The control test is a signed one, so
    // units from 0x8000 on count as controls too, but they have failed this test already.
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    const __m128i control = _mm_cmplt_epi16(v, _mm_set1_epi16(0x20));
    const __m128i quote = _mm_cmpeq_epi16(v, _mm_set1_epi16('"'));
    const __m128i backslash = _mm_cmpeq_epi16(v, _mm_set1_epi16('\\'));
    const __m128i special = _mm_or_si128(_mm_or_si128(control, quote), backslash);
    // A load of four units leaves the other lanes zero, which would count as controls, so lanes
    // masks them out.
    return (_mm_movemask_epi8(ascii) & lanes) == lanes && (_mm_movemask_epi8(special) & lanes) == 0;
}
#endif

}  // namespace

void JsonWriter::putEscaped(const QString& s)
{
    // Worst case per UTF-16 unit: six bytes ("\u001f"); a surrogate pair gives four bytes for two.
    const qsizetype n = s.size();
    ensure(n * 6 + 2);
    // The room for the worst case is made once above, so the loops write without checks and m_pos
    // moves only at the end.
    char* out = m_pos;
    *out++ = '"';
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    const char16_t* const end = p + n;
#ifdef __SSE2__
    // Once fewer than four units are left, a text of four or more whose last four (or eight, when it
    // has as many) units are all plain writes those again whole: the ones among them written already
    // are plain too, so each stood in one byte and is written again the same.
    const qsizetype lastRun = n >= 8 ? 8 : 4;
    bool lastRunTried = n < 4;
#endif
    while (p < end) {
#ifdef __SSE2__
        // Most text is plain ASCII: eight units at a time while none needs escaping, then four.
        while (end - p >= 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (!plainUnits(v, 0xFFFF)) break;
            // Packing keeps a unit below 0x80 as the same value in one byte, so eight units become
            // eight bytes.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            out += 8;
            p += 8;
        }
        if (end - p >= 4) {
            const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
            if (plainUnits(v, 0x00FF)) {
                const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
                std::memcpy(out, &bytes, 4);
                out += 4;
                p += 4;
            }
        }
        if (p == end) break;
        if (!lastRunTried && end - p < 4) {
            // Tried once, since the same units would fail again; the last few then go one at a
            // time.
            lastRunTried = true;
            const char16_t* const from = end - lastRun;
            // With 11 plain units, eight are written and three are left: from is unit 3, p - from
            // is 5, and the eight bytes written from five bytes back end just after the eleventh.
            char* const at = out - (p - from);
            if (lastRun == 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
                if (plainUnits(v, 0xFFFF)) {
                    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(v, v));
                    out = at + 8;
                    break;
                }
            } else {
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
                if (plainUnits(v, 0x00FF)) {
                    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
                    std::memcpy(at, &bytes, 4);
                    out = at + 4;
                    break;
                }
            }
        }
#endif
        // Takes one unit that stopped the wide steps, or one of the few left at the end; the loop
        // then tries the wide steps again.
        const char16_t c = *p++;
        if (c < 0x80) {
            if (needsEscape(c))
                out = writeEscape(out, c);
            else
                *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
            // For D83D DE00, 0x3D shifted by ten is 0xF400; with 0x200 and 0x10000 added it gives
            // 0x1F600. The test of p against end comes first, so a high surrogate that ends the
            // text counts as a lone one.
            const char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else {
            // A lone surrogate is not text; it becomes U+FFFD so the output stays valid UTF-8.
            const char16_t u = (c >= 0xD800 && c <= 0xDFFF) ? char16_t(0xFFFD) : c;
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    *out++ = '"';
    m_pos = out;
}

// Bytes from 0x80 on pass through unchanged and unchecked, so the caller must pass valid UTF-8.
void JsonWriter::putEscapedUtf8(std::string_view s)
{
    ensure(qsizetype(s.size()) * 6 + 2);
    char* out = m_pos;
    *out++ = '"';
    if (std::none_of(s.begin(), s.end(), [](char ch) {
            // Where char is signed, a byte from 0x80 on would be negative and so pass for a
            // control character.
            const auto c = static_cast<unsigned char>(ch);
            return c < 0x20 || c == '"' || c == '\\';
        })) {
        std::memcpy(out, s.data(), s.size());
        out += s.size();
        *out++ = '"';
        m_pos = out;
        return;
    }
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80 && needsEscape(c))
            out = writeEscape(out, c);
        else
            *out++ = ch;
    }
    *out++ = '"';
    m_pos = out;
}

// Walks from the outermost frame inwards: a frame with key items, an array at index 2 and an
// object with key amount give items[2].amount.
QString JsonWriter::currentPath() const
{
    QString path;
    for (qsizetype i = 0; i < m_depth; ++i) {
        const Frame& f = m_frames[size_t(i)];
        if (f.array) {
            // The index is still -1 before the first element, when there is no place to name.
            if (f.index >= 0) path += u'[' + QString::number(f.index) + u']';
        } else if (const std::string_view key = f.documentKey.data() ? f.documentKey : std::string_view(f.key); !key.empty()) {
            if (!path.isEmpty()) path += u'.';
            path += QString::fromUtf8(key.data(), qsizetype(key.size()));
        }
    }
    return path;
}

void JsonWriter::fail(QString description)
{
    // Later failures are dropped. The path is taken now, since the frames change as writing goes
    // on.
    if (!m_error) m_error = EncodeError{currentPath(), std::move(description)};
}

std::expected<QByteArray, EncodeError> JsonWriter::finish()
{
    if (m_error) {
        auto e = std::move(*m_error);
        m_error.reset();
        return std::unexpected(std::move(e));
    }
    // With events only there is no text, so an empty result just says that nothing failed.
    if (!m_text) return QByteArray();
    // For the test below, 100000 bytes in a storage of 262144 leave 162144 unused, more than
    // 65536, and are squeezed; 1000000 in 1200000 leave 200000, less than a quarter of the text,
    // and are not.
    m_buffer.truncate(m_pos - m_buffer.data());
    // A text far shorter than its storage (one that outgrew its reserve, whose storage doubled, up to
    // half of it unused) keeps only what it needs: such texts are often kept (a card's, a
    // document's). Shrinking happens in place; a text near its reserve keeps it.
    if (m_buffer.capacity() - m_buffer.size() > qMax<qsizetype>(m_buffer.size() / 4, 65536)) m_buffer.squeeze();
    QByteArray out = std::move(m_buffer);
    m_buffer = QByteArray();
    // Both pointers led into the storage that now belongs to the result.
    m_pos = m_end = nullptr;
    m_depth = 0;
    return out;
}

}  // namespace pennrook::platform
