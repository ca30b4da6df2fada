/*
 * Builds changed copies of the document; the one passed in is left as it was. Each change first
 * looks its asset up by id, and a missing id leads to an unchanged document, an appended asset, an
 * error or nothing, depending on the function. The registered valuation side is the only state
 * kept between calls, and a mutex guards it.
 */
#include "model/assets/AssetChanges.h"

#include "model/document/RecordPatch.h"

#include "model/document/AppData.h"
#include "model/document/TransactionLinks.h"

#include <QtCore/QMutex>

namespace pennrook::model::assets {

namespace {

QMutex& valuationMutex()
{
    static QMutex m;
    return m;
}

ValuationSide& registered()
{
    static ValuationSide side;
    return side;
}

const Asset* findAsset(const AppData& data, const QString& id)
{
    for (const Asset& a : data.assets)
        if (a.id == id) return &a;
    return nullptr;
}

// Duplicates of the id all become the same record. The loop works on a copy of the list, which Qt
// detaches on write, so `data` keeps its own.
AppData replacingAll(const AppData& data, const QString& id, const Asset& replacement)
{
    QList<Asset> assets = data.assets;
    for (Asset& a : assets)
        if (a.id == id) a = replacement;
    return data.withAssets(std::move(assets));
}

}  // namespace

void setValuationSide(ValuationSide side)
{
    QMutexLocker lock(&valuationMutex());
    registered() = std::move(side);
}

ValuationSide valuationSide()
{
    QMutexLocker lock(&valuationMutex());
    // Copied while the lock is held, so the caller can run the callback without the lock.
    return registered();
}

AppData replacingAsset(const AppData& data, const Asset& asset)
{
    if (!findAsset(data, asset.id)) return data;
    return replacingAll(data, asset.id, asset);
}

AppData upsertingAsset(const AppData& data, const Asset& asset)
{
    if (findAsset(data, asset.id)) return replacingAll(data, asset.id, asset);
    QList<Asset> assets = data.assets;
    assets.append(asset);
    return data.withAssets(std::move(assets));
}

SaveOverRecord savingAssetEdits(const AppData& data, const QString& assetId, const RecordPatch<Asset>& edits)
{
    const Asset* found = findAsset(data, assetId);
    if (!found || !edits.isFor(*found)) return std::unexpected(SaveOverRecordError::recordDeleted);
    return replacingAll(data, assetId, edits.appliedTo(*found));
}

std::optional<AppData> settingFundPrice(
    const AppData& data, const QString& assetId, double price, const QString& day, const QString& stamp,
    const std::function<std::optional<Valuation>(const Asset&)>& valuation)
{
    const Asset* found = findAsset(data, assetId);
    if (!found) return std::nullopt;
    Asset priced = *found;
    priced.manualPrice = price;
    priced.manualPriceAt = day;
    // The new price is already on `priced`, so the valuation sees it. With no callback or no
    // result, the price and day are still saved and `stamp` goes unused.
    if (valuation)
        if (const auto v = valuation(priced)) priced = applyingValuation(*v, priced, stamp);
    return replacingAll(data, assetId, priced);
}

AppData deletingLot(const AppData& data, const QString& assetId, const QString& lotId, const QString& stamp,
                    const std::function<Asset(const AssetLot&, const Asset&, const QString&)>& assetWithoutLot)
{
    const Asset* asset = findAsset(data, assetId);
    if (!asset || !asset->lots) return data;
    const auto lot = std::find_if(asset->lots->cbegin(), asset->lots->cend(), [&](const AssetLot& l) { return l.id == lotId; });
    if (lot == asset->lots->cend()) return data;
    const QList<CreditLine> lines =
        TransactionLinks::removeCardTransaction(lot->fromTransactionId, lot->fromLineId, data.creditLines);
    // Called without a test for an empty function, so the caller must pass a real one.
    const Asset updated = assetWithoutLot(*lot, *asset, stamp);
    // The asset is replaced in the document that already has the new lines, so both changes arrive
    // together.
    return replacingAll(data.withCreditLines(lines), assetId, updated);
}

}  // namespace pennrook::model::assets
