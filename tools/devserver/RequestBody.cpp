/*
 * Parses and checks a request body once, in the constructor, and keeps the outcome in three flags
 * plus the object. Routes should test isObject() first and answer with invalid() when it is false.
 * The object is stored only after all its members pass the character check, so the field readers
 * find nothing in a rejected body.
 */
#include "RequestBody.h"

#include "DevServer.h"
#include "Messages.h"

#include <algorithm>

namespace devserver {

namespace {

// UTF-8 text (the parser has checked it) without C0 controls, DEL or C1 controls; tabs and line
// breaks only where `multiline`.
bool isCleanText(std::string_view text, bool multiline)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0x7f) return false;
        if (byte < 0x20 && !(multiline && (byte == '\t' || byte == '\n' || byte == '\r'))) return false;
        // U+0080 to U+009F are encoded as C2 80 to C2 9F.
        if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) return false;
    }
    return true;
}

// Nested values inherit `multiline`, but keys never do: under a multi-line member, {"a": ["x\ny"]}
// passes and {"a\nb": 1} does not. Numbers, booleans and null hold no text and pass.
bool isCleanValue(const boost::json::value& value, bool multiline)
{
    switch (value.kind()) {
    case boost::json::kind::string: return isCleanText(value.get_string(), multiline);
    case boost::json::kind::array:
        return std::all_of(value.get_array().begin(), value.get_array().end(),
                           [&](const boost::json::value& item) { return isCleanValue(item, multiline); });
    case boost::json::kind::object:
        return std::all_of(value.get_object().begin(), value.get_object().end(),
                           [&](const boost::json::key_value_pair& member) {
                               return isCleanText(member.key(), false) && isCleanValue(member.value(), multiline);
                           });
    default: return true;
    }
}

}  // namespace

RequestBody::RequestBody(const QHttpServerRequest& request, bool emptyIsObject,
                         std::initializer_list<std::string_view> multilineMembers)
{
    // A body of nothing but whitespace counts as missing too. m_object stays empty, so all fields
    // read as absent.
    if (emptyIsObject && request.body().trimmed().isEmpty()) {
        m_parsed = m_isObject = true;
        return;
    }
    const auto value = DevServer::body(request);
    // Set before the type check, so that invalid() can tell valid JSON of another type, such as
    // [1], from text that does not parse.
    m_parsed = value.has_value();
    if (!value || !value->is_object()) return;
    for (const auto& member : value->get_object()) {
        const bool multiline = std::find(multilineMembers.begin(), multilineMembers.end(),
                                         std::string_view(member.key())) != multilineMembers.end();
        if (!isCleanText(member.key(), false) || !isCleanValue(member.value(), multiline)) {
            m_hasControlCharacters = true;
            return;
        }
    }
    m_isObject = true;
    m_object = value->get_object();
}

QHttpServerResponse RequestBody::invalid() const
{
    // Has to come first: such a body did parse, so the choice below would call it merely invalid.
    if (m_hasControlCharacters)
        return DevServer::error(QHttpServerResponse::StatusCode::BadRequest, messages::controlCharacters);
    return DevServer::error(QHttpServerResponse::StatusCode::BadRequest,
                            m_parsed ? messages::invalidBody : messages::invalidJson);
}

std::optional<QString> RequestBody::text(std::string_view key) const
{
    const auto* v = m_object.if_contains(key);
    if (!v || !v->is_string()) return std::nullopt;
    const auto& s = v->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<bool> RequestBody::boolean(std::string_view key) const
{
    const auto* v = m_object.if_contains(key);
    if (!v || !v->is_bool()) return std::nullopt;
    return v->get_bool();
}

std::optional<qint64> RequestBody::integer(std::string_view key) const
{
    const auto* v = m_object.if_contains(key);
    if (!v) return std::nullopt;
    if (v->is_int64()) return v->get_int64();
    // A number past the signed range, such as 9223372036854775808, reads as absent instead of
    // wrapping to a negative one. So does 1.0, which is held as a double.
    if (v->is_uint64() && v->get_uint64() <= quint64(std::numeric_limits<qint64>::max())) return qint64(v->get_uint64());
    return std::nullopt;
}

}  // namespace devserver
