#pragma once

#include "model/document/CreditLine.h"
#include "model/calendar/Clock.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model {

struct AppData;

// The links that records of the document hold to one another by identifier, kept consistent when
// something is deleted:
// - funding: a card transaction paid from a debit line points at its mirror there;
// - reimbursement: a charge or spending entry paid back points at the incoming transaction;
// - deposit: an income entry points at its deposit transaction;
// - asset: a money movement points at the asset lot that mirrors it;
// - reward: a redemption points at the card transaction it created or settled;
// - payment line: bills, mortgages and installment plans point at the line that pays them.
//
// Every operation takes values and returns new ones; a lookup that finds nothing returns its input
// unchanged, so the data store then commits nothing. Lines that hold nothing to change keep their
// storage.
namespace TransactionLinks {

// The asset side of money movements belongs to asset valuation, which registers it at start-up
// (it knows how removing a lot revalues a holding). Without it, deleting a movement leaves assets
// as they are.
struct AssetSide {
    // Undoes the asset side of a deleted card transaction; `now` is the ISO 8601 time stamp to
    // stamp a changed asset with.
    std::function<AppData(const Transaction& deleted, const AppData& data, const QString& now)> undo;
    // Clears the source fields of every lot paid from or into a deleted line.
    std::function<AppData(const QString& lineId, const AppData& data)> detachLine;
};
void setAssetSide(AssetSide side);
AssetSide assetSide();

// Drops every transaction `transactionId` from every line `lineId` (nothing when an id is absent).
// No other record is touched.
QList<CreditLine> removeCardTransaction(const std::optional<QString>& transactionId,
                                        const std::optional<QString>& lineId, const QList<CreditLine>& lines);
// Removes a card transaction with its funding mirror and its incoming reimbursement, sets the
// charges it paid back to pending again, and unlinks the charges it was the funding mirror of.
QList<CreditLine> deleteCardTransactionInLines(const QString& transactionId, const QString& lineId,
                                               const QList<CreditLine>& lines);
// Deletes a card transaction and undoes every link to it: its asset side (for a movement without a
// category), the redemptions that created or settled it, the entries it paid back or was the
// deposit of, the charges it mirrored.
AppData deleteCardTransaction(const QString& transactionId, const QString& lineId, const AppData& data,
                              const calendar::Clock& clock = calendar::Clock::system());
// Deletes a spending entry with its deposit and its incoming reimbursement.
AppData deleteSpendingEntry(const QString& entryId, const AppData& data);
// Removes a line; transactions elsewhere that point at it keep their own record (a payback then
// reads as received in cash).
QList<CreditLine> deleteLineInLines(const QString& lineId, const QList<CreditLine>& lines);
// Deletes a line and clears every reference to it across the document.
AppData deleteLine(const QString& lineId, const AppData& data);

// Sets a reimbursement back to awaiting its money (the amount stays).
template <class Holder>
void setReimbursementPending(Holder& holder)
{
    holder.reimbursedPending = true;
    holder.reimbursedToLineId.reset();
    holder.reimbursedTransactionId.reset();
    holder.reimbursedDate.reset();
}

}  // namespace TransactionLinks

}  // namespace pennrook::model
