#include "app/PriceEffects.h"

#include "locale/LanguageStore.h"
#include "model/assets/AssetChanges.h"
#include "model/assets/PlainAssetTransfers.h"
#include "model/assets/PriceUpdates.h"
#include "model/transactions/TransactionLinks.h"
#include "store/prices/PriceService.h"

namespace pennrook::app {

void usePriceService(OutsideEffects& effects, store::PriceService& prices)
{
    store::PriceService* service = &prices;
    effects.refreshQuotes = [service](QList<QString> symbols) { return service->refresh(std::move(symbols)); };
    effects.changedValuations = [service](const QList<model::Asset>& assets) {
        return model::AssetPricing::changedValuations(assets, service->quotes(), service->today());
    };
    effects.pendingUpdates = [service](const QList<model::Asset>& assets) { return service->pendingUpdates(assets); };
    effects.appliesPricesDirectly = [service] { return service->mode() == store::PriceService::Mode::direct; };
}

void useAssetValuation(std::function<store::PriceService&()> prices)
{
    model::AssetChanges::ValuationSide side;
    side.valuation = [prices = std::move(prices)](const model::Asset& asset) { return prices().valuation(asset); };
    model::AssetChanges::setValuationSide(side);

    model::TransactionLinks::AssetSide links;
    links.undo = [valuation = side.valuation](const model::Transaction& deleted, const model::AppData& data,
                                              const QString& now) {
        model::AssetTransfers::ChangeContext context;
        context.now = now;
        context.valuation = valuation;
        context.language = locale::LanguageStore::shared().language();
        return model::AssetTransfers::undoForDeletedTransaction(deleted, data, context);
    };
    links.detachLine = [](const QString& lineId, const model::AppData& data) {
        return model::AssetTransfers::detachLine(lineId, data);
    };
    model::TransactionLinks::setAssetSide(links);
}

}  // namespace pennrook::app
