/*
 * Reads and writes assets, their instruments, purchase lots and value history as JSON, and works
 * out which currency an asset is priced in. Decoding goes from the asset down to its nested
 * instrument and lots, and encoding mirrors it with the same keys. The pricing methods build on
 * each other: the instrument's kind and symbol decide the currency, and that decides whether an
 * amount in that currency or a rate applies. An empty optional means there is no such figure,
 * which differs from zero.
 */
#include "model/Asset.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

namespace {
// Must equal AppData::baseCurrencyCode(), since asset values are kept in the document's currency.
const QString baseCode = QStringLiteral("IDR");
}

// Kind, symbol and name must be present. The other fields depend on the instrument and stay unset
// when absent.
std::expected<AssetInstrument, DecodeError> AssetInstrument::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AssetInstrument i;
    i.kind = o.required<InstrumentKind>("kind");
    i.symbol = o.required<QString>("symbol");
    i.name = o.required<QString>("name");
    i.unit = o.optional<QString>("unit");
    i.ratePct = o.optional<double>("ratePct");
    i.startDate = o.optional<QString>("startDate");
    i.maturityDate = o.optional<QString>("maturityDate");
    i.couponMonths = o.optional<qint64>("couponMonths");
    return o.finish(std::move(i));
}

void AssetInstrument::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("kind", kind);
    w.field("symbol", symbol);
    w.field("name", name);
    w.optionalField("unit", unit);
    w.optionalField("ratePct", ratePct);
    w.optionalField("startDate", startDate);
    w.optionalField("maturityDate", maturityDate);
    w.optionalField("couponMonths", couponMonths);
    w.endObject();
}

// The symbol's prefix is the only mark of such a fund, and case counts: "fund:manual:abc" matches,
// "Fund:manual:abc" doesn't.
bool AssetInstrument::isHandPricedFund() const { return symbol.startsWith(QLatin1String("fund:manual:")); }

bool AssetInstrument::hasMarketPrice() const
{
    // Bonds and deposits are ruled out by kind, before the symbol is looked at.
    if (kind == InstrumentKind::bond || kind == InstrumentKind::deposit) return false;
    return !isHandPricedFund();
}

// An absent fee or rate stays unset and isn't turned into 0, so encode() can leave it out again.
std::expected<AssetLot, DecodeError> AssetLot::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AssetLot l;
    l.id = o.required<QString>("id");
    l.date = o.required<QString>("date");
    l.type = o.required<AssetLotKind>("type");
    l.units = o.required<double>("units");
    l.price = o.required<double>("price");
    l.fee = o.optional<double>("fee");
    l.fromLineId = o.optional<QString>("fromLineId");
    l.fromTransactionId = o.optional<QString>("fromTransactionId");
    l.note = o.optional<QString>("note");
    l.fxRate = o.optional<double>("fxRate");
    return o.finish(std::move(l));
}

void AssetLot::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("date", date);
    w.field("type", type);
    w.field("units", units);
    w.field("price", price);
    w.optionalField("fee", fee);
    w.optionalField("fromLineId", fromLineId);
    w.optionalField("fromTransactionId", fromTransactionId);
    w.optionalField("note", note);
    w.optionalField("fxRate", fxRate);
    w.endObject();
}

// Pricing fields are independent of each other here: a price may arrive without its currency or
// units, so the methods below test each one before use.
std::expected<Asset, DecodeError> Asset::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Asset a;
    a.id = o.required<QString>("id");
    a.name = o.required<QString>("name");
    a.category = o.required<QString>("category");
    a.value = o.required<double>("value");
    a.notes = o.optional<QString>("notes");
    a.updatedAt = o.required<QString>("updatedAt");
    a.ownerAccountId = o.optional<qint64>("ownerAccountId");
    a.instrument = o.optional<AssetInstrument>("instrument");
    a.units = o.optional<double>("units");
    a.pricing = o.optional<AssetPricingMode>("pricing");
    a.lastPrice = o.optional<double>("lastPrice");
    a.lastPriceCurrency = o.optional<QString>("lastPriceCurrency");
    a.lastPriceAt = o.optional<QString>("lastPriceAt");
    a.fxRate = o.optional<double>("fxRate");
    a.manualPrice = o.optional<double>("manualPrice");
    a.manualPriceAt = o.optional<QString>("manualPriceAt");
    a.lots = o.optional<QList<AssetLot>>("lots");
    return o.finish(std::move(a));
}

// Optional fields go through optionalField(), which keeps an unset lots apart from an empty list.
void Asset::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("name", name);
    w.field("category", category);
    w.field("value", value);
    w.optionalField("notes", notes);
    w.field("updatedAt", updatedAt);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.optionalField("instrument", instrument);
    w.optionalField("units", units);
    w.optionalField("pricing", pricing);
    w.optionalField("lastPrice", lastPrice);
    w.optionalField("lastPriceCurrency", lastPriceCurrency);
    w.optionalField("lastPriceAt", lastPriceAt);
    w.optionalField("fxRate", fxRate);
    w.optionalField("manualPrice", manualPrice);
    w.optionalField("manualPriceAt", manualPriceAt);
    w.optionalField("lots", lots);
    w.endObject();
}

// An unset pricing mode never equals automatic, so such an asset counts as not auto-priced.
bool Asset::isAutoPriced() const { return pricing == AssetPricingMode::automatic && instrument.has_value(); }

// The order of tests matters: kinds priced in IDR return before lastPriceCurrency is read, so a
// leftover currency on them has no effect.
QString Asset::priceCurrency() const
{
    if (!instrument) return baseCode;
    // Skips the first three characters of the symbol and takes the rest as the code: "fx:usd"
    // gives "USD".
    if (instrument->kind == InstrumentKind::fx) return instrument->symbol.mid(3).toUpper();
    if (instrument->kind == InstrumentKind::bond || instrument->kind == InstrumentKind::deposit) return baseCode;
    if (instrument->isHandPricedFund()) return baseCode;
    if (!lastPriceCurrency) return baseCode;
    const QString code = lastPriceCurrency->toUpper();
    // A stored but empty currency counts as none.
    return code.isEmpty() ? baseCode : code;
}

// The holding's worth in its own price currency, or nothing where that currency is IDR and value
// already says it.
std::optional<double> Asset::nativeAmount() const
{
    if (!instrument) return std::nullopt;
    // For currency holdings the units are the amount itself, so no price is needed; missing units
    // count as 0.
    if (instrument->kind == InstrumentKind::fx) return units.value_or(0.0);
    if (priceCurrency() == baseCode) return std::nullopt;
    // Units times price comes first as the direct figure: 10 units at 25.5 give 255.
    if (units && lastPrice) return *lastPrice * *units;
    // Otherwise works back from the IDR value: 1,600,000 at a rate of 16,000 gives 100. The test
    // above zero also prevents division by zero.
    if (fxRate && *fxRate > 0) return value / *fxRate;
    return std::nullopt;
}

// IDR for one unit of the price currency. Zero or negative figures are passed over, and the next
// source is tried.
std::optional<double> Asset::priceCurrencyRate() const
{
    if (instrument && instrument->kind == InstrumentKind::fx) {
        // A rate set by hand wins only in manual mode. With manualPrice 16,200 and fxRate 16,000
        // the result is 16,200 there, but 16,000 in automatic mode.
        if (pricing == AssetPricingMode::manual && manualPrice && *manualPrice > 0) return *manualPrice;
        if (fxRate && *fxRate > 0) return *fxRate;
        // The thing priced is the currency itself, so its last price serves as the rate.
        if (lastPrice && *lastPrice > 0) return *lastPrice;
        if (priceCurrency() == baseCode) return 1.0;
        return std::nullopt;
    }
    // Other assets priced in IDR get no rate, not 1, because nothing is converted.
    if (priceCurrency() == baseCode) return std::nullopt;
    if (fxRate && *fxRate > 0) return *fxRate;
    return std::nullopt;
}

// The date is kept as the text that was read, with no check of its form here.
std::expected<NetWorthSnapshot, DecodeError> NetWorthSnapshot::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    NetWorthSnapshot s;
    s.date = o.required<QString>("date");
    s.value = o.required<double>("value");
    s.ownerAccountId = o.optional<qint64>("ownerAccountId");
    return o.finish(std::move(s));
}

void NetWorthSnapshot::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("date", date);
    w.field("value", value);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.endObject();
}

// Like the net worth record, but the category is required, since the value covers that category
// alone.
std::expected<AssetCategorySnapshot, DecodeError> AssetCategorySnapshot::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    AssetCategorySnapshot s;
    s.date = o.required<QString>("date");
    s.category = o.required<QString>("category");
    s.value = o.required<double>("value");
    s.ownerAccountId = o.optional<qint64>("ownerAccountId");
    return o.finish(std::move(s));
}

void AssetCategorySnapshot::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("date", date);
    w.field("category", category);
    w.field("value", value);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.endObject();
}

}  // namespace pennrook::model
