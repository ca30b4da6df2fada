#pragma once

// What the store's conversations with the server share: the pool their bodies are read on, the
// paths and the texts of the answers the store makes up itself, and one exchange of a whole
// document. Only the store's sync sources include it.

#include "model/document/AppData.h"
#include "model/document/ListChanges.h"
#include "platform/JsonReader.h"
#include "platform/PhaseProbe.h"
#include "platform/PoolWork.h"
#include "server/APIClient.h"
#include "server/APIError.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>
#include <QtNetwork/QNetworkReply>

#include <expected>
#include <optional>

namespace pennrook::store {

// Where push bodies are joined, the server's answers read and two devices' documents merged: one
// at a time, off the cache writer, so that an edit committed meanwhile never waits behind a whole
// document.
inline QThreadPool& syncPool()
{
    static platform::AppLifetimePool pool(1, platform::AppLifetimePool::AtExit::finishAll);
    return pool.get();
}

inline const QString kSyncPath = QStringLiteral("/api/sync");
inline const QString kRevisionsPath = QStringLiteral("/api/sync/revisions");
inline const QString kIncomplete = QStringLiteral("Sync response was incomplete.");
inline const QString kPartnerChanged = QStringLiteral("Partner data changed. Reload before syncing again.");

// The documents travel whole, so their bodies are written and read off the GUI thread. A reply
// that does not decode is the client's decoding error, as for any call.
//
// The server answers with its whole document, read into storage of its own: every comparison of it
// with the documents here (installing it, the baseline, the cache file's record, the memo of texts,
// the next edit's check) would walk all of it, though it is usually what was sent, or that with a
// few records of the partner's. Read beside `known` (the document sent, or the one installed), it
// holds `known`'s storage wherever the two are equal, so that only what the server changed is its
// own, and those comparisons cost what it changed.
template <class Reply>
QCoro::Task<std::expected<Reply, server::APIError>> exchange(server::APIClient& client, server::APIRequest request,
                                                              std::optional<model::AppData> known)
{
    auto raw = co_await client.send(std::move(request));
    if (!raw) co_return std::unexpected(std::move(raw.error()));
    QByteArray body = std::move(raw->body);
    auto decode = [body = std::move(body), known = std::move(known)]() mutable {
        std::optional<platform::PhaseProbe::Scope> phase(std::in_place, "pool.reply.read");
        auto reply = platform::decodeJson<Reply>(body);
        body = QByteArray();
        phase.emplace("pool.reply.share");
        if (reply && reply->state && known) reply->state = model::sharingEqualParts(std::move(*reply->state), *known);
        // What the answer shares with it stays shared; the rest of it goes here, not on the GUI thread.
        known.reset();
        return reply;
    };
    auto decoded = co_await platform::runInPool(syncPool(), std::move(decode));
    if (!decoded) co_return std::unexpected(server::APIError::decoding(server::describeDecodingError(decoded.error())));
    co_return std::move(*decoded);
}

// Whether a request that failed in transport may still have reached the server: anything but a
// connection that was never made (no network, no such host, refused, a proxy or TLS that failed
// first).
inline bool mayHaveArrived(const server::TransportError& error)
{
    switch (QNetworkReply::NetworkError(error.code)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ProtocolUnknownError:
        return false;
    default:
        return true;
    }
}

// Whether a failed request's answer says the server stored nothing: a refusal in the server's own
// words or a session it no longer takes, a body never sent, a connection never made. A status
// without the server's words from the 500s may come from something in front of it after the server
// stored the request, and an answer that does not read may have been a success.
inline bool saysNotStored(const server::APIError& error)
{
    switch (error.kind()) {
    case server::APIError::Kind::server: {
        const QString& text = error.message();
        return !(text.startsWith(u"Request failed (5") && text.endsWith(u")."));
    }
    case server::APIError::Kind::unauthorized:
    case server::APIError::Kind::encoding: return true;
    case server::APIError::Kind::transport: return !mayHaveArrived(error.transportError());
    case server::APIError::Kind::decoding: return false;
    }
    return false;
}

}  // namespace pennrook::store
