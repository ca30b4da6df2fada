/*
 * Converts a mortgage and its nested parts to and from JSON. A mortgage may hold one schedule and
 * a list of prepayments, and a schedule holds its rate periods, so reading the outer object also
 * reads these inner records. Each type names its own keys, which lets an inner record change
 * without touching the outer one. Nothing is calculated here: balances, rates and penalties are
 * carried as stored.
 */
#include "model/Mortgage.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

// The rate type is the only optional key of a period, so code that reads a period has to cope with
// a type that is not set.
std::expected<MortgageSchedulePeriod, DecodeError> MortgageSchedulePeriod::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    MortgageSchedulePeriod p;
    p.label = o.required<QString>("label");
    p.months = o.required<qint64>("months");
    p.rate = o.required<double>("rate");
    p.monthlyAmount = o.required<double>("monthlyAmount");
    p.type = o.optional<MortgageRateType>("type");
    return o.finish(std::move(p));
}

void MortgageSchedulePeriod::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("label", label);
    w.field("months", months);
    w.field("rate", rate);
    w.field("monthlyAmount", monthlyAmount);
    w.optionalField("type", type);
    w.endObject();
}

// All six keys are required, so a schedule is stored whole or, as the optional field of the
// mortgage, not at all.
std::expected<MortgageSchedule, DecodeError> MortgageSchedule::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    MortgageSchedule s;
    s.startDate = o.required<QString>("startDate");
    s.bankDueDay = o.required<qint64>("bankDueDay");
    s.periods = o.required<QList<MortgageSchedulePeriod>>("periods");
    // A list of number lists, while the dates below are a list of text lists. The two are read
    // separately and their lengths are not compared, so check the bounds of each before using one
    // index for both.
    s.amortization = o.required<QList<QList<double>>>("amortization");
    s.dates = o.required<QList<QList<QString>>>("dates");
    // Required here, unlike the paid lists of bills and credit lines, so an unpaid schedule
    // carries an empty list.
    s.paidIds = o.required<QList<QString>>("paidIds");
    return o.finish(std::move(s));
}

void MortgageSchedule::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("startDate", startDate);
    w.field("bankDueDay", bankDueDay);
    w.field("periods", periods);
    w.field("amortization", amortization);
    w.field("dates", dates);
    w.field("paidIds", paidIds);
    w.endObject();
}

// Rate and amount of the penalty are both required and both kept as stored. The amount is not
// worked out again from principal and rate, so editing one of them in memory leaves the others
// unchanged.
std::expected<MortgagePrepayment, DecodeError> MortgagePrepayment::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    MortgagePrepayment p;
    p.id = o.required<QString>("id");
    p.date = o.required<QString>("date");
    p.principal = o.required<double>("principal");
    p.penaltyRate = o.required<double>("penaltyRate");
    p.penaltyAmount = o.required<double>("penaltyAmount");
    p.otherFees = o.required<double>("otherFees");
    p.effect = o.required<MortgagePrepaymentEffect>("effect");
    // Optional whatever the effect is. Decoding does not link the two, so test the value before
    // use even when the effect suggests that there is one.
    p.revisedMonthlyAmount = o.optional<double>("revisedMonthlyAmount");
    return o.finish(std::move(p));
}

void MortgagePrepayment::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("date", date);
    w.field("principal", principal);
    w.field("penaltyRate", penaltyRate);
    w.field("penaltyAmount", penaltyAmount);
    w.field("otherFees", otherFees);
    w.field("effect", effect);
    w.optionalField("revisedMonthlyAmount", revisedMonthlyAmount);
    w.endObject();
}

// Reads the loan's own figures first and the nested schedule and prepayments later, all through
// one object reader with one finish call at the end.
std::expected<Mortgage, DecodeError> Mortgage::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    Mortgage m;
    m.id = o.required<QString>("id");
    m.propertyName = o.required<QString>("propertyName");
    m.bankName = o.required<QString>("bankName");
    m.originalLoan = o.required<double>("originalLoan");
    m.remainingBalance = o.required<double>("remainingBalance");
    m.paymentFrequency = o.required<MortgagePaymentFrequency>("paymentFrequency");
    m.monthlyInstallment = o.required<double>("monthlyInstallment");
    // The payment frequency is required but this amount is not, and no check ties them together,
    // so a frequency on its own does not prove that a weekly amount is there.
    m.weeklyInstallment = o.optional<double>("weeklyInstallment");
    m.interestRate = o.optional<double>("interestRate");
    m.tenorMonths = o.required<qint64>("tenorMonths");
    m.dueDay = o.required<qint64>("dueDay");
    // A mortgage without a schedule is valid. The monthly installment, tenor and due day above are
    // required in either case, so they are there to use when the schedule is unset.
    m.schedule = o.optional<MortgageSchedule>("schedule");
    m.prepayments = o.optional<QList<MortgagePrepayment>>("prepayments");
    m.paymentCreditLineId = o.optional<QString>("paymentCreditLineId");
    m.ownerAccountId = o.optional<qint64>("ownerAccountId");
    return o.finish(std::move(m));
}

// Inner records are handed over as whole values, so their keys belong in their own encode
// functions and not here.
void Mortgage::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("propertyName", propertyName);
    w.field("bankName", bankName);
    w.field("originalLoan", originalLoan);
    w.field("remainingBalance", remainingBalance);
    w.field("paymentFrequency", paymentFrequency);
    w.field("monthlyInstallment", monthlyInstallment);
    w.optionalField("weeklyInstallment", weeklyInstallment);
    w.optionalField("interestRate", interestRate);
    w.field("tenorMonths", tenorMonths);
    w.field("dueDay", dueDay);
    w.optionalField("schedule", schedule);
    w.optionalField("prepayments", prepayments);
    w.optionalField("paymentCreditLineId", paymentCreditLineId);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.endObject();
}

}  // namespace pennrook::model
