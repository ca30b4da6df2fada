// The holdings' operations: an asset replaced, lots saved and deleted with their card movements, a
// hand-typed fund price, fetched prices applied.
#include "app/AppModel.h"

#include "model/assets/AssetChanges.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

std::optional<model::Asset> AppModel::asset(const QString& id) const
{
    if (!m_store || !m_store->state()) return std::nullopt;
    for (const model::Asset& a : m_store->state()->assets)
        if (a.id == id) return a;
    return std::nullopt;
}

QCoro::Task<bool> AppModel::updateAsset(model::Asset asset)
{
    Change change = [asset](const model::AppData& d) { return model::AssetChanges::replacingAsset(d, asset); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::saveLot(model::AssetLot lot, QString assetId)
{
    // Lots replay into units and values by asset valuation's rules; without them nothing is saved.
    const auto side = model::AssetChanges::valuationSide();
    if (!side.applyLot) co_return false;
    Change change = [lot, assetId, apply = side.applyLot, stamp = m_clock.nowStamp()](const model::AppData& d) {
        return apply(lot, lot.fromLineId, assetId, d, stamp);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteLot(QString lotId, QString assetId)
{
    const auto side = model::AssetChanges::valuationSide();
    if (!side.assetWithoutLot) co_return false;
    Change change = [lotId, assetId, without = side.assetWithoutLot, stamp = m_clock.nowStamp()](const model::AppData& d) {
        return model::AssetChanges::deletingLot(d, assetId, lotId, stamp, without);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setFundNAV(QString assetId, double price, QDate date)
{
    if (!(price > 0) || !asset(assetId)) co_return false;
    // The price goes onto the asset as it is when the change runs, so an edit committed meanwhile
    // (its name, a lot) is kept rather than overwritten by a copy taken now.
    Change change = [assetId, price, day = model::dayKey(date), stamp = m_clock.nowStamp(),
                            valuation = model::AssetChanges::valuationSide().valuation](const model::AppData& d) {
        return model::AssetChanges::settingFundPrice(d, assetId, price, day, stamp, valuation);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::applyPriceUpdates(QList<model::AssetPricing::PendingUpdate> updates)
{
    if (updates.isEmpty()) co_return true;
    Change change = [byId = model::AssetChanges::firstById(updates), stamp = m_clock.nowStamp()](const model::AppData& d) {
        return model::AssetChanges::applyingPriceUpdates(d, byId, stamp);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<> AppModel::applyPriceUpdate(QString assetId)
{
    if (!m_store || !m_store->state()) co_return;
    QList<model::AssetPricing::PendingUpdate> updates;
    for (const auto& u : m_outsideEffects.changedValuations(m_store->state()->assets))
        if (u.asset.id == assetId) updates.append(u);
    co_await applyPriceUpdates(std::move(updates));
}

QCoro::Task<> AppModel::applyAllPriceUpdates()
{
    if (!m_store || !m_store->state()) co_return;
    const QList<model::Asset>& assets = m_store->state()->assets;
    QList<model::AssetPricing::PendingUpdate> updates =
        m_outsideEffects.appliesPricesDirectly() ? m_outsideEffects.changedValuations(assets)
                                                 : m_outsideEffects.pendingUpdates(assets);
    co_await applyPriceUpdates(std::move(updates));
}

}  // namespace pennrook::app
