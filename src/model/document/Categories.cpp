/*
 * Builds the starting value of the user's categories and leaves the JSON reading and writing of
 * both category records to the shared record functions.
 */
#include "model/document/Categories.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

CustomCategories CustomCategories::initial()
{
    CustomCategories c;
    // The category migration rebuilds lists whose marker is below 1, so a new document passes
    // through it unchanged.
    c.spendingVersion = 1;
    c.assetVersion = 1;
    return c;
}

std::expected<CustomCategories, DecodeError> CustomCategories::decode(const JsonReader& reader)
{
    return platform::decodeRecord<CustomCategories>(reader);
}

void CustomCategories::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

std::expected<BuiltInCategoryOverrides, DecodeError> BuiltInCategoryOverrides::decode(const JsonReader& reader)
{
    return platform::decodeRecord<BuiltInCategoryOverrides>(reader);
}

void BuiltInCategoryOverrides::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

}  // namespace pennrook::model
