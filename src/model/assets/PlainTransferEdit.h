#pragma once

#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/document/Transaction.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
struct FxRates;
struct MoneyDisplay;
}

// The figures of the sheet that edits a plain transfer between a card or wallet and a holding
// (one without purchase lots): which way the money went, what the holding could give back, whether
// a typed amount can be saved, and the transaction a save writes. All from the records as the sheet
// opened them; amounts in the base currency.
namespace pennrook::model::assets {

// Money went into the holding when the line was charged; an amount of 0 counts as out.
bool movesIntoAsset(const Transaction& opened);
// The transfer's admin fee, when present and not negative; else 0.
double storedTransferFee(const Transaction& opened);
// What the holding gained or lost: the amount less the stored fee, without its sign.
double movedTransferAmount(const Transaction& opened);
// For money taken out of the holding: the value the holding had before this transfer.
double assetRoom(const Transaction& opened, const Asset& asset);
// A typed amount above 0; out of the holding no more than its room.
bool canSavePlainTransfer(const Transaction& opened, const Asset& asset, std::optional<double> typedAmount);

// The text the sheet's amount and fee fields open with for a stored amount, grouped.
QString transferFieldText(double base, const pennrook::currency::MoneyDisplay& display);
// The amount and the fee typed in the display currency by the one reading of typed amounts, as base
// amounts: the amount above zero, the fee never below it; each the stored one while its text is as
// the sheet wrote it. None (an amount) or 0 (a fee) when the text does not read.
std::optional<double> typedTransferAmount(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display);
double typedTransferFee(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display);
// Why the typed amount cannot be saved (it does not read, or more would come out of the holding than
// it holds), and why the fee cannot; none while they read or are still empty.
std::optional<QString> transferAmountIssue(const Transaction& opened, const Asset& asset, const QString& text,
                                   const pennrook::currency::MoneyDisplay& display);
std::optional<QString> transferFeeIssue(const Transaction& opened, const QString& text, const pennrook::currency::MoneyDisplay& display);
// The transfer a save writes: the opened one's identity, stamps and link, the typed amount (plus the
// fee into the holding, negative out of it), the note and the day; everything else left out. The fee
// counts only into the holding and only above 0.
Transaction editedTransfer(const Transaction& opened, const Asset& asset, double typedAmount, double fee, const QString& note,
                   const QString& day);
// The line's balance as the sheet shows it: its limit (at today's rate of its own currency when it
// has one) less its transactions at today's rates, in the line's own currency.
double transferLineBalance(const CreditLine& line, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::assets
