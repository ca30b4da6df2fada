#pragma once

#include "model/document/Asset.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::model::assets {

// What a holding is worth now, as asset valuation works it out from prices, hand-typed fund prices
// or a bond's or deposit's formula.
struct Valuation {
    enum class Status { ok, stale, manual, formula };

    double value = 0;  // the whole holding, base currency
    double price = 0;  // unit price used, in `currency`
    QString currency;  // upper case
    double fxRate = 1;  // base-currency units per unit of `currency`
    std::optional<QString> priceAt;
    std::optional<double> changePct;
    Status status = Status::ok;

    bool operator==(const Valuation&) const = default;
};

// One entry of the price review list: a stored asset and its new valuation.
struct PendingUpdate {
    Asset asset;
    Valuation valuation;
    double previousValue = 0;

    bool operator==(const PendingUpdate&) const = default;
};

// The asset with value, last price, its currency and exchange rate taken from the valuation;
// `lastPriceAt` the valuation's price time, else `stamp`; `updatedAt` `stamp`.
Asset applyingValuation(const Valuation& valuation, const Asset& asset, const QString& stamp);

}  // namespace pennrook::model::assets
