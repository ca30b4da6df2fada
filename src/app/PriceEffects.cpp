#include "app/PriceEffects.h"

#include "model/assets/PriceUpdates.h"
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

}  // namespace pennrook::app
