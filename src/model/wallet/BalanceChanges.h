#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"

#include "currency/FxRates.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::wallet {

// Corrections of what a card line has left to spend, made without entering its transactions one by
// one. Amounts are in the base currency.

// The limit in use on the line as the wallet shows it: its (group's) balance plus the installment
// plans charged to it; 0 for a debit card, whose typed remaining is its balance.
double limitInUse(const CreditLine& line, const AppData& data, QDate referenceDay, const pennrook::currency::FxRates& rates);

// The card limit sheet's save: the line's (or its shared group's) total limit becomes `total`, and a
// balance adjustment makes the remaining limit read `remaining`. The adjustment's amount is worked out
// from the document this change runs on (total − remaining − the limit in use then), so a
// transaction committed meanwhile is taken into account; none is added when it is 0. `adjustment`
// carries the prepared id, date, creation stamp and description. Nothing (refused) when no line has
// the id any more.
std::optional<AppData> adjustingBalance(const AppData& data, const QString& lineId, double total, double remaining,
                                        const Transaction& adjustment, QDate referenceDay,
                                        const pennrook::currency::FxRates& rates);

// The balance sheet of a debit card or cash wallet: rewrites the line's limit so that limit minus the
// value of its transactions reads `balance`. Unchanged when no line has the id.
AppData settingCardBalance(const AppData& data, const QString& lineId, double balance, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::wallet
