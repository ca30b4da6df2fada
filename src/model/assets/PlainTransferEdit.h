#pragma once

#include "model/assets/Asset.h"
#include "model/cards/CreditLine.h"
#include "model/transactions/Transaction.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
}

// The figures of the sheet that edits a plain transfer between a card or wallet and a holding
// (one without purchase lots): which way the money went, what the holding could give back, whether
// a typed amount can be saved, and the transaction a save writes. All from the records as the sheet
// opened them; amounts in the base currency.
namespace pennrook::model::PlainTransferEdit {

// Money went into the holding when the line was charged; an amount of 0 counts as out.
bool movesIntoAsset(const Transaction& opened);
// The transfer's admin fee, when present and not negative; else 0.
double storedFee(const Transaction& opened);
// What the holding gained or lost: the amount less the stored fee, without its sign.
double movedAmount(const Transaction& opened);
// For money taken out of the holding: the value the holding had before this transfer.
double assetRoom(const Transaction& opened, const Asset& asset);
// A typed amount above 0; out of the holding no more than its room.
bool canSave(const Transaction& opened, const Asset& asset, std::optional<double> typedAmount);
// The transfer a save writes: the opened one's identity, stamps and link, the typed amount (plus the
// fee into the holding, negative out of it), the note and the day; everything else left out. The fee
// counts only into the holding and only above 0.
Transaction edited(const Transaction& opened, const Asset& asset, double typedAmount, double fee, const QString& note,
                   const QString& day);
// The line's balance as the sheet shows it: its limit (at today's rate of its own currency when it
// has one) less its transactions at today's rates, in the line's own currency.
double lineBalance(const CreditLine& line, const currency::FxRates& rates);

}  // namespace pennrook::model::PlainTransferEdit
