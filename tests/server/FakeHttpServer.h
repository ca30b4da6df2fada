#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>

#include <functional>

namespace testsupport {

// A scripted HTTP/1.1 server on loopback for the request frame's edge cases the development server
// never produces (an HTML error page, an empty 200, a redirect to another origin, a reply that never
// comes). Runs on the test's event loop; every connection carries one request.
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

private:
    void onConnection();

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
};

}  // namespace testsupport
