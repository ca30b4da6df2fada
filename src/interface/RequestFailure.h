#pragma once

#include <QtCore/QString>

#include <utility>

namespace pennrook::app {

// Why a call to the server on the account's behalf did not go through, as the views tell it apart:
// a refusal in the server's own words, a reply that did not read, no answer at all, a session the
// server no longer accepts, or a request that could not be written (nothing was sent then).
class RequestFailure {
public:
    enum class Kind { server, decoding, transport, unauthorized, encoding };

    RequestFailure(Kind kind, QString message) : m_kind(kind), m_message(std::move(message)) {}
    static RequestFailure server(QString message) { return RequestFailure(Kind::server, std::move(message)); }

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    // A refusal's words exactly as the server (or the guard that refused first) wrote them; for the
    // other kinds what went wrong, for the log (a view shows its own text for those).
    const QString& message() const { return m_message; }

    bool operator==(const RequestFailure&) const = default;

private:
    Kind m_kind;
    QString m_message;
};

}  // namespace pennrook::app
