/*
 * Reads and writes a single reward redemption as a JSON object. Every redemption carries its line,
 * source, amount, date and kind, while the details that depend on how the reward was used are
 * optional. The links to a catalog entry and to transactions are plain ids that are not looked up
 * here.
 */
#include "model/RewardRedemption.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

std::expected<RewardRedemption, DecodeError> RewardRedemption::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    RewardRedemption r;
    r.id = o.required<QString>("id");
    r.lineId = o.required<QString>("lineId");
    r.source = o.required<RewardSource>("source");
    r.sourceAmount = o.required<double>("sourceAmount");
    r.date = o.required<QString>("date");
    r.createdAt = o.optional<QString>("createdAt");
    // The kind does not decide which of the later keys are read: each one is tried for every kind.
    // Code that branches on the kind still has to test the optional it needs.
    r.kind = o.required<RewardRedemptionKind>("kind");
    r.catalogId = o.optional<QString>("catalogId");
    r.miles = o.optional<double>("miles");
    r.transactionId = o.optional<QString>("transactionId");
    r.coveredAmount = o.optional<double>("coveredAmount");
    r.ownerAccountId = o.optional<qint64>("ownerAccountId");
    // A second transaction id, stored apart from transactionId above, so either can be set without
    // the other.
    r.settlementTransactionId = o.optional<QString>("settlementTransactionId");
    return o.finish(std::move(r));
}

void RewardRedemption::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("lineId", lineId);
    w.field("source", source);
    w.field("sourceAmount", sourceAmount);
    w.field("date", date);
    w.optionalField("createdAt", createdAt);
    w.field("kind", kind);
    w.optionalField("catalogId", catalogId);
    w.optionalField("miles", miles);
    w.optionalField("transactionId", transactionId);
    w.optionalField("coveredAmount", coveredAmount);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.optionalField("settlementTransactionId", settlementTransactionId);
    w.endObject();
}

}  // namespace pennrook::model
