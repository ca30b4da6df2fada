#pragma once

#include <QtCore/QString>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponse>

#include <boost/json/object.hpp>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace devserver {

// A request's JSON object body, read field by field. Fields of the wrong type read as absent, so a
// route treats "missing" and "not text" alike and answers "Invalid body.".
//
// No text in a body may hold control characters: they end up in logs, mail and other people's
// screens. Line breaks and tabs are allowed only in the members named as multi-line (free text
// such as a message) and whatever they hold.
class RequestBody {
public:
    // `emptyIsObject`: a missing body counts as {} (bodies on DELETE are optional).
    explicit RequestBody(const QHttpServerRequest& request, bool emptyIsObject = false,
                         std::initializer_list<std::string_view> multilineMembers = {});

    bool isObject() const { return m_isObject; }
    // 400 "Invalid JSON" for a body that does not parse, "Text must not contain control
    // characters." for one that holds them, else 400 "Invalid body.".
    QHttpServerResponse invalid() const;

    std::optional<QString> text(std::string_view key) const;
    std::optional<bool> boolean(std::string_view key) const;
    std::optional<qint64> integer(std::string_view key) const;
    const boost::json::object& object() const { return m_object; }

private:
    bool m_parsed = false;
    bool m_hasControlCharacters = false;
    bool m_isObject = false;
    boost::json::object m_object;
};

}  // namespace devserver
