/*
 * Reads and writes price quotes as JSON and maps valuation states to and from their stored words.
 * Decoding fills a quote key by key, and the closing finish call settles whether the caller gets
 * the quote or an error. Encoding uses the same keys, so a key renamed on one side must be renamed
 * on the other or saved quotes no longer read back.
 */
#include "model/assets/PriceRecords.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

#include <cmath>

namespace pennrook::model::assets {

std::expected<Quote, DecodeError> Quote::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    Quote q;
    q.symbol = o.required<QString>("symbol");
    q.kind = o.required<InstrumentKind>("kind");
    q.source = o.required<QString>("source");
    q.name = o.optional<QString>("name");
    // A number beyond the double range is no price: no figure can be made of it and no file can
    // keep it (the price cache would never be saved again). The quote stands without it.
    q.price = o.finiteOrAbsent("price");
    q.currency = o.required<QString>("currency");
    q.prevPrice = o.finiteOrAbsent("prevPrice");
    q.changePct = o.finiteOrAbsent("changePct");
    q.asOf = o.optional<QString>("asOf");
    q.status = o.required<QString>("status");
    q.error = o.optional<QString>("error");
    q.fetchedAt = o.optional<QString>("fetchedAt");
    return o.finish(std::move(q));
}

void Quote::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("symbol", symbol);
    w.field("kind", kind);
    w.field("source", source);
    w.optionalField("name", name);
    w.optionalField("price", price);
    w.field("currency", currency);
    w.optionalField("prevPrice", prevPrice);
    w.optionalField("changePct", changePct);
    w.optionalField("asOf", asOf);
    w.field("status", status);
    w.optionalField("error", error);
    w.optionalField("fetchedAt", fetchedAt);
    w.endObject();
}

QString rawValuationStatus(Valuation::Status status)
{
    switch (status) {
    case Valuation::Status::ok: return QStringLiteral("ok");
    case Valuation::Status::stale: return QStringLiteral("stale");
    case Valuation::Status::manual: return QStringLiteral("manual");
    case Valuation::Status::formula: return QStringLiteral("formula");
    }
    // Reached only by a value outside the four states, since each of them returns inside the
    // switch.
    return QStringLiteral("ok");
}

// Compares the text with the word of each state, so the spelling lives only in rawValuationStatus;
// a state added there must join this list too, or its word reads as none. Case counts: "OK" gives
// none.
std::optional<Valuation::Status> valuationStatusFromRaw(const QString& raw)
{
    for (auto s : {Valuation::Status::ok, Valuation::Status::stale, Valuation::Status::manual, Valuation::Status::formula})
        if (rawValuationStatus(s) == raw) return s;
    return std::nullopt;
}

}  // namespace pennrook::model::assets
