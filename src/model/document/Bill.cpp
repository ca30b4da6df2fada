/*
 * Converts a bill to and from JSON and switches one paid period on a copy.
 */
#include "model/document/Bill.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<Bill, DecodeError> Bill::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Bill>(reader);
}

void Bill::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

Bill Bill::togglingPaidPeriod(const QString& period) const
{
    Bill copy = *this;
    // An absent list counts as empty; removing the last period leaves an empty list, not an absent
    // one.
    QList<QString> periods = paidPeriods.value_or(QList<QString>());
    if (const qsizetype at = periods.indexOf(period); at >= 0)
        periods.removeAt(at);
    else
        periods.append(period);
    copy.paidPeriods = std::move(periods);
    return copy;
}

}  // namespace pennrook::model
