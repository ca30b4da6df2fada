/*
 * Holds the JSON coding of the revisions, the partner and the whole sync reply, each handed to the
 * shared record functions. `SyncResponse` carries the other two as members, so its functions stand
 * with theirs, and its header brings in the full document type.
 */
#include "model/document/SyncRecords.h"

#include "model/document/DocumentFields.h"
#include "model/document/SyncResponse.h"

namespace pennrook::model {

std::expected<SyncRevisions, DecodeError> SyncRevisions::decode(const JsonReader& reader)
{
    return platform::decodeRecord<SyncRevisions>(reader);
}

void SyncRevisions::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<SyncPartnerRef, DecodeError> SyncPartnerRef::decode(const JsonReader& reader)
{
    return platform::decodeRecord<SyncPartnerRef>(reader);
}

void SyncPartnerRef::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<SyncResponse, DecodeError> SyncResponse::decode(const JsonReader& reader)
{
    return platform::decodeRecord<SyncResponse>(reader);
}

void SyncResponse::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
