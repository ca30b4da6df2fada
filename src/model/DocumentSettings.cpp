/*
 * Lists the sharing categories and keeps the sets of categories left out of the expense and income
 * counts. The sets store exclusions, so a category that appears in neither list is counted.
 */
#include "model/DocumentSettings.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

QList<SharingCategory> allSharingCategories()
{
    QList<SharingCategory> all;
    // Walks the JSON enum table, so the result follows the order of the table and a category
    // without an entry there is missing from it.
    for (const auto& [category, raw] : platform::JsonEnumTable<SharingCategory>::entries) all.append(category);
    return all;
}

std::expected<ExcludedCategories, DecodeError> ExcludedCategories::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    ExcludedCategories e;
    e.expense = o.optionalOr<QList<QString>>("expense", {});
    e.income = o.optionalOr<QList<QString>>("income", {});
    return o.finish(std::move(e));
}

void ExcludedCategories::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("expense", expense);
    w.field("income", income);
    w.endObject();
}

ExcludedCategories ExcludedCategories::settingCounted(SpendingType type, const QString& category, bool counted) const
{
    ExcludedCategories copy = *this;
    QList<QString>& list = type == SpendingType::income ? copy.income : copy.expense;
    // Removing first keeps the name from appearing twice: excluding "food" when [food, rent] is
    // stored gives [rent, food]. Counting it again only removes it.
    list.removeAll(category);
    if (!counted) list.append(category);
    return copy;
}

}  // namespace pennrook::model
