#include "server/AmountInput.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace pennrook::server {

namespace {

// strtod in the "C" locale whatever the process's locale is: the decimal point is always ".".
// It also reads what the standard conversion reads besides decimals (hexadecimal floating point,
// "inf", "nan"); the non-finite ones are refused by the caller.
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return c;
}

bool startsWithSpaceOrNul(const QByteArray& text)
{
    switch (text.front()) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
    case '\0': return true;
    default: return false;
    }
}

}  // namespace

std::optional<double> parseAmountInput(const QString& text, double divisor)
{
    QString withoutCommas = text;
    withoutCommas.remove(u',');
    const QByteArray utf8 = withoutCommas.toUtf8();
    if (utf8.isEmpty() || startsWithSpaceOrNul(utf8)) return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(utf8.constData(), &end, cLocale());
    // A NUL inside the text stops the conversion early, so it fails this test too.
    if (end != utf8.constData() + utf8.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    const double quotient = value / divisor;
    if (std::isnan(quotient) || std::fabs(quotient) > 1e15) return std::nullopt;
    return quotient;
}

}  // namespace pennrook::server
