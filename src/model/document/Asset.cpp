/*
 * Derives a holding's price currency, its amount in that currency and the worth of one unit from
 * whichever stored fields are filled, and hands JSON reading and writing to the shared record
 * code. The amount and the rate both build on the price currency, and currency holdings take a
 * branch of their own in all three.
 */
#include "model/document/Asset.h"

#include "locale/BaseCurrency.h"
#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<AssetInstrument, DecodeError> AssetInstrument::decode(const JsonReader& reader)
{
    return platform::decodeRecord<AssetInstrument>(reader);
}

void AssetInstrument::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

bool AssetInstrument::isHandPricedFund() const { return symbol.startsWith(QLatin1String("fund:manual:")); }

bool AssetInstrument::hasMarketPrice() const
{
    if (kind == InstrumentKind::bond || kind == InstrumentKind::deposit) return false;
    // The fund kind covers both sorts, so the symbol's prefix decides.
    return !isHandPricedFund();
}

std::expected<AssetLot, DecodeError> AssetLot::decode(const JsonReader& reader)
{
    return platform::decodeRecord<AssetLot>(reader);
}

void AssetLot::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<Asset, DecodeError> Asset::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Asset>(reader);
}

void Asset::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

bool Asset::isAutoPriced() const { return pricing == AssetPricingMode::automatic && instrument.has_value(); }

QString Asset::priceCurrency() const
{
    if (!instrument) return locale::baseCurrencyCode();
    // "fx:usd" loses its first three characters and becomes "USD".
    if (instrument->kind == InstrumentKind::fx) return instrument->symbol.mid(3).toUpper();
    if (instrument->kind == InstrumentKind::bond || instrument->kind == InstrumentKind::deposit)
        return locale::baseCurrencyCode();
    if (instrument->isHandPricedFund()) return locale::baseCurrencyCode();
    if (!lastPriceCurrency) return locale::baseCurrencyCode();
    const QString code = lastPriceCurrency->toUpper();
    return code.isEmpty() ? locale::baseCurrencyCode() : code;
}

std::optional<double> Asset::nativeAmount() const
{
    if (!instrument) return std::nullopt;
    // The units are themselves the amount. This comes before the base-currency test, so a holding
    // of the base currency has an amount too, and missing units count as 0.
    if (instrument->kind == InstrumentKind::fx) return units.value_or(0.0);
    if (priceCurrency() == locale::baseCurrencyCode()) return std::nullopt;
    if (units && lastPrice) return *lastPrice * *units;
    // Without units or a price the base value is converted back: 1,590,000 at 15,900 gives 100.
    if (fxRate && *fxRate > 0) return value / *fxRate;
    return std::nullopt;
}

std::optional<double> Asset::priceCurrencyRate() const
{
    if (instrument && instrument->kind == InstrumentKind::fx) {
        // The first number above zero wins, and the order matters: a hand-set price counts only
        // under manual pricing, then the stored rate, then the last price. A zero rate is passed
        // over, and 1 is left for the base currency itself.
        if (pricing == AssetPricingMode::manual && manualPrice && *manualPrice > 0) return *manualPrice;
        if (fxRate && *fxRate > 0) return *fxRate;
        if (lastPrice && *lastPrice > 0) return *lastPrice;
        if (priceCurrency() == locale::baseCurrencyCode()) return 1.0;
        return std::nullopt;
    }
    // Unlike a currency holding, one merely priced in the base currency has no rate, not a rate of
    // 1.
    if (priceCurrency() == locale::baseCurrencyCode()) return std::nullopt;
    if (fxRate && *fxRate > 0) return *fxRate;
    return std::nullopt;
}

std::expected<NetWorthSnapshot, DecodeError> NetWorthSnapshot::decode(const JsonReader& reader)
{
    return platform::decodeRecord<NetWorthSnapshot>(reader);
}

void NetWorthSnapshot::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<AssetCategorySnapshot, DecodeError> AssetCategorySnapshot::decode(const JsonReader& reader)
{
    return platform::decodeRecord<AssetCategorySnapshot>(reader);
}

void AssetCategorySnapshot::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
