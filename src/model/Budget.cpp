/*
 * Reads and writes a budget as one JSON object, with the same seven keys on both sides. The id,
 * category key, month and amount are required, while the owner and the two currency fields may be
 * absent.
 */
#include "model/Budget.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

std::expected<Budget, DecodeError> Budget::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Budget b;
    b.id = o.required<QString>("id");
    b.categoryKey = o.required<QString>("categoryKey");
    b.month = o.required<QString>("month");
    b.amount = o.required<double>("amount");
    b.ownerAccountId = o.optional<qint64>("ownerAccountId");
    // The currency and its amount are read as two separate optionals and nothing here ties them
    // together, so code that needs the pair has to test both.
    b.currency = o.optional<QString>("currency");
    b.currencyAmount = o.optional<double>("currencyAmount");
    return o.finish(std::move(b));
}

void Budget::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("categoryKey", categoryKey);
    w.field("month", month);
    w.field("amount", amount);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.optionalField("currency", currency);
    w.optionalField("currencyAmount", currencyAmount);
    w.endObject();
}

}  // namespace pennrook::model
