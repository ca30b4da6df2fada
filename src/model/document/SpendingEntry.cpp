/*
 * Hands both directions of a spending entry's JSON to the shared record functions, so no member is
 * named here.
 */
#include "model/document/SpendingEntry.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<SpendingEntry, DecodeError> SpendingEntry::decode(const JsonReader& reader)
{
    return platform::decodeRecord<SpendingEntry>(reader);
}

void SpendingEntry::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
