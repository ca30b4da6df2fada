/*
 * Reads and writes a budget as one JSON record, leaving the fields to shared helpers.
 */
#include "model/document/Budget.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<Budget, DecodeError> Budget::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Budget>(reader);
}

void Budget::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
