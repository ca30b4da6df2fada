#pragma once

#include "model/document/AppDataFwd.h"
#include "model/assets/AssetTransferLots.h"

#include <QtCore/QString>

#include <optional>

// Money moved between a debit card or cash wallet and a holding without lots ("Transfer to
// {name}", "Transfer from {name}"): the holding's value moves by the transfer's net amount (its
// amount less a non-negative admin fee) and never goes below 0. Also the lookup from any card
// transaction to the holding and lot it belongs to.
namespace pennrook::model::assets {

// The holding and, for a lot's mirror, the lot a card transaction belongs to.
struct AssetTransferLink {
    Asset asset;
    std::optional<AssetLot> lot;
    bool operator==(const AssetTransferLink&) const = default;
};

// Records `amount` (positive: into the holding, the fee charged to the card on top; negative: out
// of it, no fee) as a new transaction at the front of debit line `lineId`. Unchanged for a zero
// amount, a holding that is not there or a line that is no debit card.
AppData recordTransfer(const std::optional<double>& adminFee, const QString& lineId, const QString& assetId,
                       const QString& date, double amount, const AppData& data, const AssetChangeContext& context);

// A holding without purchase lots that a card transaction moved money into follows an edit of that
// transaction: its value moves by the change of the transaction's net amount, stamped `stamp`. Only
// a transaction linked to a holding without a lot counts; otherwise, or when the net amount did not
// change, the document comes back as it was.
AppData adjustingPlainAsset(const Transaction& before, const Transaction& after, const AppData& data,
                            const QString& stamp);

// An edit of a plain transfer on line `lineId`: `before` (the transaction as the editor opened it)
// replaced by `after` on that line, the holding following the change of net amount. None when the
// line or the transaction is gone, or the stored transaction differs from `before` (it was changed
// elsewhere meanwhile): the edit would otherwise overwrite that change.
std::optional<AppData> editingAssetTransfer(const AppData& data, const QString& lineId, const Transaction& before,
                                       const Transaction& after, const QString& stamp);

// Undoes the holding's side of a deleted card transaction: a lot's mirror takes its lot along, a
// plain transfer takes its net amount back out of the value.
AppData undoForDeletedTransaction(const Transaction& transaction, const AppData& data, const AssetChangeContext& context);

// The holding (and lot) a card transaction names; for one that names none and has no category, the
// lot whose mirror it is.
std::optional<AssetTransferLink> assetTransferLink(const Transaction& transaction, const QList<Asset>& assets);
std::optional<AssetTransferLink> linkByLotReference(const Transaction& transaction, const QList<Asset>& assets);

}  // namespace pennrook::model::assets
