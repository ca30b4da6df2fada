/*
 * Turns a stored amount into grouped field text and back. Both factories set the text and the
 * opening text alike, so a filled field starts untouched, and the readers give back the stored
 * value until the two differ; only then is the text parsed.
 */
#include "model/spending/TxMoney.h"

#include "currency/TypedMoney.h"
#include "locale/NumberText.h"

namespace pennrook::model::spending {

TxMoney TxMoney::fromAmount(std::optional<double> amount, const pennrook::currency::MoneyDisplay& display)
{
    if (!amount) return {};
    const QString text = locale::groupAmountInput(pennrook::currency::moneyInputText(*amount, std::nullopt, display));
    return {text, text, amount, std::nullopt};
}

TxMoney TxMoney::fromBase(double base, double displayRate)
{
    TxMoney money;
    money.text = locale::groupAmountInput(pennrook::currency::moneyInputText(base, displayRate));
    money.initialText = money.text;
    money.initialValue = base;
    return money;
}

TxMoney TxMoney::fromAmount(std::optional<double> amount) { return fromAmount(amount, pennrook::currency::MoneyDisplay::current()); }

std::optional<double> TxMoney::amount(const pennrook::currency::MoneyDisplay& display) const
{
    if (isUntouched()) return initialValue;
    return pennrook::currency::parseMoneyInput(text, std::nullopt, display);
}

std::optional<double> TxMoney::amount() const { return amount(pennrook::currency::MoneyDisplay::current()); }

std::expected<double, locale::AmountIssue> TxMoney::reading(const pennrook::currency::MoneyDisplay& display,
                                                            const locale::AmountRule& rule) const
{
    // An untouched field returns its stored value without asking the rule. One that has opening
    // text but no stored value goes on to be parsed, since dereferencing the empty optional would
    // be undefined.
    if (isUntouched() && initialValue) return *initialValue;
    return pennrook::currency::readMoneyInput(text, display, rule);
}

}  // namespace pennrook::model::spending
