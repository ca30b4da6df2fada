#pragma once

#include "model/document/AppData.h"
#include "model/document/SyncRecords.h"
#include "platform/JsonWriter.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <expected>
#include <optional>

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

// The body of a push as `PushBody::encode` writes it, put together from the memo's JSON of its
// documents (the very text the cache file was written from) in the storage of the previous body.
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
