/*
 * Reads and writes a budget as JSON, leaving both directions to the shared record helpers.
 */
#include "model/budgets/Budget.h"

#include "model/RecordFields.h"

namespace pennrook::model {

std::expected<Budget, DecodeError> Budget::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Budget>(reader);
}

void Budget::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
