#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QTcpServer>

#include <algorithm>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace devserver {

struct RequestHead;

// What the gate lets through. The HTTP server buffers a whole request before any route sees it, so
// everything that must be refused before the body is read is decided here, from the request line
// and the headers alone.
struct GateRules {
    quint16 port = 0;                  // the listening port: part of the only origins accepted
    qsizetype maxHeaderBytes = 64 * 1024;
    // The largest body the route at `path` takes.
    std::function<qsizetype(const QByteArray& path)> bodyLimit;
    // The media type of the route's body: "application/json" unless a route takes raw bytes.
    std::function<QByteArray(const QByteArray& path)> mediaType;
    // Sees every request head that parsed, before it is judged (the test mode's access log).
    std::function<void(const RequestHead& head)> observe;
};

// A refusal the gate answers itself: status, reason phrase and the English sentence of {"error"}.
struct GateRefusal {
    int status = 400;
    QByteArray reason;
    QString message;
};

// One request's head, as far as the gate needs it.
struct RequestHead {
    QByteArray method;
    QByteArray path;  // without the query
    QList<QByteArray> hosts;
    QList<QByteArray> origins;
    QList<QByteArray> contentTypes;
    QList<QByteArray> contentLengths;
    bool hasTransferEncoding = false;
    bool hasAuthorization = false;
};

// Parses the head (request line and header fields, without the blank line); nullopt when it is not
// a request head at all.
std::optional<RequestHead> parseRequestHead(const QByteArray& head);
// The gate's verdict on a complete head, and the body length it announces when it is let through.
std::expected<qsizetype, GateRefusal> judgeRequestHead(const RequestHead& head, const GateRules& rules);

// Follows one connection's bytes request by request, as they arrive in any pieces: a head is read
// whole and judged, then the body it announced is counted past without being looked at. Once a
// request is refused the connection ends: nothing after it is read.
class RequestStream {
public:
    explicit RequestStream(std::shared_ptr<const GateRules> rules) : m_rules(std::move(rules)) {}

    struct Refused {
        GateRefusal refusal;
        // Bytes of the refused request's body still to come after the bytes given (nullopt: unknown).
        std::optional<qint64> unreadBody;
    };
    // The next bytes of the connection; the refusal of the request they end in, if one is refused.
    std::optional<Refused> take(QByteArrayView bytes);
    // Counts `bytes` (at most `bodyLeft()`) of the current body as read.
    void skipBody(qint64 bytes) { m_bodyLeft -= std::min(bytes, m_bodyLeft); }
    // Bytes of the current request's body still to come.
    qint64 bodyLeft() const { return m_bodyLeft; }

private:
    std::shared_ptr<const GateRules> m_rules;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
};

// A listening socket whose connections pass the gate: each request's head is read as it arrives,
// ahead of the HTTP server, and a request the gate refuses is answered and its connection closed
// before its body is buffered. Requests let through reach the HTTP server untouched.
class GatedTcpServer : public QTcpServer {
public:
    explicit GatedTcpServer(QObject* parent = nullptr) : QTcpServer(parent) {}
    // Rules for the connections accepted from now on.
    void setRules(GateRules rules) { m_rules = std::make_shared<const GateRules>(std::move(rules)); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::shared_ptr<const GateRules> m_rules = std::make_shared<const GateRules>();
};

}  // namespace devserver
