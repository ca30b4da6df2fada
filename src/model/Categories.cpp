/*
 * Holds the JSON form of the user's own category lists and of the name maps for built-in
 * categories. Unlike records that keep missing keys as unset optionals, these fall back to a plain
 * value, so encoding writes every key even when the object that was read had none of them.
 */
#include "model/Categories.h"

#include "platform/JsonWriter.h"

namespace pennrook::model {

using platform::JsonObjectReader;

// Sets both versions to 1 and leaves the rest at the defaults of the type.
CustomCategories CustomCategories::initial()
{
    CustomCategories c;
    c.spendingVersion = 1;
    c.assetVersion = 1;
    return c;
}

std::expected<CustomCategories, DecodeError> CustomCategories::decode(const JsonReader& reader)
{
    JsonObjectReader o(reader);
    CustomCategories c;
    // A missing version becomes 0, not the 1 that initial() sets, so data stored without versions
    // can still be told apart from a fresh start.
    c.spendingVersion = o.optionalOr<qint64>("spendingVersion", 0);
    c.assetVersion = o.optionalOr<qint64>("assetVersion", 0);
    c.expense = o.optionalOr<QList<QString>>("expense", {});
    c.income = o.optionalOr<QList<QString>>("income", {});
    c.asset = o.optionalOr<QList<QString>>("asset", {});
    c.bill = o.optionalOr<QList<QString>>("bill", {});
    return o.finish(std::move(c));
}

void CustomCategories::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("spendingVersion", spendingVersion);
    w.field("assetVersion", assetVersion);
    w.field("expense", expense);
    w.field("income", income);
    w.field("asset", asset);
    w.field("bill", bill);
    w.endObject();
}

std::expected<BuiltInCategoryOverrides, DecodeError> BuiltInCategoryOverrides::decode(const JsonReader& reader)
{
    using Names = QMap<QString, QString>;
    JsonObjectReader o(reader);
    BuiltInCategoryOverrides b;
    // A missing map and an empty one both end up as an empty map, so the difference does not
    // survive loading and saving.
    b.expense = o.optionalOr<Names>("expense", {});
    b.income = o.optionalOr<Names>("income", {});
    b.asset = o.optionalOr<Names>("asset", {});
    b.bill = o.optionalOr<Names>("bill", {});
    return o.finish(std::move(b));
}

void BuiltInCategoryOverrides::encode(JsonWriter& w) const
{
    w.beginObject();
    w.field("expense", expense);
    w.field("income", income);
    w.field("asset", asset);
    w.field("bill", bill);
    w.endObject();
}

}  // namespace pennrook::model
