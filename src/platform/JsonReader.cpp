#include "platform/JsonReader.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/value_stack.hpp>

#include <charconv>
#include <limits>
#include <string>

namespace pennrook::platform {

namespace bj = boost::json;

QString DecodeError::message() const
{
    if (path.isEmpty()) return description;
    return path + QStringLiteral(": ") + description;
}

// ---- Parsing -------------------------------------------------------------------------------------

namespace {

// Builds the value tree like Boost.JSON's own parser, except for numbers with a fraction or an
// exponent: Boost 1.81 reads those with a fast method that is off by one unit in the last place for
// about one double in ten, so a document read and written again would drift. They are read again
// from their text with `std::from_chars`, which is exact.
class ExactNumberHandler {
public:
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);

    explicit ExactNumberHandler(bj::storage_ptr sp) : st(std::move(sp)) {}

    bool on_document_begin(bj::error_code&) { return true; }
    bool on_document_end(bj::error_code&) { return true; }
    bool on_object_begin(bj::error_code&) { return true; }
    bool on_object_end(std::size_t n, bj::error_code&)
    {
        st.push_object(n);
        return true;
    }
    bool on_array_begin(bj::error_code&) { return true; }
    bool on_array_end(std::size_t n, bj::error_code&)
    {
        st.push_array(n);
        return true;
    }
    bool on_key_part(bj::string_view s, std::size_t, bj::error_code&)
    {
        st.push_chars(s);
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code&)
    {
        st.push_key(s);
        return true;
    }
    bool on_string_part(bj::string_view s, std::size_t, bj::error_code&)
    {
        st.push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t, bj::error_code&)
    {
        st.push_string(s);
        return true;
    }
    bool on_number_part(bj::string_view s, bj::error_code&)
    {
        number.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, bj::string_view, bj::error_code&)
    {
        number.clear();
        st.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, bj::string_view, bj::error_code&)
    {
        number.clear();
        st.push_uint64(u);
        return true;
    }
    bool on_double(double d, bj::string_view s, bj::error_code&)
    {
        const char* begin = s.data();
        const char* end = s.data() + s.size();
        if (!number.empty()) {
            number.append(s.data(), s.size());
            begin = number.data();
            end = number.data() + number.size();
        }
        double exact = 0;
        const auto r = std::from_chars(begin, end, exact);
        // Out of range ("1e400") keeps Boost's reading (infinity), which validation then refuses.
        if (r.ec == std::errc() && r.ptr == end) d = exact;
        number.clear();
        st.push_double(d);
        return true;
    }
    bool on_bool(bool b, bj::error_code&)
    {
        st.push_bool(b);
        return true;
    }
    bool on_null(bj::error_code&)
    {
        st.push_null();
        return true;
    }
    bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
    bool on_comment(bj::string_view, bj::error_code&) { return true; }

    bj::value_stack st;
    std::string number;
};

}  // namespace

std::expected<JsonDocument, DecodeError> JsonDocument::parse(QByteArrayView json)
{
    bj::parse_options options;
    options.max_depth = 64;
    auto arena = bj::make_shared_resource<bj::monotonic_resource>();
    bj::basic_parser<ExactNumberHandler> parser(options, arena);
    parser.handler().st.reset(arena);
    bj::error_code ec;
    const std::size_t used = parser.write_some(false, json.data(), std::size_t(json.size()), ec);
    if (!ec && used != std::size_t(json.size())) ec = bj::error::extra_data;
    if (ec) {
        return std::unexpected(DecodeError{
            DecodeError::Kind::syntax, {},
            QStringLiteral("The data is not valid JSON (%1 at byte %2).")
                .arg(QString::fromStdString(ec.message()))
                .arg(used)});
    }
    JsonDocument doc;
    // The arena travels with the value (its storage pointer), so the shared value owns it.
    doc.m_value = std::make_shared<const bj::value>(parser.handler().st.release());
    return doc;
}

// ---- Typed reads ---------------------------------------------------------------------------------

JsonReader::Type JsonReader::type() const
{
    if (!m_value) return Type::missing;
    switch (m_value->kind()) {
    case bj::kind::null: return Type::null;
    case bj::kind::bool_: return Type::boolean;
    case bj::kind::int64:
    case bj::kind::uint64: return Type::integer;
    case bj::kind::double_: return Type::number;
    case bj::kind::string: return Type::string;
    case bj::kind::array: return Type::array;
    case bj::kind::object: return Type::object;
    }
    return Type::null;
}

double JsonReader::numberValue() const
{
    switch (m_value->kind()) {
    case bj::kind::int64: return double(m_value->get_int64());
    case bj::kind::uint64: return double(m_value->get_uint64());
    case bj::kind::double_: return m_value->get_double();
    default: return 0;
    }
}

std::optional<qint64> JsonReader::exactInteger() const
{
    if (!m_value) return std::nullopt;
    switch (m_value->kind()) {
    case bj::kind::int64: return m_value->get_int64();
    case bj::kind::uint64: {
        const auto u = m_value->get_uint64();
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    case bj::kind::double_: {
        const double d = m_value->get_double();
        // 2^63 itself does not fit; every smaller whole double does.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        return qint64(d);
    }
    default: return std::nullopt;
    }
}

std::optional<quint64> JsonReader::largeUnsigned() const
{
    if (m_value && m_value->is_uint64() && m_value->get_uint64() > std::uint64_t(std::numeric_limits<qint64>::max()))
        return m_value->get_uint64();
    return std::nullopt;
}

std::expected<bool, DecodeError> JsonReader::toBool() const
{
    if (isBool()) return m_value->get_bool();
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
    if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max())
        return std::unexpected(error(DecodeError::Kind::dataCorrupted,
                                     QStringLiteral("The number does not fit in a 32-bit integer.")));
    return int(*i);
}

std::expected<double, DecodeError> JsonReader::toDouble() const
{
    if (isNumber()) return numberValue();
    return std::unexpected(typeError("a number"));
}

std::expected<QString, DecodeError> JsonReader::toString() const
{
    if (isString()) {
        const auto& s = m_value->get_string();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    return std::unexpected(typeError("text"));
}

namespace json_detail {
std::optional<bool> quietBool(const JsonReader& r)
{
    if (r.isBool()) return r.boolValue();
    return std::nullopt;
}
std::optional<qint64> quietInt64(const JsonReader& r) { return r.exactInteger(); }
std::optional<double> quietDouble(const JsonReader& r)
{
    if (r.isNumber()) return r.numberValue();
    return std::nullopt;
}
std::optional<QString> quietString(const JsonReader& r)
{
    if (!r.isString()) return std::nullopt;
    const auto s = r.stringView();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
}  // namespace json_detail

// ---- Navigation ----------------------------------------------------------------------------------

JsonReader JsonReader::member(std::string_view key) const
{
    if (isObject()) {
        const auto& object = m_value->get_object();
        if (const auto it = object.find(bj::string_view(key.data(), key.size())); it != object.end())
            return JsonReader(it->value(), *m_root);
    }
    return JsonReader(m_value, key, m_root);
}

qsizetype JsonReader::size() const
{
    if (isArray()) return qsizetype(m_value->get_array().size());
    if (isObject()) return qsizetype(m_value->get_object().size());
    return 0;
}

// ---- Errors and their paths ----------------------------------------------------------------------

namespace {

QString keyText(bj::string_view key) { return QString::fromUtf8(key.data(), qsizetype(key.size())); }

// Depth-first search for `target` below `node`; on success `path` holds the steps down to it.
bool findPath(const bj::value& node, const bj::value* target, QString& path)
{
    if (&node == target) return true;
    const qsizetype mark = path.size();
    if (node.is_object()) {
        for (const auto& kv : node.get_object()) {
            if (!kv.value().is_structured() && &kv.value() != target) continue;
            if (!path.isEmpty()) path += u'.';
            path += keyText(kv.key());
            if (findPath(kv.value(), target, path)) return true;
            path.truncate(mark);
        }
    } else if (node.is_array()) {
        const auto& array = node.get_array();
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (!array[i].is_structured() && &array[i] != target) continue;
            path += u'[' + QString::number(i) + u']';
            if (findPath(array[i], target, path)) return true;
            path.truncate(mark);
        }
    }
    return false;
}

QString pathOf(const bj::value* root, const bj::value* target)
{
    QString path;
    if (root && target) findPath(*root, target, path);
    return path;
}

}  // namespace

QString JsonReader::path() const
{
    if (m_value) return pathOf(m_root, m_value);
    QString parent = pathOf(m_root, m_parent);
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
    if (!reader.isObject()) m_error = reader.typeError("an object");
}

}  // namespace pennrook::platform
