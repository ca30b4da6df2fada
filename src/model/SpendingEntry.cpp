/*
 * Converts a manual spending entry to and from one JSON object. Five keys are required: id, type,
 * category, amount and date; the others stay unset when they are not stored. The links to credit
 * lines and transactions are kept as ids only, so deleting or changing what they point to does not
 * update the entry by itself.
 */
#include "model/SpendingEntry.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

// Starts from a default entry and overwrites each field, then moves it into finish, which yields
// the entry or the error.
std::expected<SpendingEntry, DecodeError> SpendingEntry::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    SpendingEntry e;
    e.id = o.required<QString>("id");
    // The text is matched through the enum table in the header, which knows "expense" and
    // "income".
    e.type = o.required<SpendingType>("type");
    e.category = o.required<QString>("category");
    e.subcategory = o.optional<QString>("subcategory");
    e.amount = o.required<double>("amount");
    // Kept as text and not parsed here, so a successful decode does not by itself prove that the
    // date is a real day.
    e.date = o.required<QString>("date");
    e.createdAt = o.optional<QString>("createdAt");
    e.description = o.optional<QString>("description");
    // The line and the transaction of a deposit are two ids that are only useful as a pair, since
    // transactions are stored inside their line. They are read separately, so test both.
    e.depositCreditLineId = o.optional<QString>("depositCreditLineId");
    e.depositTransactionId = o.optional<QString>("depositTransactionId");
    e.adminFee = o.optional<double>("adminFee");
    e.reimbursedAmount = o.optional<double>("reimbursedAmount");
    e.ownerAccountId = o.optional<qint64>("ownerAccountId");
    e.foreignCurrency = o.optional<QString>("foreignCurrency");
    e.foreignAmount = o.optional<double>("foreignAmount");
    e.recordedByAccountId = o.optional<qint64>("recordedByAccountId");
    e.captureSource = o.optional<QString>("captureSource");
    // Unset and false are two different stored values. The amount, line, transaction and date of
    // the reimbursement are separate optionals too, and this flag does not govern whether they are
    // read.
    e.reimbursedPending = o.optional<bool>("reimbursedPending");
    e.reimbursedToLineId = o.optional<QString>("reimbursedToLineId");
    e.reimbursedTransactionId = o.optional<QString>("reimbursedTransactionId");
    e.reimbursedDate = o.optional<QString>("reimbursedDate");
    return o.finish(std::move(e));
}

// Mirrors decode key by key. A new member of the struct has to be added in both functions, since
// nothing here finds it automatically.
void SpendingEntry::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("type", type);
    w.field("category", category);
    w.optionalField("subcategory", subcategory);
    w.field("amount", amount);
    w.field("date", date);
    w.optionalField("createdAt", createdAt);
    w.optionalField("description", description);
    w.optionalField("depositCreditLineId", depositCreditLineId);
    w.optionalField("depositTransactionId", depositTransactionId);
    w.optionalField("adminFee", adminFee);
    w.optionalField("reimbursedAmount", reimbursedAmount);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.optionalField("foreignCurrency", foreignCurrency);
    w.optionalField("foreignAmount", foreignAmount);
    w.optionalField("recordedByAccountId", recordedByAccountId);
    w.optionalField("captureSource", captureSource);
    w.optionalField("reimbursedPending", reimbursedPending);
    w.optionalField("reimbursedToLineId", reimbursedToLineId);
    w.optionalField("reimbursedTransactionId", reimbursedTransactionId);
    w.optionalField("reimbursedDate", reimbursedDate);
    w.endObject();
}

}  // namespace pennrook::model
