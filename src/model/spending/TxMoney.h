#pragma once

#include "currency/MoneyText.h"
#include "locale/NumberText.h"

#include <QtCore/QString>

#include <expected>
#include <optional>

namespace pennrook::model::spending {

// The amount of a transaction form's field: the text the user edits, the text it opened with and
// the stored base amount behind that text. An amount the user did not touch keeps its stored value
// exactly instead of being turned into text and read back.
struct TxMoney {
    QString text;
    QString initialText;
    std::optional<double> initialValue;
    // The same in the card's own currency, when the field shows a card kept in one.
    std::optional<double> initialCardValue;

    bool operator==(const TxMoney&) const = default;

    // A stored base amount written at a display rate (display units per base unit).
    static TxMoney fromBase(double base, double displayRate);

    // A stored amount as the field opens with it: written at the display rate, grouped; nothing
    // gives an empty field.
    static TxMoney fromAmount(std::optional<double> amount, const pennrook::currency::MoneyDisplay& display);
    static TxMoney fromAmount(std::optional<double> amount);
    // Whether the text is still the one the field opened with.
    bool isUntouched() const { return !initialText.isEmpty() && text == initialText; }
    // The base amount: the stored one while untouched, else the text read in the display currency.
    std::optional<double> amount(const pennrook::currency::MoneyDisplay& display) const;
    std::optional<double> amount() const;
    // The same by a field's own rule (above zero, never below it, ...), and why the text does not
    // read by it.
    std::expected<double, locale::AmountIssue> reading(const pennrook::currency::MoneyDisplay& display,
                                                       const locale::AmountRule& rule) const;
};

}  // namespace pennrook::model::spending
