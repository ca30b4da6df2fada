#pragma once

#include "model/document/Asset.h"
#include "model/assets/PriceRecords.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// Purchase and sale lots replayed with the average-cost method into what is still held, what it
// cost and what the sales gained; and the figures of a holding built on that. Pure; any thread.
namespace pennrook::model::assets {

// What a replay of lots leaves.
struct LotTotals {
    double units = 0;  // held after the last lot, not rounded
    double cost = 0;  // of the held units, fees included, in the cost currency
    std::optional<double> averagePrice;  // of one held unit in the price currency, fees included
    double realized = 0;  // gained by all sales, fees deducted, in the cost currency
    bool operator==(const LotTotals&) const = default;
};

// Replays the lots in date order (lots of one day in their stored order). A sale sells at most what
// is held; one with nothing to sell is skipped, fee and all. A lot without its own positive rate
// uses `fallbackRate`. Cost and gain are rounded for `currency` (whole rupiah, else hundredths).
LotTotals lotTotals(const std::optional<QList<AssetLot>>& lots, const QString& currency, double fallbackRate);

// The rate a holding's lots fall back on: its stored positive exchange rate, else 1.
double lotFallbackRate(const Asset& asset);

// The figures of a holding with lots: its value against the cost of what its lots still hold.
HoldingSummary holdingSummary(const Asset& asset);

}  // namespace pennrook::model::assets
