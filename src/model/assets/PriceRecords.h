#pragma once

#include "model/document/Asset.h"
#include "model/assets/AssetPricing.h"
#include "model/document/RecordJson.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

// The records of asset pricing: the price quote the server sends and the price cache keeps, the
// valuation of a holding, the review entry and the per-currency total. Plain values; any thread.
namespace pennrook::model::assets {

// The price of one symbol as the server reports it. An "fx:" + code symbol carries the IDR price of
// one unit of that currency.
struct Quote {
    QString symbol;
    InstrumentKind kind = InstrumentKind::stockId;
    QString source;
    std::optional<QString> name;
    std::optional<double> price;
    QString currency;  // an empty text means IDR
    std::optional<double> prevPrice;
    std::optional<double> changePct;
    std::optional<QString> asOf;
    QString status;  // "stale" marks an older price served because the source failed
    std::optional<QString> error;
    std::optional<QString> fetchedAt;

    // Five keys are required; a missing one, a kind outside the instrument kinds or a wrong type
    // fails the quote (and with it the list that holds it). Unknown keys are skipped, and a price,
    // previous price or change beyond the double range reads as none.
    static std::expected<Quote, DecodeError> decode(const JsonReader& reader);
    // The required keys always, an optional one only when it has a value (never null).
    void encode(JsonWriter& writer) const;
    bool operator==(const Quote&) const = default;

    bool isStale() const { return status == u"stale"; }
};

// Quotes by symbol; the key equals the quote's `symbol`.
using QuoteMap = QMap<QString, Quote>;

// `Valuation` and `PendingUpdate` are declared with the asset changes (model/assets/AssetPricing.h).
QString rawValuationStatus(Valuation::Status status);
std::optional<Valuation::Status> valuationStatusFromRaw(const QString& raw);

// The figures of a holding with recorded lots.
struct HoldingSummary {
    double value = 0;
    double cost = 0;
    double unrealized = 0;
    std::optional<double> unrealizedPct;
    double realized = 0;
    std::optional<double> averagePrice;
    double units = 0;
    bool operator==(const HoldingSummary&) const = default;
};

// One row of the holdings per currency: the amount in that currency (for the main display
// currency a base amount) and its value in the base currency.
struct CurrencyTotal {
    QString currency;
    double amount = 0;
    double value = 0;
    bool operator==(const CurrencyTotal&) const = default;
};

}  // namespace pennrook::model::assets
