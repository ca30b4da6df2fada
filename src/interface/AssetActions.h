#pragma once

#include "interface/RecordSave.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {
struct Asset;
struct AssetLot;
struct Transaction;
template <class Record>
class RecordPatch;
namespace assets {
struct PendingUpdate;
}
}  // namespace pennrook::model

namespace pennrook::app {

// How saving an edited money transfer to or from a holding ended.
enum class TransferEditResult {
    saved,
    changedElsewhere,  // the transfer was changed or removed since the sheet opened: nothing written
    notSaved,          // editing is not possible now (locked, no document yet): nothing written
};

// What the asset pages and sheets do: the assets, their lots and their prices.
class AssetActions {
public:
    virtual ~AssetActions() = default;

    // The asset of the current document (nothing without a store or a document).
    virtual std::optional<model::Asset> asset(const QString& id) const = 0;

    virtual QCoro::Task<bool> updateAsset(model::Asset asset) = 0;
    // The asset form's save: the record replaces the asset with its id in place, or is added at
    // the end of the list when no asset has it.
    virtual QCoro::Task<bool> saveAsset(model::Asset asset) = 0;
    // A save over a stored holding (its form's edit, a switch of its pricing): what it changed set
    // on the holding as the document holds it when the change runs; refused, storing nothing, when
    // the holding is gone.
    virtual QCoro::Task<RecordSaveResult> saveAssetEdits(QString assetId, model::RecordPatch<model::Asset> edits) = 0;
    virtual QCoro::Task<bool> saveLot(model::AssetLot lot, QString assetId) = 0;
    // The lot form's save of an edited lot: what it changed set on the lot as the holding holds it
    // when the change runs, with its card movement; refused, storing nothing, when the holding or
    // the lot is gone.
    virtual QCoro::Task<RecordSaveResult> saveLotEdits(QString assetId, QString lotId, model::RecordPatch<model::AssetLot> edits) = 0;
    virtual QCoro::Task<bool> deleteLot(QString lotId, QString assetId) = 0;
    // The hand-typed unit price of a fund, set on the holding as it is when the change runs;
    // refused with `recordDeleted` when the holding is gone.
    virtual QCoro::Task<RecordSaveResult> setFundNAV(QString assetId, double price, QDate date) = 0;
    virtual QCoro::Task<bool> applyPriceUpdates(QList<model::assets::PendingUpdate> updates) = 0;
    virtual QCoro::Task<> applyPriceUpdate(QString assetId) = 0;
    virtual QCoro::Task<> applyAllPriceUpdates() = 0;
    // A full price refresh of the document's holdings now (not in demonstration mode); in direct
    // mode the new values are applied like applyAllPriceUpdates, so the app lock holds them back.
    virtual QCoro::Task<> refreshPrices(bool force) = 0;
    virtual QCoro::Task<bool> deleteAsset(model::Asset asset) = 0;
    // Replaces `before`, a plain transfer of line `lineId` as the sheet opened it, by `after`; the
    // holding follows the change of net amount.
    virtual QCoro::Task<TransferEditResult> editAssetTransfer(QString lineId, model::Transaction before,
                                                              model::Transaction after) = 0;
};

}  // namespace pennrook::app
