#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::currency {

// The document's currency settings: the user's own exchange rates and the main display currency,
// and the exact-currency conversion that makes the user's own records carry amounts in the main
// currency beside their base amounts.

// The user's own rate of a currency (base units per unit); an absent or unusable rate removes it.
// An empty map becomes absent.
AppData settingCurrencyRate(const AppData& data, const QString& code, std::optional<double> rate);
// The main display currency, upper-cased (absent clears it).
AppData withMainCurrency(const AppData& data, const std::optional<QString>& code);
// Whether converting to `code` would give any of the user's own records (lines outside shared
// limit groups, spending entries, budgets) an amount in that currency. Owned means without an
// owner, or owned by `accountId`.
bool hasConvertibleRecords(const AppData& data, const QString& code, std::optional<qint64> accountId);
// Gives the user's own records without a currency of their own an amount in `code` (converted at
// the rate of their day, rounded to the currency's decimals, halves away from zero) and makes it
// the main currency. Base amounts, list orders and lengths never change. Unchanged for "IDR" or a
// currency without a current rate.
AppData applyingExactCurrency(const AppData& data, const QString& code, const pennrook::currency::FxRates& rates,
                              std::optional<qint64> accountId);

// a ÷ r in a currency's decimals (none for zero-decimal currencies, else cents).
double convertedAmount(double amount, double rate, const QString& code);

}  // namespace pennrook::model::currency
