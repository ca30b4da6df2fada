#pragma once

#include "platform/JsonCodec.h"
#include "platform/JsonWriter.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <variant>

namespace pennrook::server {

// A request that was not sent or got no answer: no connection, a timeout, a cancellation, a failed
// secure connection. `code` is the network layer's numeric code, `domain` names where it comes from.
struct TransportError {
    int code = 0;
    QString description;
    QUrl url{};  // the address that failed, when known
    QString domain = QStringLiteral("QNetworkReply");

    bool isCancellation() const;
    bool operator==(const TransportError&) const = default;
};

// Every failure of a call to the product's server. The four cases the server conversation has,
// plus `encoding` for a request body that could not be written (nothing was sent then).
class APIError {
public:
    enum class Kind { server, decoding, transport, unauthorized, encoding };

    static APIError server(QString message) { return APIError(Kind::server, std::move(message)); }
    static APIError decoding(QString detail) { return APIError(Kind::decoding, std::move(detail)); }
    static APIError transport(TransportError error) { return APIError(std::move(error)); }
    static APIError unauthorized() { return APIError(Kind::unauthorized, {}); }
    static APIError encoding(platform::EncodeError error)
    {
        return APIError(Kind::encoding, error.message());
    }

    Kind kind() const { return m_kind; }
    bool is(Kind kind) const { return m_kind == kind; }
    // The server's message (server), the decoding detail (decoding) or the encoder's text (encoding).
    const QString& text() const { return m_text; }
    const TransportError& transportError() const { return m_transport; }

    // What the user sees. A server message goes through the server message mapping, so a known
    // English sentence appears in the user's language; the decoding detail is never shown.
    QString message() const;

    bool operator==(const APIError&) const = default;

private:
    APIError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}
    explicit APIError(TransportError error) : m_kind(Kind::transport), m_transport(std::move(error))
    {
        m_text = m_transport.description;
    }

    Kind m_kind;
    QString m_text;
    TransportError m_transport;
};

// The body of a refusal: {"error": text}. Other keys are ignored.
struct ErrorBody {
    std::optional<QString> error;

    static std::expected<ErrorBody, platform::DecodeError> decode(const platform::JsonReader& reader);
};

// What a reply with a status outside 200-299 (other than a session that expired) says: the server's
// message from an ErrorBody, else "Request failed (<status>)." for a body without one or one that
// does not decode.
APIError refusalOf(int status, const QByteArray& body);

// One line describing why a reply did not decode, kept in APIError::decoding for logs and reports.
QString describeDecodingError(const platform::DecodeError& error);
// A key path as text: "state.cards[3].limit", "<root>" at the top level.
QString codingPathText(const QString& path);

}  // namespace pennrook::server
