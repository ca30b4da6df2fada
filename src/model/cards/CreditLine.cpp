/*
 * Hands a card's decoding and encoding to the shared record routines, and tells which transactions
 * count as billable.
 */
#include "model/cards/CreditLine.h"

#include "model/RecordFields.h"

namespace pennrook::model {

std::expected<CreditLine, DecodeError> CreditLine::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CreditLine>(reader);
}

void CreditLine::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

bool isBillableCharge(const Transaction& transaction, const CreditLine& line)
{
    // A missing category compares as empty text, so an uncategorised charge above zero still
    // counts.
    return line.type == CreditLineType::creditCard && transaction.amount > 0
           && transaction.category.value_or(QString()) != QLatin1String("installment_payment");
}

}  // namespace pennrook::model
