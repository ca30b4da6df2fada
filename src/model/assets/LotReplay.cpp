/*
 * Replays a holding's lots in date order to get the units left, their average cost and the gain
 * realized by sales. Purchases add to running sums and sales take out their share at the average
 * so far, so the order of the lots decides the result. `holdingSummary` sets these totals against
 * the asset's value.
 */
#include "model/assets/LotReplay.h"

#include "locale/BaseCurrency.h"
#include "model/assets/Valuation.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::assets {

LotTotals lotTotals(const std::optional<QList<AssetLot>>& lots, const QString& currency, double fallbackRate)
{
    LotTotals out;
    if (!lots || lots->isEmpty()) return out;
    // Day keys order as text; a stable sort keeps a day's lots in the order they were entered, so a
    // sale entered before that day's purchase still finds nothing to sell.
    QList<const AssetLot*> ordered;
    ordered.reserve(lots->size());
    for (const AssetLot& lot : *lots) ordered.append(&lot);
    std::stable_sort(ordered.begin(), ordered.end(), [](const AssetLot* a, const AssetLot* b) { return a->date < b->date; });

    double held = 0;
    double cost = 0;
    double native = 0;  // cost in the price currency, fees converted at the lot's rate
    double realized = 0;
    for (const AssetLot* lot : ordered) {
        // A missing rate, or one not above zero, gives way to the fallback.
        const double rate = lot->fxRate && *lot->fxRate > 0 ? *lot->fxRate : fallbackRate;
        const double fee = lot->fee.value_or(0);
        if (lot->type == AssetLotKind::buy) {
            const double gross = lot->units * lot->price;
            held += lot->units;
            cost += fee + gross * rate;
            // The fee is in the base currency, so it is divided by the rate to join the native
            // cost; a rate of 0 leaves it out.
            native += gross + (rate > 0 ? fee / rate : 0);
            continue;
        }
        const double sold = std::min(held, lot->units);
        // With nothing held the sale is passed over, its fee included, which also keeps the
        // divisions below from dividing by zero.
        if (sold <= 0) continue;
        const double averageCost = cost / held;
        const double averageNative = native / held;
        // Buying 10 at 100 with a fee of 10 costs 1,010, or 101 each; selling 4 at 120 with a fee
        // of 5 realizes 475 - 404 = 71 and leaves 6 units costing 606.
        realized += (lot->price * sold * rate - fee) - sold * averageCost;
        cost -= sold * averageCost;
        native -= sold * averageNative;
        held -= sold;
    }
    out.units = held;
    if (held > 0) out.averagePrice = native / held;
    out.cost = roundedForCurrency(cost, currency);
    out.realized = roundedForCurrency(realized, currency);
    return out;
}

double lotFallbackRate(const Asset& asset) { return asset.fxRate && *asset.fxRate > 0 ? *asset.fxRate : 1.0; }

HoldingSummary holdingSummary(const Asset& asset)
{
    const LotTotals totals = lotTotals(asset.lots, locale::baseCurrencyCode(), lotFallbackRate(asset));
    HoldingSummary out;
    out.value = asset.value;
    out.cost = totals.cost;
    out.realized = totals.realized;
    out.averagePrice = totals.averagePrice;
    out.units = totals.units;
    // Without a cost there is nothing to measure against, so both figures keep their defaults. The
    // second is a fraction: a value of 1,200 over a cost of 1,000 gives 200 and 0.2.
    if (totals.cost > 0) {
        out.unrealized = std::round(asset.value - totals.cost);
        out.unrealizedPct = (asset.value - totals.cost) / totals.cost;
    }
    return out;
}

}  // namespace pennrook::model::assets
