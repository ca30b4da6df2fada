/*
 * Ties the card line record to the shared record functions for JSON, and passes the question of
 * what a statement bills on to the billing checks.
 */
#include "model/document/CreditLine.h"

#include "model/document/BillingChecks.h"
#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<CreditLine, DecodeError> CreditLine::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CreditLine>(reader);
}

void CreditLine::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

bool isBillableCharge(const Transaction& transaction, const CreditLine& line)
{
    return billing::billableCharge(transaction, line);
}

}  // namespace pennrook::model
