#include "server/AmountInput.h"

#include "ui/locale/NumberText.h"

#include <cmath>

namespace pennrook::server {

std::optional<double> parseAmountInput(const QString& text, double divisor)
{
    QString withoutCommas = text;
    withoutCommas.remove(u',');
    // Only a plain decimal reads: the standard conversion would also take "0x10" as sixteen, "inf"
    // and "nan", none of which a person types as an amount.
    const std::optional<double> value = locale::parseCDecimal(withoutCommas);
    if (!value) return std::nullopt;
    const double quotient = *value / divisor;
    if (std::isnan(quotient) || std::fabs(quotient) > 1e15) return std::nullopt;
    return quotient;
}

}  // namespace pennrook::server
