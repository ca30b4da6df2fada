#include "RequestGate.h"

#include "Messages.h"

#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace devserver {

namespace {

// "localhost", or an address of the loopback network, with an optional port.
bool isLoopbackHost(const QByteArray& host)
{
    QByteArray name = host;
    QByteArray port;
    if (name.startsWith('[')) {
        const qsizetype close = name.indexOf(']');
        if (close < 0) return false;
        port = name.mid(close + 1);
        name = name.mid(1, close - 1);
        if (!port.isEmpty() && !port.startsWith(':')) return false;
        port = port.mid(1);
    } else if (const qsizetype colon = name.indexOf(':'); colon >= 0) {
        port = name.mid(colon + 1);
        name = name.left(colon);
    }
    if (!std::all_of(port.cbegin(), port.cend(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    if (name.compare("localhost", Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(QString::fromLatin1(name));
    return !address.isNull() && address.isLoopback();
}

// The origins this server's own pages would have; it serves none, so in practice a request with
// an Origin header comes from a web page elsewhere.
bool isOwnOrigin(const QByteArray& origin, quint16 port)
{
    const QByteArray suffix = ':' + QByteArray::number(port);
    for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const QByteArray own = host + suffix;
        if (origin.compare(own, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool isMediaType(const QByteArray& contentType, const QByteArray& expected)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArray type = (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed();
    return type.compare(expected, Qt::CaseInsensitive) == 0;
}

std::optional<qsizetype> parseLength(const QList<QByteArray>& values)
{
    if (values.isEmpty()) return 0;
    const QByteArray& first = values.front();
    // More digits than any body could have are as bad as letters.
    if (first.isEmpty() || first.size() > 15 ||
        !std::all_of(first.cbegin(), first.cend(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    for (const QByteArray& other : values)
        if (other != first) return std::nullopt;
    return first.toLongLong();
}

// Index just past the blank line that ends a head, searching from `from`; -1 while it has not come.
// Lines may end in CR LF or in LF alone, as the HTTP parser accepts both.
qsizetype endOfHead(const QByteArray& data, qsizetype from)
{
    for (qsizetype i = data.indexOf('\n', from); i >= 0; i = data.indexOf('\n', i + 1)) {
        if (i + 1 < data.size() && data[i + 1] == '\n') return i + 2;
        if (i + 2 < data.size() && data[i + 1] == '\r' && data[i + 2] == '\n') return i + 3;
    }
    return -1;
}

GateRefusal refusal(int status, const char* reason, const QString& message)
{
    return GateRefusal{status, QByteArray(reason), message};
}

// The body length a refused head announced; nullopt when it cannot be known.
std::optional<qint64> announcedLength(const RequestHead& head)
{
    if (head.hasTransferEncoding || head.contentLengths.size() > 1) return std::nullopt;
    if (head.contentLengths.isEmpty()) return 0;
    bool ok = false;
    const qint64 length = head.contentLengths.front().toLongLong(&ok);
    return ok && length >= 0 ? std::optional(length) : std::nullopt;
}

// Follows one connection for the gate. It runs before the HTTP server reads the same bytes, so a
// refused request never reaches it.
class ConnectionGate : public QObject {
public:
    ConnectionGate(QTcpSocket* socket, std::shared_ptr<const GateRules> rules)
        : QObject(socket), m_socket(socket), m_stream(std::move(rules))
    {
        connect(socket, &QTcpSocket::readyRead, this, &ConnectionGate::inspect);
    }

private:
    void inspect()
    {
        const qint64 available = m_socket->bytesAvailable();
        // A body that runs on past what has come is counted without being copied.
        if (m_stream.bodyLeft() >= available) {
            m_stream.skipBody(available);
        } else if (const auto refused = m_stream.take(m_socket->peek(available))) {
            return refuse(refused->refusal, refused->unreadBody);
        }
        wakeForBody();
    }

    // While a body comes in, the socket is reported readable only once a good part of it waits
    // (or the connection ends): a large body otherwise arrives in thousands of small reads, each a
    // turn of the event loop, and nothing is done with a body before it is whole anyway.
    void wakeForBody()
    {
        const int wanted = int(std::clamp<qint64>(m_stream.bodyLeft(), 1, kBodyWakeBytes));
        if (wanted == m_wakeBytes) return;
        const int fd = int(m_socket->socketDescriptor());
        if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &wanted, sizeof(wanted)) != 0) return;
        m_wakeBytes = wanted;
    }

    // Answers and closes. `unreadBody` bytes of the refused request are still to come (nullopt:
    // unknown): up to a limit they are read and dropped before closing, because closing a
    // connection while data still arrives resets it, and the client would lose the answer. None
    // of it is kept.
    void refuse(const GateRefusal& refused, std::optional<qint64> unreadBody)
    {
        // What is left is drained as it comes.
        m_stream.skipBody(m_stream.bodyLeft());
        wakeForBody();
        boost::json::object body;
        const QByteArray message = refused.message.toUtf8();
        body["error"] = boost::json::string_view(message.constData(), size_t(message.size()));
        const std::string text = boost::json::serialize(body);
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(refused.status) + ' ' + refused.reason +
                           "\r\nContent-Type: application/json\r\nContent-Length: " +
                           QByteArray::number(qsizetype(text.size())) + "\r\nConnection: close\r\n\r\n";
        reply.append(text.data(), qsizetype(text.size()));
        // The HTTP server's own reader runs after this one for the same bytes: disconnected here,
        // it never sees them.
        disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
        m_socket->write(reply);
        if (m_socket->isTransactionStarted()) m_socket->commitTransaction();
        m_socket->skip(m_socket->bytesAvailable());
        m_drainLeft = std::min<qint64>(unreadBody.value_or(kMaxDrainBytes), kMaxDrainBytes);
        if (m_drainLeft <= 0) return m_socket->disconnectFromHost();
        connect(m_socket, &QTcpSocket::readyRead, this, [this] {
            m_drainLeft -= m_socket->skip(m_socket->bytesAvailable());
            if (m_drainLeft <= 0) m_socket->disconnectFromHost();
        });
        // A client that stops sending is not waited for.
        QTimer::singleShot(kDrainTimeoutMs, this, [this] { m_socket->disconnectFromHost(); });
    }

    static constexpr qint64 kMaxDrainBytes = 4 * 1024 * 1024;
    static constexpr qint64 kBodyWakeBytes = 1024 * 1024;
    static constexpr int kDrainTimeoutMs = 10'000;

    QTcpSocket* m_socket;
    RequestStream m_stream;
    qint64 m_drainLeft = 0;
    int m_wakeBytes = 1;
};

}  // namespace

std::optional<RequestStream::Refused> RequestStream::take(QByteArrayView bytes)
{
    const qint64 available = bytes.size();
    qint64 offset = 0;
    while (offset < available) {
        if (m_bodyLeft > 0) {
            const qint64 step = std::min(m_bodyLeft, available - offset);
            m_bodyLeft -= step;
            offset += step;
            continue;
        }
        // At most one byte more than a head may have, so an endless head is noticed.
        const qint64 room = m_rules->maxHeaderBytes + 4 - m_head.size();
        const QByteArrayView more = bytes.sliced(offset, std::min(available - offset, room));
        const qsizetype before = m_head.size();
        m_head += more;
        qsizetype lead = 0;
        // Empty lines ahead of a request line are ignored, as the HTTP parser ignores them.
        if (before == 0)
            while (lead < m_head.size() && (m_head[lead] == '\r' || m_head[lead] == '\n')) ++lead;
        m_head.remove(0, lead);
        const qsizetype end = endOfHead(m_head, std::max<qsizetype>(0, before - 3));
        if (end < 0 || end > m_rules->maxHeaderBytes) {
            if (m_head.size() > m_rules->maxHeaderBytes)
                return Refused{refusal(431, "Request Header Fields Too Large", messages::headersTooLarge), std::nullopt};
            offset += more.size();
            continue;
        }
        offset += end - before + lead;
        const auto head = parseRequestHead(m_head.left(end));
        m_head.clear();
        if (!head) return Refused{refusal(400, "Bad Request", messages::invalidRequest), std::nullopt};
        if (m_rules->observe) m_rules->observe(*head);
        const auto verdict = judgeRequestHead(*head, *m_rules);
        if (!verdict) {
            const auto length = announcedLength(*head);
            return Refused{verdict.error(), length ? std::optional(*length - (available - offset)) : std::nullopt};
        }
        m_bodyLeft = *verdict;
    }
    return std::nullopt;
}

std::optional<RequestHead> parseRequestHead(const QByteArray& head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return std::nullopt;

    const QList<QByteArray> requestLine = lines.front().split(' ');
    if (requestLine.size() != 3 || requestLine[0].isEmpty() || requestLine[1].isEmpty() ||
        !requestLine[2].startsWith("HTTP/"))
        return std::nullopt;
    RequestHead out;
    out.method = requestLine[0];
    QByteArray target = requestLine[1];
    if (!target.startsWith('/')) target = QUrl::fromEncoded(target).path(QUrl::FullyEncoded).toLatin1();
    const qsizetype query = target.indexOf('?');
    out.path = query < 0 ? target : target.left(query);

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // A folded line would let one header's value run on into what looks like another.
        if (line.startsWith(' ') || line.startsWith('\t')) return std::nullopt;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return std::nullopt;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "host") out.hosts.append(value);
        else if (name == "origin") out.origins.append(value);
        else if (name == "content-type") out.contentTypes.append(value);
        else if (name == "content-length") out.contentLengths.append(value);
        else if (name == "transfer-encoding") out.hasTransferEncoding = true;
        else if (name == "authorization") out.hasAuthorization = true;
    }
    return out;
}

std::expected<qsizetype, GateRefusal> judgeRequestHead(const RequestHead& head, const GateRules& rules)
{
    // A name that is not a loopback one means a page elsewhere reached us through a name that
    // resolves to this machine (DNS rebinding): such a request is not for us.
    if (head.hosts.size() != 1 || !isLoopbackHost(head.hosts.front()))
        return std::unexpected(refusal(421, "Misdirected Request", messages::notLoopback));
    // Browsers name the page's origin on every cross-site request that could change something,
    // including the "simple" ones they send without asking first.
    for (const QByteArray& origin : head.origins)
        if (head.origins.size() > 1 || !isOwnOrigin(origin, rules.port))
            return std::unexpected(refusal(403, "Forbidden", messages::crossSite));
    // Without a length the size of a body is known only once it has been read.
    if (head.hasTransferEncoding) return std::unexpected(refusal(411, "Length Required", messages::lengthRequired));
    const auto length = parseLength(head.contentLengths);
    if (!length) return std::unexpected(refusal(400, "Bad Request", messages::invalidLength));
    const qsizetype limit = rules.bodyLimit ? rules.bodyLimit(head.path) : 0;
    if (*length > limit) return std::unexpected(refusal(413, "Payload Too Large", messages::tooLarge));
    // A web page can send text/plain (or a form) without asking the browser's permission, never JSON
    // (nor a picture type, which the upload route takes instead).
    const QByteArray mediaType = rules.mediaType ? rules.mediaType(head.path) : QByteArray("application/json");
    if (*length > 0 && (head.contentTypes.size() != 1 || !isMediaType(head.contentTypes.front(), mediaType)))
        return std::unexpected(refusal(415, "Unsupported Media Type",
                                       mediaType == "application/json" ? messages::notJson
                                                                       : messages::wrongMediaType(mediaType)));
    return *length;
}

void GatedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    // A reply goes out as its head and then its body: with Nagle's wait the body would sit until
    // the client acknowledged the head, which a client delaying its acknowledgements does only after
    // some 40 ms, on every request of a kept-alive connection.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Connected before the HTTP server connects its own reader (when it takes the connection),
    // so the gate always sees the bytes first.
    new ConnectionGate(socket, m_rules);
    addPendingConnection(socket);
}

}  // namespace devserver
