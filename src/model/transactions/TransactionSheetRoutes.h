#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/Asset.h"
#include "model/document/CreditLine.h"
#include "model/transactions/NewTransactionRequest.h"
#include "model/transactions/TransactionTarget.h"

#include <QtCore/QString>

#include <optional>

// Which form the new- and edit-transaction sheets show: they draw nothing of their own, they pick
// the manual entry form, the card transaction form, or an asset form, from the request or the
// target and the document.
namespace pennrook::model::transactions {

// The card line whose card form the new-transaction sheet shows, or none for the manual entry
// form. `switchedToCard` is the line the user moved an expense to from the entry form; once set,
// only that line counts, and none while it is gone from the document.
std::optional<CreditLine> newTransactionCardLine(const std::optional<AppData>& document,
                                                 const NewTransactionRequest& request,
                                                 const std::optional<QString>& switchedToCard);

// An existing transaction as the edit sheet classifies it.
struct EditRecord {
    enum class Kind { card, lot, plain, manual };
    Kind kind = Kind::manual;
    CreditLine line;          // card, plain
    Transaction transaction;  // card, plain
    Asset asset;              // lot, plain
    AssetLot lot;             // lot
    SpendingEntry entry;      // manual
};

// The asset (and lot) a card transaction moved money to or from: by its `assetId` (and
// `assetLotId`, which must name a lot of that asset), else, for a transaction without a category,
// the first asset holding a lot paid from or into it.
struct AssetLink {
    Asset asset;
    std::optional<AssetLot> lot;
};
std::optional<AssetLink> assetLink(const Transaction& transaction, const QList<Asset>& assets);

// The record a target names in the document, classified; none when there is no document or the
// target names nothing (the sheet then says so). A card target whose line is stale finds the
// transaction on the line that holds it.
std::optional<EditRecord> resolveEdit(const TransactionTarget& target, const std::optional<AppData>& document);

}  // namespace pennrook::model::transactions
