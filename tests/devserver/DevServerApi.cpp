/*
 * Sends HTTP requests to the development server for the tests and turns each response into a Reply
 * with its status, headers, body and parsed JSON. The short calls for each method end in send(),
 * which uses Qt's network manager; sendFrom() goes through rawRequest() and raw(), which write the
 * bytes to a TCP socket and so control the source address and every header. Both ways run the
 * event loop while they wait, for at most 20 seconds a wait. A timeout is recorded as a test
 * failure and does not throw, so the caller still gets a Reply, if an empty one.
 */
#include "DevServerApi.h"

#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace devservertest {

namespace json = boost::json;

// Null means that the body is no object or lacks the key; a key whose value is JSON null gives a
// valid pointer. The pointer leads into this Reply and must not outlive it.
const json::value* Reply::member(std::string_view key) const
{
    return json.is_object() ? json.as_object().if_contains(key) : nullptr;
}

QString Reply::text(std::string_view key) const
{
    const auto* v = member(key);
    if (!v || !v->is_string()) return {};
    return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
}

// Gives -1 for a missing key and for any value that is not a signed integer, such as null, "5" or
// 5.0. Tests that accept -1 as a real value cannot tell the two apart.
qint64 Reply::integer(std::string_view key) const
{
    const auto* v = member(key);
    return v && v->is_int64() ? v->get_int64() : -1;
}

// A missing key reads as false, so expecting false does not show that the key is there.
bool Reply::boolean(std::string_view key) const
{
    const auto* v = member(key);
    return v && v->is_bool() && v->get_bool();
}

Reply Api::send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body, const QByteArray& token)
{
    QNetworkRequest request(QUrl(m_server.baseUrl().toString() + pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("X-Pennrook-Platform", "macos");
    request.setRawHeader("X-Pennrook-App-Version", "1.0.0");
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
    // A null body and an empty one differ: QByteArray() sends no body, QByteArray("") sends one of
    // length zero.
    QNetworkReply* reply = body.isNull() ? m_nam.sendCustomRequest(request, method)
                                         : m_nam.sendCustomRequest(request, method, body);
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 20000)) << method.constData() << " "
                                                                              << pathAndQuery.toStdString();
    Reply r;
    // Without an HTTP response the attribute is unset and the status becomes 0.
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.body = reply->readAll();
    r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // Names are stored in lower case, so look them up that way.
    for (const auto& [name, value] : reply->rawHeaderPairs()) r.headers.insert(name.toLower(), value);
    // Given an error code, parse() reports bad input there and does not throw. An empty or
    // non-JSON body therefore leaves json null, and the lookups above find nothing.
    boost::system::error_code ec;
    r.json = json::parse(json::string_view(r.body.constData(), size_t(r.body.size())), ec);
    if (ec) r.json = nullptr;
    // The caller has to free a finished reply. Everything needed has been copied into r by now.
    reply->deleteLater();
    return r;
}

namespace {
QByteArray serialized(const json::value& body)
{
    const std::string text = json::serialize(body);
    return QByteArray(text.data(), qsizetype(text.size()));
}

}  // namespace

// Returns nothing while the response is incomplete, so raw() can call it again with a longer
// buffer. Each call starts from the first byte and keeps no state.
std::optional<Reply> parseResponse(const QByteArray& data)
{
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0) return std::nullopt;
    // Splitting at the line feed leaves a carriage return on each line, which the trimming below
    // removes.
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    Reply r;
    const QList<QByteArray> statusLine = lines.front().trimmed().split(' ');
    // "HTTP/1.1 404 Not Found" splits into parts of which the second is "404".
    if (statusLine.size() >= 2) r.status = statusLine[1].toInt();
    // Without a Content-Length the response counts as complete where its head ends, and its body
    // is empty.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length") length = value.toLongLong();
        if (name == "content-type") r.contentType = value;
        r.headers.insert(name, value);
    }
    // The 4 is the blank line's "\r\n\r\n". With the head ending at byte 100 and a length of 20,
    // 124 bytes must have arrived.
    if (data.size() < headEnd + 4 + length) return std::nullopt;
    r.body = data.mid(headEnd + 4, length);
    boost::system::error_code ec;
    r.json = json::parse(json::string_view(r.body.constData(), size_t(r.body.size())), ec);
    if (ec) r.json = nullptr;
    return r;
}

namespace {
}  // namespace

Reply Api::raw(const QByteArray& request, const QHostAddress& from)
{
    QTcpSocket socket;
    // The source address has to be bound before connecting; port 0 lets the system pick a free
    // one.
    EXPECT_TRUE(socket.bind(from, 0)) << from.toString().toStdString();
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_server.port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 20000));
    socket.write(request);
    QByteArray data;
    std::optional<Reply> reply;
    // Whether it came or the time ran out, what arrived is read once more below.
    (void)QTest::qWaitFor(
        [&] {
            data += socket.readAll();
            reply = parseResponse(data);
            // A closed connection ends the wait early, since no more bytes can come.
            return reply || socket.state() == QAbstractSocket::UnconnectedState;
        },
        20000);
    data += socket.readAll();
    if (!reply) reply = parseResponse(data);
    EXPECT_TRUE(reply) << "no complete response to: " << request.left(200).constData();
    return reply.value_or(Reply{});
}

QByteArray Api::rawRequest(const QByteArray& method, const QString& path, const QByteArray& body,
                           const QList<QByteArray>& headers) const
{
    QByteArray out = method + ' ' + path.toUtf8() + " HTTP/1.1\r\n";
    // A caller can name a Host of its own, in any case, and then the default is not added.
    const bool namesHost = std::any_of(headers.begin(), headers.end(),
                                       [](const QByteArray& h) { return h.toLower().startsWith("host:"); });
    if (!namesHost) out += "Host: 127.0.0.1:" + QByteArray::number(m_server.port()) + "\r\n";
    for (const QByteArray& header : headers) out += header + "\r\n";
    // The length is counted from the body, so callers leave it out of their headers. An empty body
    // gets no such line.
    if (!body.isEmpty()) out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// Unlike send(), this adds no platform or app version header.
Reply Api::sendFrom(const QHostAddress& from, const QByteArray& method, const QString& path, const json::value& body,
                    const QByteArray& token)
{
    QList<QByteArray> headers{"Content-Type: application/json"};
    if (!token.isEmpty()) headers.append("Authorization: Bearer " + token);
    return raw(rawRequest(method, path, serialized(body), headers), from);
}

Reply Api::get(const QString& pathAndQuery, const QByteArray& token) { return send("GET", pathAndQuery, {}, token); }

Reply Api::post(const QString& path, const json::value& body, const QByteArray& token)
{
    return send("POST", path, serialized(body), token);
}

// The empty literal gives a body of length zero and not a null one, which send() treats
// differently.
Reply Api::postEmpty(const QString& path, const QByteArray& token) { return send("POST", path, QByteArray(""), token); }

Reply Api::patch(const QString& path, const QByteArray& token) { return send("PATCH", path, QByteArray(""), token); }

Reply Api::del(const QString& path, const QByteArray& token, std::optional<json::value> body)
{
    // No value means no body at all, while an optional that holds JSON null sends the text "null".
    return send("DELETE", path, body ? serialized(*body) : QByteArray(), token);
}

QByteArray Api::registerAccount(const QString& email, const QString& username, const QString& password,
                                const QString& deviceId, const QString& deviceName)
{
    const Reply r = post(QStringLiteral("/api/auth/register"),
                         json::object{{"email", email.toStdString()},
                                      {"username", username.toStdString()},
                                      {"password", password.toStdString()},
                                      {"deviceName", deviceName.toStdString()},
                                      {"deviceId", deviceId.toStdString()},
                                      {"client", "ios"}});
    EXPECT_EQ(r.status, 200) << r.body.constData();
    // After a failure the token is empty, and send() then leaves out the Authorization header, so
    // later calls go out as nobody's.
    return r.text("token").toUtf8();
}

// The identifier travels in the "email" field and may be a user name as well. A login that should
// be refused goes through post(), because this one expects a 200.
QByteArray Api::login(const QString& identifier, const QString& password, const QString& deviceId,
                      const QString& deviceName)
{
    const Reply r = post(QStringLiteral("/api/auth/login"), json::object{{"email", identifier.toStdString()},
                                                                        {"password", password.toStdString()},
                                                                        {"deviceName", deviceName.toStdString()},
                                                                        {"deviceId", deviceId.toStdString()}});
    EXPECT_EQ(r.status, 200) << r.body.constData();
    return r.text("token").toUtf8();
}

}  // namespace devservertest
