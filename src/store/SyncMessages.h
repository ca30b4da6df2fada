#pragma once

#include "model/document/AppData.h"
#include "model/document/EncodedText.h"
#include "model/document/SyncRecords.h"
#include "platform/JsonWriter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>
#include <optional>
#include <vector>

namespace pennrook::store {

// The body of a push (PUT "/api/sync").
struct PushBody {
    model::AppData state;
    model::SyncRevisions baseRevisions;  // the revisions the push builds on
    std::optional<model::AppData> baseState;  // the last document the server confirmed
    bool keepMine = false;  // sent only when set

    void encode(platform::JsonWriter& writer) const;
};

class EncodedDocumentMemo;

// A push body's parts: the memo's JSON of its documents (the very text the cache file was written
// from, its pieces shared). Taken from the memo on the cache writer, so that the writer's next
// commit does not wait for a copy of the whole document; the body is sent as these pieces, never
// joined, so that a push holds no second copy of the documents it sends.
class PushBodyParts {
public:
    // The body's bytes as pieces, in order: the memo's texts shared, and the keys between them.
    std::vector<QByteArray> pieces() &&;
    // The body in one piece.
    QByteArray join() &&;

private:
    friend std::expected<PushBodyParts, platform::EncodeError> pushBodyParts(const PushBody&, EncodedDocumentMemo&);
    PushBodyParts() = default;
    // A body written whole (the writer's own path); else the parts.
    std::optional<QByteArray> m_whole;
    model::EncodedText m_state;
    std::optional<model::EncodedText> m_baseState;
    QByteArray m_revisions;
    bool m_keepMine = false;
};

// The parts of the body of a push as `PushBody::encode` writes it, from the memo's JSON of its
// documents. On the cache writer (the memo's thread).
std::expected<PushBodyParts, platform::EncodeError> pushBodyParts(const PushBody& body, EncodedDocumentMemo& memo);
// Those parts joined there and then.
std::expected<QByteArray, platform::EncodeError> encodePushBody(const PushBody& body, EncodedDocumentMemo& memo);

// The server's answer to a push.
struct PushResponse {
    bool ok = false;
    std::optional<QString> updatedAt;
    model::SyncRevisions revisions;
    std::optional<bool> needsRefresh;
    std::optional<model::AppData> state;  // the server's document after the push

    static std::expected<PushResponse, platform::DecodeError> decode(const platform::JsonReader& reader);
};

// A server time "2025-01-31T08:15:00Z" (an offset instead of "Z" is accepted; fractional seconds
// are not); none for anything else.
std::optional<QDateTime> parseServerTime(const std::optional<QString>& text);

}  // namespace pennrook::store
