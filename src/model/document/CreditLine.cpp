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
    // The length is tried first, inline: nearly every purchase has another category, and most of
    // them a category of another length.
    static constexpr QLatin1StringView installment("installment_payment");
    if (line.type != CreditLineType::creditCard || !(transaction.amount > 0)) return false;
    if (!transaction.category) return true;
    const QString& category = *transaction.category;
    return category.size() != installment.size() || category != installment;
}

}  // namespace pennrook::model
