#pragma once

#include "model/document/RecordJson.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::model {

// The revision tokens of the synchronised data: opaque texts from the server, handed back on the
// next push.
struct SyncRevisions {
    std::optional<QString> own;
    std::optional<QString> partner;

    static std::expected<SyncRevisions, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const SyncRevisions&) const = default;
};

// The household partner whose records are merged into the views.
struct SyncPartnerRef {
    qint64 id = 0;  // records whose ownerAccountId equals it are the partner's
    QString username;

    static std::expected<SyncPartnerRef, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const SyncPartnerRef&) const = default;
};

}  // namespace pennrook::model
