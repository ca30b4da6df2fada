/*
 * Converts four record types to and from JSON, each through the same pair of shared helpers, and
 * passes a decoding failure on unchanged.
 */
#include "model/document/CardPrograms.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

// The decoder is told its type by the template argument, while the encoder takes it from the
// object, so a pair copied for a new type needs that argument changed too.
std::expected<PointsProgram, DecodeError> PointsProgram::decode(const JsonReader& reader)
{
    return platform::decodeRecord<PointsProgram>(reader);
}

void PointsProgram::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<CashbackProgram, DecodeError> CashbackProgram::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CashbackProgram>(reader);
}

void CashbackProgram::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<CardMilesProgram, DecodeError> CardMilesProgram::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CardMilesProgram>(reader);
}

void CardMilesProgram::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<SharedLimitGroup, DecodeError> SharedLimitGroup::decode(const JsonReader& reader)
{
    return platform::decodeRecord<SharedLimitGroup>(reader);
}

void SharedLimitGroup::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
