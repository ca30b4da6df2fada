#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Transaction.h"
#include "model/capture/CapturedTransaction.h"

#include "currency/FxRates.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::model::capture {

// A confirmed capture saved into the document: a charge on a card line, or a manual expense or income
// entry (an income on a debit card with its deposit there). The records' ids derive from the
// capture's id, which makes saving idempotent: the same capture saved twice, one save racing another,
// writes its records once.

// "capture-" + the capture's id.
QString recordId(const QString& captureId);
// The record id + "-deposit".
QString depositId(const QString& recordId);

// Whether any spending entry, or any transaction of any line, has the id.
bool holdsRecord(const AppData& data, const QString& id);

// The transaction appended at the end of the line with `lineId`, its amount in the line's currency
// filled from `rates`; unchanged when no line has the id.
AppData appendingTransaction(const AppData& data, const QString& lineId, const Transaction& transaction,
                             const pennrook::currency::FxRates& rates);
// The deposit appended to its line as `appendingTransaction` does (when both are given), and the
// entry appended to the spending entries unless one with `entryId` exists.
AppData addingSpendingEntry(const AppData& data, const std::optional<QString>& depositLineId,
                            const std::optional<Transaction>& deposit, const QString& entryId,
                            const SpendingEntry& entry, const pennrook::currency::FxRates& rates);

// The records of one capture, built before the change runs.
struct PreparedCapture {
    QString recordId;
    // A card charge, or else a spending entry with an optional deposit.
    std::optional<QString> chargeLineId;
    Transaction charge;
    SpendingEntry entry;
    std::optional<QString> depositLineId;
    std::optional<Transaction> deposit;
};

// Builds the records of a capture of `baseAmount` (its amount in the base currency) from the
// document as it is now. Nothing when the capture becomes a spending entry but has no category.
std::optional<PreparedCapture> prepareCapture(const AppData& data, const CapturedTransaction& capture, const QString& currencyCode,
                                              double baseAmount, const QString& createdAt);

// The change of a save: re-checks the ids on the document it runs on and writes nothing when the
// capture is already saved there. Nothing (refused) when the line a charge or deposit was prepared
// for is gone, or a deposit with the capture's id is left without its entry.
std::optional<AppData> savingCapture(const AppData& data, const PreparedCapture& prepared, const pennrook::currency::FxRates& rates);

}  // namespace pennrook::model::capture
