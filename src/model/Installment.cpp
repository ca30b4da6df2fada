/*
 * Converts an installment plan to and from one JSON object. The balance, the monthly amount and
 * the months left are all stored as given and none is worked out from the others, so code that
 * records a payment has to keep them in step itself.
 */
#include "model/Installment.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

std::expected<Installment, DecodeError> Installment::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Installment i;
    i.id = o.required<QString>("id");
    i.name = o.required<QString>("name");
    i.provider = o.required<QString>("provider");
    i.totalAmount = o.required<double>("totalAmount");
    // Not checked against the schedule: a balance of 900 with 3 months of 200 decodes just as one
    // with 3 months of 300 does.
    i.remainingBalance = o.required<double>("remainingBalance");
    i.monthlyInstallment = o.required<double>("monthlyInstallment");
    i.remainingMonths = o.required<qint64>("remainingMonths");
    i.dueDay = o.required<qint64>("dueDay");
    // Unset when no list was stored, which is a different value from an empty list.
    i.schedulePaidIds = o.optional<QList<QString>>("schedulePaidIds");
    i.firstPaymentMonth = o.optional<QString>("firstPaymentMonth");
    i.paymentCreditLineId = o.optional<QString>("paymentCreditLineId");
    i.ownerAccountId = o.optional<qint64>("ownerAccountId");
    // Maps a text key to a list of texts. It is read apart from the list of paid ids, and decoding
    // does not compare the two, so a change to one has to take care of the other.
    i.schedulePaymentWeeks = o.optional<QMap<QString, QList<QString>>>("schedulePaymentWeeks");
    return o.finish(std::move(i));
}

void Installment::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("name", name);
    w.field("provider", provider);
    w.field("totalAmount", totalAmount);
    w.field("remainingBalance", remainingBalance);
    w.field("monthlyInstallment", monthlyInstallment);
    w.field("remainingMonths", remainingMonths);
    w.field("dueDay", dueDay);
    w.optionalField("schedulePaidIds", schedulePaidIds);
    w.optionalField("firstPaymentMonth", firstPaymentMonth);
    w.optionalField("paymentCreditLineId", paymentCreditLineId);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.optionalField("schedulePaymentWeeks", schedulePaymentWeeks);
    w.endObject();
}

}  // namespace pennrook::model
