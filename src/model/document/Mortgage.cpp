/*
 * Turns the four mortgage records into JSON and back by handing each whole record to the shared
 * decodeRecord and encodeRecord templates, so no field is named here. Decoding returns either a
 * record or a DecodeError, and a caller must check which before using the value. Encoding is const
 * and leaves the record as it was.
 */
#include "model/document/Mortgage.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<MortgageSchedulePeriod, DecodeError> MortgageSchedulePeriod::decode(const JsonReader& reader)
{
    return platform::decodeRecord<MortgageSchedulePeriod>(reader);
}

void MortgageSchedulePeriod::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<MortgageSchedule, DecodeError> MortgageSchedule::decode(const JsonReader& reader)
{
    return platform::decodeRecord<MortgageSchedule>(reader);
}

void MortgageSchedule::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<MortgagePrepayment, DecodeError> MortgagePrepayment::decode(const JsonReader& reader)
{
    return platform::decodeRecord<MortgagePrepayment>(reader);
}

void MortgagePrepayment::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<Mortgage, DecodeError> Mortgage::decode(const JsonReader& reader)
{
    return platform::decodeRecord<Mortgage>(reader);
}

void Mortgage::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
