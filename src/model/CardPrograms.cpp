/*
 * Converts the reward settings of a card and the shared limit groups to and from JSON, one object
 * per record. The four types do not call each other; each has a decode that fills a local value
 * and passes it to finish, and an encode that writes the same keys. The key strings are the stored
 * format, so renaming one on one side only breaks the round trip.
 */
#include "model/CardPrograms.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

// Only the switch and the earning rate are required, so a program that is turned off still has to
// carry a rate.
std::expected<PointsProgram, DecodeError> PointsProgram::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    PointsProgram p;
    p.enabled = o.required<bool>("enabled");
    p.pointsPerAmount = o.required<double>("pointsPerAmount");
    p.pointsAwarded = o.optional<double>("pointsAwarded");
    // The list is an optional of its own, so a missing list and an empty one stay two different
    // values in memory.
    p.doubleCategories = o.optional<QList<QString>>("doubleCategories");
    p.adjustment = o.optional<double>("adjustment");
    // Expiry date and expiry amount are read independently, so one can be set while the other is
    // not. The date is kept as the text it came in; it is not parsed here.
    p.manualExpiryDate = o.optional<QString>("manualExpiryDate");
    p.manualExpiryAmount = o.optional<double>("manualExpiryAmount");
    p.rupiahPerPoint = o.optional<double>("rupiahPerPoint");
    return o.finish(std::move(p));
}

void PointsProgram::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("enabled", enabled);
    w.field("pointsPerAmount", pointsPerAmount);
    w.optionalField("pointsAwarded", pointsAwarded);
    w.optionalField("doubleCategories", doubleCategories);
    w.optionalField("adjustment", adjustment);
    w.optionalField("manualExpiryDate", manualExpiryDate);
    w.optionalField("manualExpiryAmount", manualExpiryAmount);
    w.optionalField("rupiahPerPoint", rupiahPerPoint);
    w.endObject();
}

// As with the points program, the switch and the rate are required and each limit or condition may
// be missing. A missing minimum or cap stays unset and is not turned into 0, so calculations have
// to tell "no cap" from "a cap of 0".
std::expected<CashbackProgram, DecodeError> CashbackProgram::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    CashbackProgram p;
    p.enabled = o.required<bool>("enabled");
    p.ratePercent = o.required<double>("ratePercent");
    p.minTransactionAmount = o.optional<double>("minTransactionAmount");
    p.minMonthlySpend = o.optional<double>("minMonthlySpend");
    p.monthlyCap = o.optional<double>("monthlyCap");
    p.categories = o.optional<QList<QString>>("categories");
    // An optional bool has three states: unset, false and true. Testing the optional itself only
    // tells whether a value is there, so read the value inside it.
    p.onlineOnly = o.optional<bool>("onlineOnly");
    p.adjustment = o.optional<double>("adjustment");
    return o.finish(std::move(p));
}

void CashbackProgram::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("enabled", enabled);
    w.field("ratePercent", ratePercent);
    w.optionalField("minTransactionAmount", minTransactionAmount);
    w.optionalField("minMonthlySpend", minMonthlySpend);
    w.optionalField("monthlyCap", monthlyCap);
    w.optionalField("categories", categories);
    w.optionalField("onlineOnly", onlineOnly);
    w.optionalField("adjustment", adjustment);
    w.endObject();
}

// All three keys are required, which is why the encoder has no optional field. Credit lines hold
// these records as a list.
std::expected<CardMilesProgram, DecodeError> CardMilesProgram::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    CardMilesProgram p;
    p.id = o.required<QString>("id");
    p.catalogId = o.required<QString>("catalogId");
    // Taken as read, with no check for zero here, so code that divides by it has to guard the
    // division itself.
    p.unitsPerMile = o.required<double>("unitsPerMile");
    return o.finish(std::move(p));
}

void CardMilesProgram::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("catalogId", catalogId);
    w.field("unitsPerMile", unitsPerMile);
    w.endObject();
}

// A credit line refers to a group by a text id in its own record. Decoding a group does not look
// at any line, so neither side proves that the other exists.
std::expected<SharedLimitGroup, DecodeError> SharedLimitGroup::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    SharedLimitGroup g;
    g.id = o.required<QString>("id");
    g.name = o.required<QString>("name");
    g.totalLimit = o.required<double>("totalLimit");
    g.ownerAccountId = o.optional<qint64>("ownerAccountId");
    return o.finish(std::move(g));
}

void SharedLimitGroup::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("name", name);
    w.field("totalLimit", totalLimit);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.endObject();
}

}  // namespace pennrook::model
