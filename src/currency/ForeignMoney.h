#pragma once

#include "currency/MoneyText.h"

#include <QtCore/QString>

#include <optional>

// Money text in a currency of its own (a card's or a holding's): the currency's short symbol is
// always shown and its decimals follow the currency, not the display settings.
namespace pennrook::currency {

// The short symbol of a currency ("S$", "A$", "Rp", "$"); the code when the catalogue has no short
// symbol for it.
QString currencySymbol(const QString& code);

// A number grouped with "," by three and a fixed count of decimals, halves away from zero; an
// amount that rounds to zero has no sign; "-" when not finite or beyond 1e18.
QString formatAmountNumber(double value, int decimals);

// "$12.50", "CHF 12.50", "-¥1,500": symbol, a space only after a symbol of two or more letters
// (never after "Rp"), and no decimals for the zero-decimal currencies.
QString formatMoneyInCurrency(const QString& code, double amount);

// An amount in its own currency; in the display form when that currency is the display currency,
// so it follows the symbol and decimals settings like every other display amount.
QString formatNativeMoney(const QString& code, double amount, const MoneyDisplay& display);
QString formatNativeMoney(const QString& code, double amount);

}  // namespace pennrook::currency
