/*
 * Turns failed calls into text, for two audiences. A refused reply goes through refusalOf, which
 * decodes an ErrorBody and wraps its message in an APIError, and APIError::message later picks the
 * sentence a user sees. A reply that does not decode goes through describeDecodingError, which
 * rebuilds a compact line from the reader's error kind, path and English description. The
 * functions keep no state between calls.
 */
#include "server/APIError.h"

#include "platform/JsonReader.h"
#include "platform/OutsideText.h"
#include "server/ServerMessages.h"

#include <QtNetwork/QNetworkReply>

namespace pennrook::server {

using platform::DecodeError;

// Both parts must match, since a code number has meaning only within its domain.
bool TransportError::isCancellation() const
{
    return domain == QStringLiteral("QNetworkReply") && code == QNetworkReply::OperationCanceledError;
}

QString APIError::message() const
{
    // No default label, so a compiler can warn when a new Kind lacks a sentence; the empty return
    // below serves only a value outside the enumeration.
    switch (m_kind) {
    case Kind::server: return ServerMessages::localize(m_text);
    case Kind::decoding: return QStringLiteral("The server response could not be read.");
    case Kind::transport: return m_transport.description;
    case Kind::unauthorized: return QStringLiteral("Session expired. Please log in again.");
    case Kind::encoding: return QStringLiteral("The request could not be prepared.");
    }
    return {};
}

std::expected<ErrorBody, DecodeError> ErrorBody::decode(const platform::JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    ErrorBody body;
    body.error = o.optional<QString, platform::OutsideLineCodec>("error");
    return o.finish(std::move(body));
}

APIError refusalOf(int status, const QByteArray& body)
{
    // A body that is not JSON, such as a proxy's HTML page with status 502, ends as "Request
    // failed (502)."
    auto refusal = platform::decodeJson<ErrorBody>(body);
    if (refusal && refusal->error) return APIError::server(*refusal->error);
    return APIError::server(QStringLiteral("Request failed (") + QString::number(status) + QStringLiteral(")."));
}

QString codingPathText(const QString& path)
{
    QString text = path;
    // Only one leading dot goes: ".state.cards[3].limit" becomes "state.cards[3].limit", while a
    // path starting with "[" stays as it is.
    if (text.startsWith(u'.')) text.remove(0, 1);
    return text.isEmpty() ? QStringLiteral("<root>") : text;
}

namespace {

// The type a reader expected, by the words the JSON reader uses for it.
QString expectedTypeName(const QString& description)
{
    // These words must match the JSON reader's descriptions exactly; wording not listed here is
    // passed through unchanged.
    static const std::pair<const char*, const char*> names[] = {
        {"a Boolean", "Bool"}, {"an integer", "Int64"}, {"a number", "Double"},
        {"text", "String"},    {"a list", "Array"},     {"an object", "Dictionary"},
    };
    // "Expected X but found Y." / "Found null; expected X." / "Missing value; expected X."
    QString wanted;
    // Leaving off the first letter finds both "Expected" and "expected"; the 8 below is the length
    // of "xpected ". "Expected an integer but found text." is cut to "an integer" and gives
    // "Int64".
    const qsizetype at = description.indexOf(QStringLiteral("xpected "));
    if (at >= 0) {
        wanted = description.mid(at + 8);
        const qsizetype end = wanted.indexOf(QStringLiteral(" but found"));
        if (end >= 0) wanted.truncate(end);
        if (wanted.endsWith(u'.')) wanted.chop(1);
    }
    for (const auto& [words, name] : names)
        if (wanted == QLatin1String(words)) return QString::fromLatin1(name);
    return wanted.isEmpty() ? QStringLiteral("value") : wanted;
}

// A missing key's path ends with the key itself; Swift-style texts name the key apart from the
// path of the object it was missing from.
std::pair<QString, QString> splitLastKey(const QString& path)
{
    // ".cards[3].limit" splits into ".cards[3]" and "limit", and ".cards[3]" into ".cards" and
    // "3". Without a dot or closing bracket the whole path is the key, and its empty parent later
    // reads "<root>".
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype bracket = path.lastIndexOf(u']');
    if (bracket > dot && bracket == path.size() - 1) {
        const qsizetype open = path.lastIndexOf(u'[');
        return {path.left(open), path.mid(open + 1, bracket - open - 1)};
    }
    if (dot < 0) return {QString(), path};
    return {path.left(dot), path.mid(dot + 1)};
}

}  // namespace

QString describeDecodingError(const DecodeError& error)
{
    switch (error.kind) {
    case DecodeError::Kind::typeMismatch:
        return QStringLiteral("typeMismatch ") + expectedTypeName(error.description) + QStringLiteral(" at ") +
               codingPathText(error.path);
    case DecodeError::Kind::valueNotFound:
        return QStringLiteral("valueNotFound ") + expectedTypeName(error.description) + QStringLiteral(" at ") +
               codingPathText(error.path);
    case DecodeError::Kind::keyNotFound: {
        const auto [parent, key] = splitLastKey(error.path);
        return QStringLiteral("keyNotFound ") + key + QStringLiteral(" at ") + codingPathText(parent);
    }
    case DecodeError::Kind::dataCorrupted:
    case DecodeError::Kind::syntax:
        // With a path, only the place is reported and the description is dropped.
        if (!error.path.isEmpty()) return QStringLiteral("dataCorrupted at ") + codingPathText(error.path);
        // No underlying error is kept apart from the description, hence the empty part after it.
        return QStringLiteral("dataCorrupted: ") + error.description + QStringLiteral(" ");
    }
    return QStringLiteral("unknown decoding error");
}

}  // namespace pennrook::server
