/*
 * Maps a transaction to and from its JSON object, one key per member. Decode gathers the fields
 * into a local record and lets the reader's finish decide between that record and an error; encode
 * writes the members in the same order. A new member needs a line in both methods, or it is lost
 * on a round trip.
 */
#include "model/Transaction.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

std::expected<Transaction, DecodeError> Transaction::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Transaction t;
    t.id = o.required<QString>("id");
    // Taken as plain text: a string that is no day key still decodes, so code that needs a real
    // day has to parse it.
    t.date = o.required<QString>("date");
    t.createdAt = o.optional<QString>("createdAt");
    t.description = o.required<QString>("description");
    // Required, so a record without an amount fails instead of passing with the struct's default
    // of 0.
    t.amount = o.required<double>("amount");
    t.category = o.optional<QString>("category");
    t.subcategory = o.optional<QString>("subcategory");
    // The optional flags keep three states: true, false and not stated. Reading them with a
    // default of false would merge the last two, and encode could no longer write back what came
    // in.
    t.earnsPoints = o.optional<bool>("earnsPoints");
    t.pointsOverride = o.optional<double>("pointsOverride");
    t.doubledOverride = o.optional<bool>("doubledOverride");
    t.foreignCurrency = o.optional<QString>("foreignCurrency");
    t.foreignAmount = o.optional<double>("foreignAmount");
    t.channel = o.optional<QString>("channel");
    t.earnsCashback = o.optional<bool>("earnsCashback");
    t.cashbackOverride = o.optional<double>("cashbackOverride");
    t.fundedByDebitLineId = o.optional<QString>("fundedByDebitLineId");
    t.fundedByDebitTransactionId = o.optional<QString>("fundedByDebitTransactionId");
    t.adminFee = o.optional<double>("adminFee");
    t.reimbursedAmount = o.optional<double>("reimbursedAmount");
    t.reimbursedPending = o.optional<bool>("reimbursedPending");
    t.reimbursedToLineId = o.optional<QString>("reimbursedToLineId");
    t.reimbursedTransactionId = o.optional<QString>("reimbursedTransactionId");
    t.reimbursedDate = o.optional<QString>("reimbursedDate");
    t.recordedByAccountId = o.optional<qint64>("recordedByAccountId");
    t.captureSource = o.optional<QString>("captureSource");
    t.billed = o.optional<bool>("billed");
    t.assetId = o.optional<QString>("assetId");
    t.assetLotId = o.optional<QString>("assetLotId");
    t.currencyAmount = o.optional<double>("currencyAmount");
    // The field reads above return no error of their own; the outcome is known only here, so the
    // record must not be used earlier.
    return o.finish(std::move(t));
}

void Transaction::encode(JsonWriter& w) const
{
    w.beginObject();
    // The four fields that decode requires are written unconditionally, even when they hold an
    // empty string or 0, so decode finds their keys again.
    w.field("id", id);
    w.field("date", date);
    w.optionalField("createdAt", createdAt);
    w.field("description", description);
    w.field("amount", amount);
    w.optionalField("category", category);
    w.optionalField("subcategory", subcategory);
    w.optionalField("earnsPoints", earnsPoints);
    w.optionalField("pointsOverride", pointsOverride);
    w.optionalField("doubledOverride", doubledOverride);
    w.optionalField("foreignCurrency", foreignCurrency);
    w.optionalField("foreignAmount", foreignAmount);
    w.optionalField("channel", channel);
    w.optionalField("earnsCashback", earnsCashback);
    w.optionalField("cashbackOverride", cashbackOverride);
    w.optionalField("fundedByDebitLineId", fundedByDebitLineId);
    w.optionalField("fundedByDebitTransactionId", fundedByDebitTransactionId);
    w.optionalField("adminFee", adminFee);
    w.optionalField("reimbursedAmount", reimbursedAmount);
    w.optionalField("reimbursedPending", reimbursedPending);
    w.optionalField("reimbursedToLineId", reimbursedToLineId);
    w.optionalField("reimbursedTransactionId", reimbursedTransactionId);
    w.optionalField("reimbursedDate", reimbursedDate);
    w.optionalField("recordedByAccountId", recordedByAccountId);
    w.optionalField("captureSource", captureSource);
    w.optionalField("billed", billed);
    w.optionalField("assetId", assetId);
    w.optionalField("assetLotId", assetLotId);
    w.optionalField("currencyAmount", currencyAmount);
    w.endObject();
}

}  // namespace pennrook::model
