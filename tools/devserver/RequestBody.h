#pragma once

#include <QtCore/QString>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

#include <boost/json/object.hpp>

#include <optional>
#include <string_view>

namespace devserver {

// A request's JSON object body, read field by field. Fields of the wrong type read as absent, so a
// route treats "missing" and "not text" alike and answers "Invalid body.".
class RequestBody {
public:
    // `emptyIsObject`: a missing body counts as {} (bodies on DELETE are optional).
    explicit RequestBody(const QHttpServerRequest& request, bool emptyIsObject = false);

    bool isObject() const { return m_isObject; }
    // 400 "Invalid JSON" for a body that does not parse, else 400 "Invalid body.".
    QHttpServerResponse invalid() const;

    std::optional<QString> text(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<qint64> integer(std::string_view key) const;
    const boost::json::object& object() const { return m_object; }

private:
    bool m_parsed = false;
    bool m_isObject = false;
    boost::json::object m_object;
};

}  // namespace devserver
