// The development server's gate, which reads every request's head before the HTTP server buffers
// anything: the input is what a client sends on one connection (heads and bodies, any number of
// requests), preceded by one byte that decides how the bytes arrive. They are read once as one
// piece and once in pieces of 1 to 64 bytes; both readings must see the same heads and end in the
// same refusal, and a request let through must be one the gate's rules allow.

#include "FuzzSupport.h"

#include "RequestGate.h"

#include <QtCore/QList>

using namespace devserver;

namespace PENNROOK_FUZZ_FILE {

constexpr quint16 kPort = 8765;

std::shared_ptr<GateRules> rules(QList<RequestHead>* seen)
{
    auto r = std::make_shared<GateRules>();
    r->port = kPort;
    r->maxHeaderBytes = 2048;  // small, so that heads too long are reached
    r->bodyLimit = [](const QByteArray& path) -> qsizetype {
        if (path == "/api/sync/push") return 4096;
        if (path == "/api/card-art") return 1024;
        return 64;
    };
    r->mediaType = [](const QByteArray& path) {
        return path == "/api/card-art" ? QByteArrayLiteral("image/jpeg") : QByteArrayLiteral("application/json");
    };
    r->observe = [seen](const RequestHead& head) { seen->append(head); };
    return r;
}

bool sameHead(const RequestHead& a, const RequestHead& b)
{
    return a.method == b.method && a.path == b.path && a.hosts == b.hosts && a.origins == b.origins &&
           a.contentTypes == b.contentTypes && a.contentLengths == b.contentLengths &&
           a.hasTransferEncoding == b.hasTransferEncoding && a.hasAuthorization == b.hasAuthorization;
}

// What a head the gate lets through has, whatever else it holds.
void checkLetThrough(const RequestHead& head, const GateRules& r, qsizetype length)
{
    PENNROOK_FUZZ_CHECK(head.hosts.size() == 1 && head.origins.size() <= 1 && !head.hasTransferEncoding);
    PENNROOK_FUZZ_CHECK(!head.path.contains('?') && !head.method.isEmpty());
    PENNROOK_FUZZ_CHECK(length >= 0 && length <= r.bodyLimit(head.path));
    for (const QByteArray& value : head.contentLengths) PENNROOK_FUZZ_CHECK(value.toLongLong() == length);
    PENNROOK_FUZZ_CHECK(length == 0 || head.contentTypes.size() == 1);
}

}  // namespace PENNROOK_FUZZ_FILE

PENNROOK_FUZZ_TARGET(request_gate)(const uint8_t* data, size_t size)
{
    using namespace PENNROOK_FUZZ_FILE;
    pennrook::fuzz::initialize();
    if (size == 0) return 0;
    const QByteArrayView bytes(data + 1, qsizetype(size - 1));

    QList<RequestHead> wholeHeads;
    const auto wholeRules = rules(&wholeHeads);
    RequestStream whole(wholeRules);
    const auto wholeRefused = whole.take(bytes);

    QList<RequestHead> pieceHeads;
    RequestStream pieces(rules(&pieceHeads));
    std::optional<RequestStream::Refused> pieceRefused;
    unsigned step = data[0];
    for (qsizetype at = 0; at < bytes.size() && !pieceRefused;) {
        step = step * 1103515245u + 12345u;
        const qsizetype length = std::min<qsizetype>(1 + (step >> 16) % 64, bytes.size() - at);
        pieceRefused = pieces.take(bytes.sliced(at, length));
        at += length;
    }

    PENNROOK_FUZZ_CHECK(wholeRefused.has_value() == pieceRefused.has_value());
    if (wholeRefused) PENNROOK_FUZZ_CHECK(wholeRefused->refusal.status == pieceRefused->refusal.status);
    else PENNROOK_FUZZ_CHECK(whole.bodyLeft() == pieces.bodyLeft());
    PENNROOK_FUZZ_CHECK(wholeHeads.size() == pieceHeads.size());
    for (qsizetype i = 0; i < wholeHeads.size(); ++i) PENNROOK_FUZZ_CHECK(sameHead(wholeHeads[i], pieceHeads[i]));

    // Every head but a refused last one was let through. A refusal may also come after the last
    // head read, for what followed it: bytes that make no head (400) or a head too long (431).
    for (qsizetype i = 0; i < wholeHeads.size(); ++i) {
        const auto verdict = judgeRequestHead(wholeHeads[i], *wholeRules);
        const bool last = i + 1 == wholeHeads.size();
        if (!last || !wholeRefused) PENNROOK_FUZZ_CHECK(verdict.has_value());
        else if (verdict) PENNROOK_FUZZ_CHECK(wholeRefused->refusal.status == 400 || wholeRefused->refusal.status == 431);
        else PENNROOK_FUZZ_CHECK(verdict.error().status == wholeRefused->refusal.status);
        if (verdict) checkLetThrough(wholeHeads[i], *wholeRules, *verdict);
        else PENNROOK_FUZZ_CHECK(verdict.error().status >= 400 && !verdict.error().message.isEmpty());
    }
    return 0;
}
