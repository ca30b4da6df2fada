#include "model/document/CreditLine.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<CreditLine, DecodeError> CreditLine::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CreditLine>(reader);
}

void CreditLine::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

bool isBillableCharge(const Transaction& transaction, const CreditLine& line)
{
    // Compared in place: a copied category costs more than the test on the rewards page's many purchases.
    return line.type == CreditLineType::creditCard && transaction.amount > 0
           && !(transaction.category && *transaction.category == QLatin1String("installment_payment"));
}

}  // namespace pennrook::model
