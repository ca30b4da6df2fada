/*
 * Both directions of a redemption's JSON go through the generic record functions, so no member is
 * listed here.
 */
#include "model/document/RewardRedemption.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

std::expected<RewardRedemption, DecodeError> RewardRedemption::decode(const JsonReader& reader)
{
    return platform::decodeRecord<RewardRedemption>(reader);
}

void RewardRedemption::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
