/*
 * Reads and writes an instalment plan through the shared record helpers, so neither method handles
 * single fields itself.
 */
#include "model/document/Installment.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<Installment, DecodeError> Installment::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Installment>(reader);
}

void Installment::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
