/*
 * Connects the document operations to the price service and to the stored card details by filling
 * tables of callbacks. Nothing is priced here: the lambdas hold the `prices` getter and call it on
 * each use. Valuation and the undo of deleted transactions go into registries outside any effects
 * object, so they serve every document change.
 */
#include "app/PriceEffects.h"

#include "app/SecureCardDetailsStore.h"

#include "locale/LanguageStore.h"
#include "model/assets/AssetChanges.h"
#include "model/assets/PlainAssetTransfers.h"
#include "model/assets/PriceUpdates.h"
#include "model/document/TransactionLinks.h"
#include "store/AppDataStore.h"
#include "store/prices/PriceService.h"

namespace pennrook::app {

void usePriceService(OutsideEffects& effects, std::function<store::PriceService&()> prices)
{
    effects.refreshQuotes = [prices](QList<QString> symbols) { return prices().refresh(std::move(symbols)); };
    effects.changedValuations = [prices](const QList<model::Asset>& assets) { return prices().changedValuations(assets); };
    effects.pendingUpdates = [prices](const QList<model::Asset>& assets) { return prices().pendingUpdates(assets); };
    effects.appliesPricesDirectly = [prices] { return prices().mode() == store::PriceService::Mode::direct; };
    // The raw store pointer becomes a QPointer before the refresh begins, so it reads as null once
    // the store is destroyed.
    effects.refreshAllPrices = [prices](store::AppDataStore* target, bool force, std::function<QCoro::Task<>()> apply) {
        return prices().refreshAll(QPointer<store::AppDataStore>(target), force, std::move(apply));
    };
}

void useDesktopEffects(OutsideEffects& effects, SecureCardDetailsStore& cardDetails,
                       std::function<store::PriceService&()> prices)
{
    // Holds the address, not a copy: the details store must outlive the effects.
    effects.deleteSecureCardDetails = [details = &cardDetails](const QString& cardId, const QString& accountKey) {
        details->remove(cardId, accountKey);
    };
    usePriceService(effects, std::move(prices));
}

void useAssetValuation(std::function<store::PriceService&()> prices)
{
    model::assets::ValuationSide side;
    side.valuation = [prices = std::move(prices)](const model::Asset& asset) { return prices().valuation(asset); };
    model::assets::setValuationSide(side);

    model::TransactionLinks::AssetSide links;
    // Undo values holdings through a copy of the same function, so both sides use the same cached
    // prices.
    links.undo = [valuation = side.valuation](const model::Transaction& deleted, const model::AppData& data,
                                              const QString& now) {
        model::assets::AssetChangeContext context;
        context.now = now;
        context.valuation = valuation;
        // Read at each deletion, so a language changed since start counts.
        context.language = locale::LanguageStore::shared().language();
        return model::assets::undoForDeletedTransaction(deleted, data, context);
    };
    links.detachLine = [](const QString& lineId, const model::AppData& data) {
        return model::assets::detachingTransferLine(lineId, data);
    };
    model::TransactionLinks::setAssetSide(links);
}

}  // namespace pennrook::app
