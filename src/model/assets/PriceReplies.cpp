/*
 * Turns the JSON of the price endpoints into plain values and writes the body of a refresh
 * request. Each reply object holds one list whose elements have a decode of their own, and an
 * error in one element travels up through the list to the reply. The caller therefore gets a
 * complete reply or an error, not a shortened list.
 */
#include "model/assets/PriceReplies.h"

#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

namespace pennrook::model::assets {

void PriceRefreshBody::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("symbols", QList<QString>(symbols));
    w.endObject();
}

std::expected<QuotesResponse, DecodeError> QuotesResponse::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    QuotesResponse r;
    r.quotes = o.required<QList<Quote>>("quotes");
    return o.finish(std::move(r));
}

std::expected<PriceHistoryPoint, DecodeError> PriceHistoryPoint::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    PriceHistoryPoint p;
    p.date = o.required<QString>("date");
    // Required, unlike the price of a quote or a search hit: a point without a price fails the
    // whole history.
    p.price = o.required<double>("price");
    return o.finish(std::move(p));
}

std::expected<PriceHistoryResponse, DecodeError> PriceHistoryResponse::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    PriceHistoryResponse r;
    r.points = o.required<QList<PriceHistoryPoint>>("points");
    return o.finish(std::move(r));
}

std::expected<InstrumentHit, DecodeError> InstrumentHit::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    InstrumentHit h;
    h.symbol = o.required<QString>("symbol");
    h.kind = o.required<InstrumentKind>("kind");
    h.name = o.required<QString>("name");
    h.detail = o.required<QString>("detail");
    // A hit stands without these three, so whoever uses one must handle a missing currency, unit
    // or price.
    h.currency = o.optional<QString>("currency");
    h.unit = o.optional<QString>("unit");
    h.price = o.optional<double>("price");
    return o.finish(std::move(h));
}

std::expected<InstrumentSearchResponse, DecodeError> InstrumentSearchResponse::decode(const JsonReader& reader)
{
    platform::JsonObjectReader o(reader);
    InstrumentSearchResponse r;
    r.hits = o.required<QList<InstrumentHit>>("hits");
    return o.finish(std::move(r));
}

}  // namespace pennrook::model::assets
