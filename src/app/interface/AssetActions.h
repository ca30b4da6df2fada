#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
struct Asset;
struct AssetLot;
namespace AssetPricing {
struct PendingUpdate;
}
}  // namespace pennrook::model

namespace pennrook::app {

// What the asset pages and sheets do: the assets, their lots and their prices.
class AssetActions {
public:
    virtual ~AssetActions() = default;

    // The asset of the current document (nothing without a store or a document).
    virtual std::optional<model::Asset> asset(const QString& id) const = 0;

    virtual QCoro::Task<bool> updateAsset(model::Asset asset) = 0;
    virtual QCoro::Task<bool> saveLot(model::AssetLot lot, QString assetId) = 0;
    virtual QCoro::Task<bool> deleteLot(QString lotId, QString assetId) = 0;
    virtual QCoro::Task<bool> setFundNAV(QString assetId, double price, QDate date) = 0;
    virtual QCoro::Task<bool> applyPriceUpdates(QList<model::AssetPricing::PendingUpdate> updates) = 0;
    virtual QCoro::Task<> applyPriceUpdate(QString assetId) = 0;
    virtual QCoro::Task<> applyAllPriceUpdates() = 0;
    // A full price refresh of the document's holdings now (not in demonstration mode); in direct
    // mode the new values are applied like applyAllPriceUpdates, so the app lock holds them back.
    virtual QCoro::Task<> refreshPrices(bool force) = 0;
    virtual QCoro::Task<bool> deleteAsset(model::Asset asset) = 0;
};

}  // namespace pennrook::app
