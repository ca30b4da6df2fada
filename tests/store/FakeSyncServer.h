/*
 * Listens on a loopback port and gathers each socket's bytes until a whole request is in. The
 * request is then recorded and passed to the test's function, whose answer is written at once or
 * queued while answers are held. All of it runs in event loop callbacks, so a test must keep the
 * loop turning to be answered.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>

namespace storetest {

// A server that answers every request with what the test says, and remembers what it was sent: for
// replies the development server never gives (a push answered with ok false, a torn reply).
class FakeSyncServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
    };
    std::function<Response(const Request&)> respond = [](const Request&) { return Response{404, "{}"}; };
    QList<Request> received;
    // While set, answers wait until `releaseHeld` (the event loop turns meanwhile).
    bool holdAnswers = false;

    FakeSyncServer()
    {
        // Port 0 lets the system pick a free port, which `url` reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        // The header name with its colon is 15 characters; trimming also drops the '\r' left by
        // splitting at '\n'. Without the header the length stays 0.
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with `end` 80 and a length of 20, it waits for 104
        // bytes.
        if (buffer.size() < end + 4 + length) return;
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        Request request{first.value(0), first.value(1), buffer.mid(end + 4, length)};
        // `buffer` refers into this hash and is invalid from here on; `request` already has its
        // own copies.
        m_buffers.remove(socket);
        received.append(request);
        // Asked on arrival even when held, so changing `respond` later doesn't alter a queued
        // answer.
        const Response response = respond(request);
        if (holdAnswers) {
            m_held.append({QPointer<QTcpSocket>(socket), response});
            return;
        }
        reply(socket, response);
    }

public:
    qsizetype heldCount() const { return m_held.size(); }
    void releaseHeld()
    {
        holdAnswers = false;
        // A client that hung up meanwhile has left a null pointer and is skipped.
        for (const auto& [socket, response] : std::exchange(m_held, {}))
            if (socket) reply(socket, response);
    }

private:
    static void reply(QTcpSocket* socket, const Response& response)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      response.body);
        // Closes only after the written bytes have gone out.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, Response>> m_held;
};

}  // namespace storetest
