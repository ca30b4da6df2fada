#include "RequestBody.h"

#include "DevServer.h"
#include "Messages.h"

namespace devserver {

RequestBody::RequestBody(const QHttpServerRequest& request, bool emptyIsObject)
{
    if (emptyIsObject && request.body().trimmed().isEmpty()) {
        m_parsed = m_isObject = true;
        return;
    }
    const auto value = DevServer::body(request);
    m_parsed = value.has_value();
    if (value && value->is_object()) {
        m_isObject = true;
        m_object = value->as_object();
    }
}

QHttpServerResponse RequestBody::invalid() const
{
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
    if (v->is_uint64() && v->get_uint64() <= quint64(std::numeric_limits<qint64>::max())) return qint64(v->get_uint64());
    return std::nullopt;
}

}  // namespace devserver
