#include "model/assets/PlainAssetTransfers.h"

namespace pennrook::model::AssetTransfers {

namespace {

double net(const Transaction& t)
{
    const double fee = t.adminFee && *t.adminFee >= 0 ? *t.adminFee : 0;
    return t.amount - fee;
}

}  // namespace

AppData adjustingPlainAsset(const Transaction& before, const Transaction& after, const AppData& data,
                            const QString& stamp)
{
    if (before.assetLotId || !before.assetId) return data;
    const double change = net(after) - net(before);
    if (change == 0 || std::isnan(change)) return data;
    for (qsizetype i = 0; i < data.assets.size(); ++i) {
        if (data.assets[i].id != *before.assetId) continue;
        QList<Asset> assets = data.assets;
        Asset& asset = assets[i];
        const double value = asset.value + change;
        asset.value = value < 0 ? 0 : value;
        asset.updatedAt = stamp;
        return data.withAssets(std::move(assets));
    }
    return data;
}

}  // namespace pennrook::model::AssetTransfers
