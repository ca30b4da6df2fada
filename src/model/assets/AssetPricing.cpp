/*
 * Returns a copy of the holding that carries the valuation's figures, with units, lots and the
 * remaining fields as they were.
 */
#include "model/assets/AssetPricing.h"

namespace pennrook::model::assets {

Asset applyingValuation(const Valuation& valuation, const Asset& asset, const QString& stamp)
{
    Asset out = asset;
    out.value = valuation.value;
    out.lastPrice = valuation.price;
    out.lastPriceCurrency = valuation.currency;
    out.fxRate = valuation.fxRate;
    out.lastPriceAt = valuation.priceAt.value_or(stamp);
    out.updatedAt = stamp;
    return out;
}

}  // namespace pennrook::model::assets
