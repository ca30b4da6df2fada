/*
 * Passes a transaction's JSON to the shared record functions both ways; a failed decoding comes
 * back as a `DecodeError`.
 */
#include "model/document/Transaction.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<Transaction, DecodeError> Transaction::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Transaction>(reader);
}

void Transaction::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
