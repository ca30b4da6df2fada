#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <utility>

namespace testsupport {

// A scripted HTTP/1.1 server on loopback for the replies the development server never gives (an
// HTML error page, an empty 200, a redirect to another origin, a reply that never comes, a push
// answered with ok false) and for answers a test wants to hold back until it has done something
// else. Runs on the test's event loop; every connection carries one request. Without a handler,
// every request gets an empty 200.
class FakeHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                     // path and query, as sent
        QMap<QByteArray, QByteArray> headers;  // names lower-cased
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;
        bool hang = false;  // accept the request and never answer
        bool drop = false;  // close the connection without an answer (a lost reply)
    };
    using Handler = std::function<Response(const Request&)>;

    explicit FakeHttpServer(Handler handler = {});

    QUrl url() const;  // http://127.0.0.1:<port>
    const QList<Request>& requests() const { return m_requests; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // While holding, each answer is worked out when its request arrives but sent only at
    // `releaseHeld`, which also ends holding; the event loop turns meanwhile. With `which`, only the
    // requests it picks are held and the others are answered at once.
    void setHolding(bool holding, std::function<bool(const Request&)> which = {})
    {
        m_holding = holding;
        m_holdWhich = std::move(which);
    }
    qsizetype heldCount() const { return m_held.size(); }
    void releaseHeld();

    static Response reply(int status, QByteArray body = {})
    {
        Response r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }

    static Response dropped()
    {
        Response r;
        r.drop = true;
        return r;
    }
    static Response hanging()
    {
        Response r;
        r.hang = true;
        return r;
    }
    // `request` sent on to the server at `origin` (the development server, in another process) and
    // its answer as that server gave it, or a dropped connection when none came. It waits for the
    // answer on a socket of its own, with the event loop standing: a handler that forwards lets a
    // test stand between a client and a real server, to lose an answer the server did give.
    static Response forwarded(const Request& request, const QUrl& origin);

private:
    void onConnection();
    static void answer(QTcpSocket* socket, const Response& response);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
    bool m_holding = false;
    std::function<bool(const Request&)> m_holdWhich;
    QList<std::pair<QPointer<QTcpSocket>, Response>> m_held;
};

}  // namespace testsupport
