#include "server/AmountInput.h"

#include "locale/NumberText.h"

namespace pennrook::server {

std::optional<double> parseAmountInput(const QString& text, double divisor)
{
    // Only a plain decimal reads: the standard conversion would also take "0x10" as sixteen, "inf"
    // and "nan", none of which a person types as an amount.
    return locale::parseTypedAmount(text, divisor);
}

}  // namespace pennrook::server
