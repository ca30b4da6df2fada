/*
 * Collects each connection's bytes until a whole request is there, records it, asks the handler
 * for a response and either sends that at once or keeps it for releaseHeld(). Everything on this
 * path runs from socket signals, so the event loop must turn for a request to be seen. The
 * forwarding helper is the exception: it does blocking I/O on a socket of its own and hands back a
 * response for a handler to return.
 */
#include "FakeHttpServer.h"

#include <memory>

namespace testsupport {

FakeHttpServer::FakeHttpServer(Handler handler) : m_handler(std::move(handler))
{
    // Port 0 lets the system pick a free one, which url() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

QUrl FakeHttpServer::url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

void FakeHttpServer::releaseHeld()
{
    m_holding = false;
    // The list is emptied before the first answer goes out. A socket deleted in the meantime reads
    // as null and is skipped.
    for (const auto& [socket, response] : std::exchange(m_held, {}))
        if (socket) answer(socket, response);
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        // A request may arrive in several pieces. The buffer is shared with the lambda so that it
        // lives across its calls, one buffer for each connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0) return;
            Request request;
            const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            // Without a Content-Length the body counts as empty. With the head ending at 100 and a
            // length of 20, the request is complete at 124 bytes, 4 being the blank line's.
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (buffer->size() < headEnd + 4 + length) return;
            request.body = buffer->mid(headEnd + 4, length);
            buffer->clear();
            // Recorded before the handler runs, so a handler that looks at requests() finds the
            // current one as the last.
            m_requests.append(request);
            const Response response = m_handler ? m_handler(request) : Response{};
            // Checked after the handler has run, so a handler that turns holding on also holds its
            // own answer.
            if (m_holding && (!m_holdWhich || m_holdWhich(request)))
                m_held.append({QPointer<QTcpSocket>(socket), response});
            else
                answer(socket, response);
        });
    }
}

FakeHttpServer::Response FakeHttpServer::forwarded(const Request& request, const QUrl& origin)
{
    constexpr int kWaitMs = 60000;
    QTcpSocket socket;
    socket.connectToHost(origin.host(), quint16(origin.port()));
    if (!socket.waitForConnected(kWaitMs)) return dropped();
    QByteArray out = request.method + ' ' + request.target + " HTTP/1.1\r\n";
    out += "Host: " + origin.authority().toUtf8() + "\r\n";
    for (auto it = request.headers.cbegin(); it != request.headers.cend(); ++it) {
        // The framing is this request's own; the answer comes whole and unpacked.
        if (it.key() == "host" || it.key() == "connection" || it.key() == "content-length" ||
            it.key() == "transfer-encoding" || it.key() == "accept-encoding")
            continue;
        out += it.key() + ": " + it.value() + "\r\n";
    }
    out += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += request.body;
    socket.write(out);
    QByteArray in;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    // Until the head is complete headEnd stays -1 and keeps the loop going; afterwards the
    // announced length decides. Each wait may take up to a minute, and a closed connection or a
    // timeout leaves the loop for the check below.
    while (headEnd < 0 || in.size() < headEnd + 4 + length) {
        if (!socket.waitForReadyRead(kWaitMs)) break;
        in += socket.readAll();
        // Parses the head once: later rounds stop at the first test and just gather body bytes.
        if (headEnd >= 0 || (headEnd = in.indexOf("\r\n\r\n")) < 0) continue;
        length = 0;
        for (const QByteArray& line : in.left(headEnd).split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
    }
    if (headEnd < 0 || in.size() < headEnd + 4 + length) return dropped();
    const QList<QByteArray> head = in.left(headEnd).split('\n');
    Response response = reply(head.value(0).split(' ').value(1).toInt(), in.mid(headEnd + 4, length));
    // Content-Type alone is carried over, because answer() writes its own Content-Length and
    // Connection lines.
    for (const QByteArray& line : head.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed();
        if (colon > 0 && name.toLower() == "content-type") response.headers.append({name, line.mid(colon + 1).trimmed()});
    }
    return response;
}

void FakeHttpServer::answer(QTcpSocket* socket, const Response& response)
{
    if (response.hang) return;
    if (response.drop) {
        socket->abort();
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    out += "\r\n" + response.body;
    socket->write(out);
    // Closes after the pending bytes are written, unlike abort() above, which discards them.
    socket->disconnectFromHost();
}

}  // namespace testsupport
