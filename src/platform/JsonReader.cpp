/*
 * Reads typed values out of the node tape that parsing builds, and turns failed reads into errors
 * that name the place in the document. A reader is a pair of pointers, the tape's first node and
 * its own; a missing value has no node and keeps its parent and key instead, so that its path can
 * still be told. Paths are worked out by walking down from the top level when an error is made, so
 * reads that succeed pay nothing for them. The object reader finds members by key, with a cursor
 * that makes reading them in document order cheap.
 */
#include "platform/JsonReader.h"

#include "platform/JsonTapeStore.h"

#include <cmath>
#include <limits>

namespace pennrook::platform {

// Gives, for example, "items[2].name: Missing value; expected text." An empty path (the top-level
// value, or an error made while the parse was still running) leaves the description alone.
QString DecodeError::message() const
{
    if (path.isEmpty()) return description;
    return path + QStringLiteral(": ") + description;
}

using json_detail::Node;
using json_detail::sameBytes;

// ---- Typed reads ---------------------------------------------------------------------------------

bool JsonReader::sameValue(const JsonReader& other) const
{
    // Two missing values are the same; a missing one and a null are not, since null has a node.
    if (!m_node || !other.m_node) return !m_node && !other.m_node;
    const Node* a = m_node;
    const Node* b = other.m_node;
    // A value and its children are one run of nodes; runs of different lengths differ somewhere.
    const quint32 count = quint32(a->next - quint32(a - m_base));
    // `next` is an index into the tape, so a node at index 5 with `next` 9 heads a run of 4. Equal
    // counts also keep the loop below inside both runs.
    if (quint32(b->next - quint32(b - other.m_base)) != count) return false;
    for (quint32 i = 0; i < count; ++i, ++a, ++b) {
        // Members are compared in document order, so the same members in another order make a
        // different value. Kinds must match too: 1 and 1.0 differ, as the first is an int64 node
        // and the second a number node.
        if (a->kind != b->kind || a->length != b->length || a->shadowed != b->shadowed) return false;
        // The next sibling at the same distance keeps the two trees in the same shape.
        if (a->next - quint32(a - m_base) != b->next - quint32(b - other.m_base)) return false;
        // The top value's own key is not part of it.
        if (i > 0 && (a->keyLength != b->keyLength || std::memcmp(a->key, b->key, a->keyLength) != 0)) return false;
        switch (a->kind) {
        case Node::null: break;
        case Node::boolean:
            if (a->v.boolean != b->v.boolean) return false;
            break;
        case Node::int64:
        case Node::uint64:
        case Node::number:
        case Node::object:  // the number of shadowed members
            // Compares bits, not numbers: 0.0 and -0.0 differ.
            if (std::memcmp(&a->v, &b->v, sizeof(quint64)) != 0) return false;
            break;
        case Node::string:
            if (std::memcmp(a->v.text, b->v.text, a->length) != 0) return false;
            break;
        case Node::array: break;
        }
    }
    return true;
}

std::expected<bool, DecodeError> JsonReader::toBool() const
{
    if (isBool()) return m_node->v.boolean;
    return std::unexpected(typeError("a Boolean"));
}

std::expected<qint64, DecodeError> JsonReader::toInt64() const
{
    if (!isNumber()) return std::unexpected(typeError("an integer"));
    if (auto i = exactInteger()) return *i;
    return std::unexpected(error(DecodeError::Kind::dataCorrupted,
                                 QStringLiteral("The number does not fit in a 64-bit integer.")));
}

std::expected<int, DecodeError> JsonReader::toInt() const
{
    auto i = toInt64();
    if (!i) return std::unexpected(std::move(i.error()));
    // 2147483648 passes `toInt64` but is refused here; the cast below would change its value.
    if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return std::unexpected(error(DecodeError::Kind::dataCorrupted,
                                     QStringLiteral("The number does not fit in a 32-bit integer.")));
    return int(*i);
}

std::expected<double, DecodeError> JsonReader::toDouble() const
{
    if (!isNumber()) return std::unexpected(typeError("a number"));
    // A number beyond a double's range ("1e400") parses as an infinity: no amount, rate or count of
    // ours is one, and none could be written again, so it is refused where it is read.
    const double value = numberValue();
    if (!std::isfinite(value))
        return std::unexpected(error(DecodeError::Kind::dataCorrupted, QStringLiteral("The number is too large to hold.")));
    return value;
}

std::expected<QString, DecodeError> JsonReader::toString() const
{
    if (isString()) return json_detail::textOf(m_base, m_node);
    return std::unexpected(typeError("text"));
}

namespace json_detail {
// The quiet reads answer with nothing where the typed reads build an error, which saves the walk
// for its path.
std::optional<bool> quietBool(const JsonReader& r)
{
    if (r.isBool()) return r.boolValue();
    return std::nullopt;
}
std::optional<qint64> quietInt64(const JsonReader& r) { return r.exactInteger(); }
std::optional<double> quietDouble(const JsonReader& r)
{
    if (r.isNumber() && std::isfinite(r.numberValue())) return r.numberValue();
    return std::nullopt;
}
std::optional<QString> quietString(const JsonReader& r)
{
    if (!r.isString()) return std::nullopt;
    // `value()` cannot throw here, as `toString` fails only for what is not a string.
    return r.toString().value();
}
}  // namespace json_detail

// ---- Errors and their paths ----------------------------------------------------------------------

namespace {

// The steps from the top level down to `target`, found by descending into the one child whose
// subtree holds it.
QString pathOf(const Node* base, const Node* target)
{
    QString path;
    // While the parse is running, the containers around the target are still open: their `length`
    // and `next` are set only when they close, so there is no way down to follow yet.
    if (!base || !target || json_detail::t_decodingWhileParsing) return path;
    const Node* node = base + 1;  // the top level
    while (node != target) {
        if (node->kind != Node::object && node->kind != Node::array) break;
        const Node* child = node + 1;
        quint32 i = 0;
        // A child's subtree is the nodes from the child up to, but not including, its `next`. With
        // children at 2 and 6 and the second one's `next` at 9, target 7 lies in the second, so i
        // ends as 1.
        for (; i < node->length; ++i, child = base + child->next)
            if (child <= target && target < base + child->next) break;
        if (i == node->length) break;
        if (node->kind == Node::object) {
            if (!path.isEmpty()) path += u'.';
            path += QString::fromUtf8(child->key, qsizetype(child->keyLength));
        } else {
            path += u'[' + QString::number(i) + u']';
        }
        node = child;
    }
    return path;
}

}  // namespace

QString JsonReader::path() const
{
    // A missing member is named through its parent: key "b" missing in "a[2]" gives "a[2].b", and
    // at the top level just "b".
    if (m_node) return pathOf(m_base, m_node);
    QString parent = pathOf(m_base, m_parent);
    if (m_key.empty()) return parent;
    const QString key = QString::fromUtf8(m_key.data(), qsizetype(m_key.size()));
    return parent.isEmpty() ? key : parent + u'.' + key;
}

DecodeError JsonReader::error(DecodeError::Kind kind, QString description) const
{
    return DecodeError{kind, path(), std::move(description)};
}

DecodeError JsonReader::typeError(const char* expected) const
{
    const QString wanted = QString::fromLatin1(expected);
    // Missing and null come first because they have kinds of their own; only a value that is
    // present and not null is a type mismatch.
    if (isMissing())
        return error(DecodeError::Kind::keyNotFound, QStringLiteral("Missing value; expected %1.").arg(wanted));
    if (isNull())
        return error(DecodeError::Kind::valueNotFound, QStringLiteral("Found null; expected %1.").arg(wanted));
    const char* found = "";
    switch (type()) {
    case Type::boolean: found = "a Boolean"; break;
    case Type::integer:
    case Type::number: found = "a number"; break;
    case Type::string: found = "text"; break;
    case Type::array: found = "a list"; break;
    case Type::object: found = "an object"; break;
    default: break;
    }
    return error(DecodeError::Kind::typeMismatch,
                 QStringLiteral("Expected %1 but found %2.").arg(wanted, QString::fromLatin1(found)));
}

// ---- Object reader -------------------------------------------------------------------------------

JsonObjectReader::JsonObjectReader(const JsonReader& reader) : m_reader(reader)
{
    if (!reader.isObject()) {
        m_error = reader.typeError("an object");
        return;
    }
    const Node* node = reader.m_node;
    const Node* base = reader.m_base;
    m_cursor = node + 1;
    const Node* child = node + 1;
    // Gathers one summary bit for each key, so `lookup` can answer for most absent keys without a
    // scan. Keys may share a bit: a clear bit proves absence, a set one proves nothing.
    for (quint32 i = 0; i < node->length; ++i, child = base + child->next)
        if (!child->shadowed) m_keys |= keyBit(child->key, child->keyLength);
}

// Skips the pass over the keys that the other constructor makes. For an object node, `v.uint64` is
// the number of shadowed members, counted when the parse closed the object.
JsonObjectReader::JsonObjectReader(const JsonReader& reader, InReadOrder) : m_reader(reader)
{
    if (!reader.isObject()) {
        m_error = reader.typeError("an object");
        return;
    }
    m_cursor = reader.m_node + 1;
    // An object with a repeated key is read the general way, where the later one wins.
    m_ordered = reader.m_node->v.uint64 == 0;
}

JsonObjectReader::JsonObjectReader(const JsonReader& reader, InReadOrder order, KnownKey known)
    : JsonObjectReader(reader, order)
{
    m_known = known;
}

// Steps the cursor past a member whose key `m_known` does not accept and returns true; false means
// the cursor stayed put. The cursor must be on a member, which `lookup` checks first.
bool JsonObjectReader::passOverUnknown()
{
    // `m_knownAt` remembers the member already found to be known, so several absent keys looked up
    // at the same place ask `m_known` once.
    if (!m_known || m_knownAt == m_cursorIndex) return false;
    if (m_known(std::string_view(m_cursor->key, m_cursor->keyLength))) {
        m_knownAt = m_cursorIndex;
        return false;
    }
    // The first few go into a fixed array, the rest into a vector, so a handful of unknown members
    // needs no allocation here.
    if (m_passedOverCount < fewPassedOver) m_passedOverFew[m_passedOverCount] = m_cursor;
    else m_passedOverMore.push_back(m_cursor);
    ++m_passedOverCount;
    m_cursor = m_reader.m_base + m_cursor->next;
    ++m_cursorIndex;
    m_passingOver = true;
    return true;
}

// Counts a member once, however often it is looked up.
void JsonObjectReader::markRead(quint32 index)
{
    if (wasRead(index)) return;
    ++m_found;
    // Shifting a 64-bit value by 64 or more is undefined, so members from index 64 on are kept in
    // a list.
    if (index < 64) m_readLow |= quint64(1) << index;
    else m_readHigh.push_back(index);
}

bool JsonObjectReader::wasRead(quint32 index) const
{
    if (index < 64) return (m_readLow >> index) & 1;
    return std::find(m_readHigh.cbegin(), m_readHigh.cend(), index) != m_readHigh.cend();
}

JsonReader JsonObjectReader::lookup(std::string_view key, bool required)
{
    const Node* node = m_reader.m_node;
    // Reads must come in the order of the members: a key is matched only at the cursor, or after
    // unknown members there. With members a, x, c and x unknown, reading a, optional b and
    // required c matches a, reports b missing without moving, then passes over x and matches c.
    // Each turn of the loop returns or advances the cursor, so it ends.
    if (m_ordered) {
        for (;;) {
            if (m_cursorIndex < node->length && m_cursor->keyLength == key.size()
                && sameBytes(m_cursor->key, key.data(), key.size())) {
                const Node* found = m_cursor;
                m_cursor = m_reader.m_base + found->next;
                ++m_cursorIndex;
                return JsonReader(m_reader.m_base, found);
            }
            // An optional member missing here is the common case, and costs nothing more; a
            // required one, or any once the record showed members of a newer version, looks past
            // those first.
            if (m_cursorIndex < node->length && (required || m_passingOver) && passOverUnknown()) continue;
            return m_reader.missing(key);
        }
    }
    // A reader made from something other than an object finds every key missing; its error was
    // stored by the constructor.
    if (!node || node->kind != Node::object || !(m_keys & keyBit(key.data(), key.size()))) return m_reader.missing(key);
    const Node* base = m_reader.m_base;
    const quint32 count = node->length;
    const Node* child = m_cursor;
    quint32 index = m_cursorIndex;
    for (quint32 seen = 0; seen < count; ++seen) {
        // Starts where the last match ended: with 5 members and the cursor at 3, the order is 3,
        // 4, 0, 1, 2. The wrap must come before `child` is read, since past the last member it
        // points beyond the object.
        if (index == count) {  // wrap around to the first member
            index = 0;
            child = node + 1;
        }
        // Shadowed members are skipped, so the last of several equal keys wins. The test for an
        // empty key keeps `key[0]` from being read when there is no first byte.
        if (child->keyLength == key.size() && !child->shadowed && (key.empty() || child->key[0] == key[0])
            && sameBytes(child->key, key.data(), key.size())) {
            m_cursor = base + child->next;
            m_cursorIndex = index + 1;
            markRead(index);
            return JsonReader(base, child);
        }
        child = base + child->next;
        ++index;
    }
    return m_reader.missing(key);
}

}  // namespace pennrook::platform
