#pragma once

#include "model/document/Asset.h"
#include "model/assets/AssetPricing.h"
#include "model/document/SaveOverRecord.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::model {
template <class Record>
class RecordPatch;
}  // namespace pennrook::model

namespace pennrook::model {

struct AppData;

// Changes of the user's holdings: one asset replaced, a purchase or sale lot saved or deleted with
// the card movement that mirrors it, a hand-typed fund price, fetched prices applied.
namespace assets {

// How a holding is valued from the cached prices belongs to the price service, which registers it
// when the application starts. Until then a lot change rescales the stored value by units, and a
// fund price is stored without a fresh valuation.
struct ValuationSide {
    // A fresh valuation of a holding from the cached prices; nothing when it cannot be valued.
    std::function<std::optional<Valuation>(const Asset&)> valuation;
};
void setValuationSide(ValuationSide side);
ValuationSide valuationSide();

// Every asset with the argument's id replaced whole; unchanged when none has it (nothing is added).
AppData replacingAsset(const AppData& data, const Asset& asset);

// The asset put in place of the one with its id, or added at the end when none has it.
AppData upsertingAsset(const AppData& data, const Asset& asset);

// A save over a stored holding (its form, a switch of its pricing): what it changed (`edits`) set
// on every asset with `assetId` as the document holds it when the save runs. Whatever else reached
// the holding meanwhile (its lots, a price, its owner) stays. A holding deleted meanwhile is
// refused as such: it is not brought back.
SaveOverRecord savingAssetEdits(const AppData& data, const QString& assetId, const RecordPatch<Asset>& edits);

// The hand-typed unit price of a fund on day `day`, set on the asset as it is in `data` and valued
// with `valuation` when that gives a value. Nothing (refused) when no asset has the id.
std::optional<AppData> settingFundPrice(
    const AppData& data, const QString& assetId, double price, const QString& day, const QString& stamp,
    const std::function<std::optional<Valuation>(const Asset&)>& valuation);

// Removes lot `lotId` of asset `assetId` with its mirror transaction; the asset becomes
// `assetWithoutLot` of it. Unchanged when the asset or the lot is missing.
AppData deletingLot(const AppData& data, const QString& assetId, const QString& lotId, const QString& stamp,
                    const std::function<Asset(const AssetLot&, const Asset&, const QString&)>& assetWithoutLot);

}  // namespace assets

}  // namespace pennrook::model
