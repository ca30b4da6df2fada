// The holdings' operations: an asset replaced or deleted, lots saved and deleted with their card
// movements, a hand-typed fund price, fetched prices applied.
#include "app/AppModel.h"

#include "currency/FxContext.h"
#include "locale/LanguageStore.h"
#include "model/assets/AssetChanges.h"
#include "model/assets/AssetTransferLots.h"
#include "model/assets/PlainAssetTransfers.h"
#include "model/assets/PriceUpdates.h"
#include "model/document/RecordDeletions.h"
#include "model/document/RecordPatch.h"

#include <atomic>
#include <memory>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

// What a lot change reads besides the document, taken when the operation starts: the valuation the
// price service registered, the shared rates for a card's own currency and the app's language for
// the mirror's description.
model::assets::AssetChangeContext lotChangeContext(const model::calendar::Clock& clock)
{
    model::assets::AssetChangeContext context;
    context.now = clock.nowStamp();
    context.valuation = model::assets::valuationSide().valuation;
    context.rates = currency::FxContext::shared().snapshot();
    context.language = locale::LanguageStore::shared().language();
    return context;
}

}  // namespace

std::optional<model::Asset> AppModel::asset(const QString& id) const
{
    if (!m_store || !m_store->state()) return std::nullopt;
    for (const model::Asset& a : m_store->state()->assets)
        if (a.id == id) return a;
    return std::nullopt;
}

QCoro::Task<bool> AppModel::updateAsset(model::Asset asset)
{
    Change change = [asset](const model::AppData& d) { return model::assets::replacingAsset(d, asset); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::saveAsset(model::Asset asset)
{
    Change change = [asset](const model::AppData& d) { return model::assets::upsertingAsset(d, asset); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::saveAssetEdits(QString assetId, model::RecordPatch<model::Asset> edits)
{
    RecordSaveChange change = [assetId, edits](const model::AppData& d) { return model::assets::savingAssetEdits(d, assetId, edits); };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> AppModel::saveLot(model::AssetLot lot, QString assetId)
{
    // The lot goes into the holding as it is when the change runs; its own paying line is the card
    // that carries its mirror.
    Change change = [lot, assetId, context = lotChangeContext(m_clock)](const model::AppData& d) {
        return model::assets::applyingTransferLot(lot, lot.fromLineId, assetId, d, context);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::saveLotEdits(QString assetId, QString lotId, model::RecordPatch<model::AssetLot> edits)
{
    RecordSaveChange change = [assetId, lotId, edits, context = lotChangeContext(m_clock)](const model::AppData& d) {
        return model::assets::savingLotEdits(d, assetId, lotId, edits, context);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<TransferEditResult> AppModel::editAssetTransfer(QString lineId, model::Transaction before,
                                                            model::Transaction after)
{
    // The transfer is checked as the commit finds it: an edit that lost a race to another change of
    // the same transfer is told apart from a store that could not save.
    auto changedElsewhere = std::make_shared<std::atomic_bool>(false);
    Change change = [lineId, before, after, stamp = m_clock.nowStamp(), changedElsewhere](const model::AppData& d) {
        std::optional<model::AppData> next = model::assets::editingAssetTransfer(d, lineId, before, after, stamp);
        changedElsewhere->store(!next);
        return next;
    };
    const bool applied = co_await applyChange(std::move(change));
    if (applied) co_return TransferEditResult::saved;
    co_return changedElsewhere->load() ? TransferEditResult::changedElsewhere : TransferEditResult::notSaved;
}

QCoro::Task<bool> AppModel::deleteLot(QString lotId, QString assetId)
{
    Change change = [lotId, assetId, context = lotChangeContext(m_clock)](const model::AppData& d) {
        return model::assets::removingTransferLot(lotId, assetId, d, context);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::setFundNAV(QString assetId, double price, QDate date)
{
    if (!(price > 0)) co_return RecordSaveResult{};
    // The price goes onto the asset as it is when the change runs, so an edit committed meanwhile
    // (its name, a lot) is kept rather than overwritten by a copy taken now; a holding gone by
    // then is refused as deleted.
    RecordSaveChange change = [assetId, price, day = model::calendar::dayKey(date), stamp = m_clock.nowStamp(),
                               valuation = model::assets::valuationSide().valuation](const model::AppData& d) -> model::SaveOverRecord {
        std::optional<model::AppData> next = model::assets::settingFundPrice(d, assetId, price, day, stamp, valuation);
        if (!next) return std::unexpected(model::SaveOverRecordError::recordDeleted);
        return std::move(*next);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> AppModel::applyPriceUpdates(QList<model::assets::PendingUpdate> updates)
{
    if (updates.isEmpty()) co_return true;
    Change change = [byId = model::assets::valuationsById(updates), stamp = m_clock.nowStamp()](const model::AppData& d) {
        return model::assets::applyValuations(d, byId, stamp);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<> AppModel::applyPriceUpdate(QString assetId)
{
    if (!m_store || !m_store->state()) co_return;
    QList<model::assets::PendingUpdate> updates;
    for (const auto& u : m_outsideEffects.changedValuations(m_store->state()->assets))
        if (u.asset.id == assetId) updates.append(u);
    co_await applyPriceUpdates(std::move(updates));
}

QCoro::Task<> AppModel::applyAllPriceUpdates()
{
    if (!m_store || !m_store->state()) co_return;
    const QList<model::Asset>& assets = m_store->state()->assets;
    QList<model::assets::PendingUpdate> updates =
        m_outsideEffects.appliesPricesDirectly() ? m_outsideEffects.changedValuations(assets)
                                                 : m_outsideEffects.pendingUpdates(assets);
    co_await applyPriceUpdates(std::move(updates));
}

QCoro::Task<> AppModel::refreshPrices(bool force)
{
    if (m_isDemo || !m_store || !m_outsideEffects.refreshAllPrices) co_return;
    // The new values of a direct-mode refresh are this model's change like any other, so a lock
    // that came on meanwhile holds them back.
    std::function<QCoro::Task<>()> apply = [self = QPointer<AppModel>(this)] { return applyPricesThrough(self); };
    co_await m_outsideEffects.refreshAllPrices(m_store.get(), force, std::move(apply));
}

QCoro::Task<bool> AppModel::deleteAsset(model::Asset asset)
{
    Change change = [id = asset.id](const model::AppData& d) { return model::deletingAsset(d, id); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<> applyPricesThrough(QPointer<AppModel> model)
{
    if (model) co_await model->applyAllPriceUpdates();
}

}  // namespace pennrook::app
