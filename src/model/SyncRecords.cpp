/*
 * Converts three sync records between JSON objects and C++ values. Each decode fills a local
 * record through one JsonObjectReader and passes it to finish, which returns either the record or
 * a DecodeError. Each encode writes the same keys back, and SyncResponse carries the other two
 * records as optional members.
 */
#include "model/SyncRecords.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

std::expected<SyncRevisions, DecodeError> SyncRevisions::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    SyncRevisions r;
    r.own = o.optional<QString>("own");
    r.partner = o.optional<QString>("partner");
    return o.finish(std::move(r));
}

void SyncRevisions::encode(JsonWriter& w) const
{
    w.beginObject();
    w.optionalField("own", own);
    w.optionalField("partner", partner);
    w.endObject();
}

std::expected<SyncPartnerRef, DecodeError> SyncPartnerRef::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    SyncPartnerRef p;
    // Both keys are required, so a partner object lacking either one fails, whereas the other two
    // records accept a missing key.
    p.id = o.required<qint64>("id");
    p.username = o.required<QString>("username");
    return o.finish(std::move(p));
}

void SyncPartnerRef::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("username", username);
    w.endObject();
}

std::expected<SyncResponse, DecodeError> SyncResponse::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    SyncResponse r;
    r.state = o.optional<AppData>("state");
    r.updatedAt = o.optional<QString>("updatedAt");
    r.revisions = o.optional<SyncRevisions>("revisions");
    // Kept as an optional bool, so an absent "paired" stays distinct from an explicit false.
    r.paired = o.optional<bool>("paired");
    r.partner = o.optional<SyncPartnerRef>("partner");
    return o.finish(std::move(r));
}

void SyncResponse::encode(JsonWriter& w) const
{
    w.beginObject();
    w.optionalField("state", state);
    w.optionalField("updatedAt", updatedAt);
    w.optionalField("revisions", revisions);
    w.optionalField("paired", paired);
    w.optionalField("partner", partner);
    w.endObject();
}

}  // namespace pennrook::model
