/*
 * Groups what a sync pull answers, each part optional, so a reader has to test a part before using
 * it; its coding stands in SyncRecords.cpp beside that of the revisions and the partner.
 */
#pragma once

#include "model/document/AppData.h"
#include "model/document/SyncRecords.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::model {

// The reply of a sync pull.
struct SyncResponse {
    std::optional<AppData> state;
    std::optional<QString> updatedAt;
    std::optional<SyncRevisions> revisions;
    std::optional<bool> paired;
    std::optional<SyncPartnerRef> partner;

    static std::expected<SyncResponse, DecodeError> decode(const JsonReader& reader);
    void encode(JsonWriter& writer) const;
    bool operator==(const SyncResponse&) const = default;
};

}  // namespace pennrook::model
