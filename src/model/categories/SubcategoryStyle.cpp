/*
 * Each lookup tries the user's own choice first and falls through to a built-in answer, so none of
 * them reports "nothing found". Both colour functions hand the same plain key to the category
 * rules.
 */
#include "model/categories/SubcategoryStyle.h"

#include "model/categories/CategoryIconChoices.h"

namespace pennrook::model::categories {

namespace {

// No "sub::" in front, unlike a stored choice's key: "food" and "Lunch" give "food::Lunch".
QString plainKey(const QString& categoryKey, const QString& name) { return categoryKey + QStringLiteral("::") + name; }

}  // namespace

QString subcategoryIcon(const QString& categoryKey, const QString& name, const CategoryLooks& looks)
{
    if (auto chosen = looks.subcategoryIcon(categoryKey, name)) return *chosen;
    if (auto builtIn = defaultSubcategoryIcon(categoryKey, name)) return *builtIn;
    return fallbackCategoryIcon();
}

qint64 subcategoryColorIndex(const QString& categoryKey, const QString& name, const CategoryLooks& looks)
{
    if (auto chosen = looks.subcategoryColor(categoryKey, name)) return *chosen;
    return categoryColorIndex(plainKey(categoryKey, name), looks);
}

AdaptiveHex subcategoryColor(const QString& categoryKey, const QString& name, const CategoryLooks& looks)
{
    // The clamp must come before at(), since a stored index may lie outside the palette.
    if (auto chosen = looks.subcategoryColor(categoryKey, name))
        return categoryPalette().at(clampedPaletteIndex(*chosen));
    return categoryColor(plainKey(categoryKey, name), looks);
}

}  // namespace pennrook::model::categories
