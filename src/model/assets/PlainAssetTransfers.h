#pragma once

#include "model/AppData.h"

#include <QtCore/QString>

namespace pennrook::model::AssetTransfers {

// A holding without purchase lots that a card transaction moved money into follows an edit of that
// transaction: its value moves by the change of the transaction's net amount (amount less a
// non-negative admin fee), never below 0, stamped `stamp`. Only a transaction linked to an asset
// without a lot (`assetId` without `assetLotId`) counts; otherwise, or when the net amount did not
// change, the document comes back as it was.
AppData adjustingPlainAsset(const Transaction& before, const Transaction& after, const AppData& data,
                            const QString& stamp);

}  // namespace pennrook::model::AssetTransfers
