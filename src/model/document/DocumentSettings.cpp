/*
 * Lists the sharing categories from their JSON table, and reads, writes and changes the excluded
 * categories; a change gives a new value and leaves the original alone.
 */
#include "model/document/DocumentSettings.h"

#include "model/document/RecordFields.h"

namespace pennrook::model {

QList<SharingCategory> allSharingCategories()
{
    QList<SharingCategory> all;
    for (const auto& [category, raw] : platform::JsonEnumTable<SharingCategory>::entries) all.append(category);
    return all;
}

std::expected<ExcludedCategories, DecodeError> ExcludedCategories::decode(const JsonReader& reader)
{
    return platform::decodeRecord<ExcludedCategories>(reader);
}

void ExcludedCategories::encode(JsonWriter& w) const { platform::encodeRecord(w, *this); }

ExcludedCategories ExcludedCategories::settingCounted(SpendingType type, const QString& category, bool counted) const
{
    ExcludedCategories copy = *this;
    QList<QString>& list = type == SpendingType::income ? copy.income : copy.expense;
    // Removing first keeps the category from being listed twice when it is excluded again.
    list.removeAll(category);
    if (!counted) list.append(category);
    return copy;
}

}  // namespace pennrook::model
