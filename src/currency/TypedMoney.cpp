/*
 * Reads typed money into IDR base amounts through locale::readTypedAmount, converting at the
 * display's rate or at a rate passed in, and skipping the conversion while a field still shows its
 * seed text.
 */
#include "currency/TypedMoney.h"

#include "currency/Currency.h"
#include "currency/MoneyText.h"

#include <cmath>
#include <limits>

namespace pennrook::currency {

locale::AmountRule moneyRule(QStringView code, bool allowsNegative)
{
    locale::AmountRule rule;
    rule.decimals = Currency::isZeroDecimal(code.toString().toUpper()) ? 0 : 2;
    rule.allowsNegative = allowsNegative;
    return rule;
}

std::expected<double, locale::AmountIssue> readMoneyInput(QStringView text, const MoneyDisplay& display,
                                                          const locale::AmountRule& rule)
{
    return locale::readTypedAmount(text, display.rate, rule);
}

std::expected<double, locale::AmountIssue> readSeededMoney(QStringView text, std::optional<double> seed,
                                                           QStringView seedText, const MoneyDisplay& display,
                                                           const locale::AmountRule& rule)
{
    // An empty field is not taken for the seed, even when seedText is empty too; it goes through
    // the normal reading.
    if (seed && !text.isEmpty() && text == seedText) return *seed;
    return readMoneyInput(text, display, rule);
}

std::expected<double, locale::AmountIssue> readMoneyAtRate(QStringView text, double rate, const locale::AmountRule& rule)
{
    // The rule's bound is for the base amount: read the number unbounded first, then convert.
    locale::AmountRule unbounded = rule;
    unbounded.largest = std::numeric_limits<double>::infinity();
    const auto value = locale::readTypedAmount(text, unbounded);
    if (!value) return value;
    // Multiplied, because this rate is base units per unit, the inverse of display.rate: 12.5 at
    // 16,000 is 200,000.
    const double base = *value * rate;
    // Zero at an infinite rate gives NaN, which is reported apart from a result past the bound.
    if (std::isnan(base)) return std::unexpected(locale::AmountIssue::notANumber);
    if (!(std::fabs(base) <= rule.largest)) return std::unexpected(locale::AmountIssue::tooLarge);
    return base;
}

}  // namespace pennrook::currency
