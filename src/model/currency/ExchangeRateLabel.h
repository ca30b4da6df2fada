#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"

#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::currency {
struct FxRates;
}

namespace pennrook::model::currency {

// The rate the user actually got in a currency exchange between two wallet lines of different
// currencies, shown next to either leg ("$1 = Rp15,900"). The two legs are transactions entered
// together: same creation time and day, no category, opposite signs.

// The other leg of an exchange with its line, or nothing.
std::optional<std::pair<Transaction, CreditLine>> exchangeCounterpart(const AppData& data, const Transaction& transaction,
                                                                      const CreditLine& line,
                                                                      const pennrook::currency::FxRates& rates);
// A leg's amount (0 or more) in its line's currency; a line without one counts in the main currency.
double exchangeLegAmount(const Transaction& transaction, const CreditLine& line, const pennrook::currency::FxRates& rates);
// One unit of the dearer currency against what it cost or brought in the other, or nothing.
std::optional<QString> exchangeRateText(const AppData& data, const Transaction& transaction, const CreditLine& line,
                                        const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::currency
