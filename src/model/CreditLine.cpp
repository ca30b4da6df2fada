/*
 * Reads and writes a credit line together with what it owns: its transactions and its optional
 * reward programs are nested inside the same JSON object. It also decides which transactions count
 * as billable charges on a line. The two halves are independent, as the charge test works on
 * values in memory and never touches JSON.
 */
#include "model/CreditLine.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

// Fields go into a local line that is moved into finish at the end, so the caller gets either a
// line or an error and never sees a half-filled one.
std::expected<CreditLine, DecodeError> CreditLine::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    CreditLine l;
    l.id = o.required<QString>("id");
    l.type = o.required<CreditLineType>("type");
    l.bankName = o.required<QString>("bankName");
    l.productName = o.required<QString>("productName");
    l.last4 = o.optional<QString>("last4");
    l.expiry = o.optional<QString>("expiry");
    l.totalLimit = o.required<double>("totalLimit");
    // Only the id of the group is stored here. The group is a record of its own, and this decode
    // does not check that it exists.
    l.sharedLimitGroupId = o.optional<QString>("sharedLimitGroupId");
    l.dueDay = o.required<qint64>("dueDay");
    l.statementDay = o.optional<qint64>("statementDay");
    l.theme = o.required<CardTheme>("theme");
    l.accentColor = o.optional<QString>("accentColor");
    l.imageUrl = o.optional<QString>("imageUrl");
    // The list is required, unlike the other lists of the line, so a line without transactions is
    // written with an empty list.
    l.transactions = o.required<QList<Transaction>>("transactions");
    l.createdAt = o.required<QString>("createdAt");
    l.pointsProgram = o.optional<PointsProgram>("pointsProgram");
    l.cashbackProgram = o.optional<CashbackProgram>("cashbackProgram");
    // The fee, its due month and day, and the waiver threshold and start are five separate
    // optionals. Any mix of them can be decoded, so code that works out a due date has to test
    // both month and day.
    l.annualFee = o.optional<double>("annualFee");
    l.annualFeeDueMonth = o.optional<qint64>("annualFeeDueMonth");
    l.annualFeeDueDay = o.optional<qint64>("annualFeeDueDay");
    l.annualFeeWaiverThreshold = o.optional<double>("annualFeeWaiverThreshold");
    l.annualFeeWaiverPeriodStart = o.optional<QString>("annualFeeWaiverPeriodStart");
    // An optional list, as on a bill: unset means that no list was stored, and readers have to
    // handle that as well as an empty list.
    l.paidPeriods = o.optional<QList<QString>>("paidPeriods");
    l.milesPrograms = o.optional<QList<CardMilesProgram>>("milesPrograms");
    l.ownerAccountId = o.optional<qint64>("ownerAccountId");
    // These two billing settings are independent optionals, and decoding does not pick one over
    // the other when both are present.
    l.billedAfterDays = o.optional<qint64>("billedAfterDays");
    l.billedOnStatement = o.optional<bool>("billedOnStatement");
    l.cashWallet = o.optional<bool>("cashWallet");
    l.currency = o.optional<QString>("currency");
    l.currencyLimit = o.optional<double>("currencyLimit");
    return o.finish(std::move(l));
}

// Every key read by decode is written here under the same name. The required ones go through field
// and the rest through optionalField, and a field has to stay in the same group on both sides.
void CreditLine::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("id", id);
    w.field("type", type);
    w.field("bankName", bankName);
    w.field("productName", productName);
    w.optionalField("last4", last4);
    w.optionalField("expiry", expiry);
    w.field("totalLimit", totalLimit);
    w.optionalField("sharedLimitGroupId", sharedLimitGroupId);
    w.field("dueDay", dueDay);
    w.optionalField("statementDay", statementDay);
    w.field("theme", theme);
    w.optionalField("accentColor", accentColor);
    w.optionalField("imageUrl", imageUrl);
    w.field("transactions", transactions);
    w.field("createdAt", createdAt);
    w.optionalField("pointsProgram", pointsProgram);
    w.optionalField("cashbackProgram", cashbackProgram);
    w.optionalField("annualFee", annualFee);
    w.optionalField("annualFeeDueMonth", annualFeeDueMonth);
    w.optionalField("annualFeeDueDay", annualFeeDueDay);
    w.optionalField("annualFeeWaiverThreshold", annualFeeWaiverThreshold);
    w.optionalField("annualFeeWaiverPeriodStart", annualFeeWaiverPeriodStart);
    w.optionalField("paidPeriods", paidPeriods);
    w.optionalField("milesPrograms", milesPrograms);
    w.optionalField("ownerAccountId", ownerAccountId);
    w.optionalField("billedAfterDays", billedAfterDays);
    w.optionalField("billedOnStatement", billedOnStatement);
    w.optionalField("cashWallet", cashWallet);
    w.optionalField("currency", currency);
    w.optionalField("currencyLimit", currencyLimit);
    w.endObject();
}

// All three conditions have to hold: the line is a credit card, the amount is above zero and the
// category is not the installment payment one.
bool isBillableCharge(const Transaction& transaction, const CreditLine& line)
{
    // On a credit card, 50 with no category is billable, because a missing category is compared as
    // an empty string. An amount of 0 or -50 is not billable, nor is 50 in the category
    // "installment_payment".
    return line.type == CreditLineType::creditCard && transaction.amount > 0
           && transaction.category.value_or(QString()) != QLatin1String("installment_payment");
}

}  // namespace pennrook::model
