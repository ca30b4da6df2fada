/*
 * Converts a bill to and from a JSON object, and flips one paid period on a copy of a bill.
 * Decoding and encoding spell out the same keys by hand, so a field added to one side has to be
 * added to the other or its value is lost between loading and saving. The toggle leaves the bill
 * it is called on as it was, and the caller has to store the returned value.
 */
#include "model/Bill.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

// The reads before the end hand back plain values, not results, so a decoding error can reach the
// caller only through the closing finish call.
std::expected<Bill, DecodeError> Bill::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Bill b;
    b.id = o.required<QString>("id");
    b.name = o.required<QString>("name");
    b.category = o.required<QString>("category");
    b.amount = o.required<double>("amount");
    b.frequency = o.required<BillFrequency>("frequency");
    b.dueDay = o.required<qint64>("dueDay");
    b.dueMonth = o.optional<qint64>("dueMonth");
    b.autoDebit = o.required<bool>("autoDebit");
    b.platform = o.optional<QString>("platform");
    b.paymentCreditLineId = o.optional<QString>("paymentCreditLineId");
    b.autoDebitTransactionId = o.optional<QString>("autoDebitTransactionId");
    b.notes = o.optional<QString>("notes");
    b.paidPeriods = o.optional<QList<QString>>("paidPeriods");
    b.ownerAccountId = o.optional<qint64>("ownerAccountId");
    return o.finish(std::move(b));
}

void Bill::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("name", name);
    w.field("category", category);
    w.field("amount", amount);
    w.field("frequency", frequency);
    w.field("dueDay", dueDay);
    w.optionalField("dueMonth", dueMonth);
    w.field("autoDebit", autoDebit);
    w.optionalField("platform", platform);
    w.optionalField("paymentCreditLineId", paymentCreditLineId);
    w.optionalField("autoDebitTransactionId", autoDebitTransactionId);
    w.optionalField("notes", notes);
    w.optionalField("paidPeriods", paidPeriods);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.endObject();
}

Bill Bill::togglingPaidPeriod(const QString& period) const
{
    Bill copy = *this;
    // A bill without a list counts as one with an empty list, so its first toggle adds the period.
    QList<QString> periods = paidPeriods.value_or(QList<QString>());
    // Toggling A in [A, B] gives [B], and toggling it again gives [B, A]: a period that comes back
    // goes to the end, so the order of the list is not stable.
    if (const qsizetype at = periods.indexOf(period); at >= 0)
        periods.removeAt(at);
    else
        periods.append(period);
    // After the last period is removed the field holds an empty list, not nullopt.
    copy.paidPeriods = std::move(periods);
    return copy;
}

}  // namespace pennrook::model
