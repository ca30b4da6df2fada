/*
 * Builds the text keys of the symbol and colour choices and reads the choices back from the two
 * maps. Whatever stores a choice has to form its key in the same way, or the lookups here miss it.
 * An empty optional means nothing was chosen and leaves the fallback to the caller.
 */
#include "model/categories/CategoryLooks.h"

namespace pennrook::model::categories {

namespace {

std::optional<QString> namedSymbol(const QMap<QString, QString>& icons, const QString& key)
{
    const auto it = icons.constFind(key);
    if (it == icons.cend() || it.value().isEmpty()) return std::nullopt;
    return it.value();
}

std::optional<qint64> paletteChoice(const QMap<QString, qint64>& colors, const QString& key)
{
    const auto it = colors.constFind(key);
    // Index 0 is a real choice, so a missing one is told by `nullopt`. The number is passed on as
    // stored, without a range check.
    return it == colors.cend() ? std::nullopt : std::optional<qint64>(it.value());
}

}  // namespace

QString categoryIconOverrideKey(CategoryKind kind, const QString& categoryKey)
{
    return categoryKindName(kind) + QStringLiteral("::") + categoryKey;
}

QString subcategoryOverrideKey(const QString& parentKey, const QString& subcategoryName)
{
    // The prefix keeps a subcategory's colour apart from those of categories, which lie in the
    // same map under the bare key.
    return QStringLiteral("sub::") + parentKey + QStringLiteral("::") + subcategoryName;
}

std::optional<QString> CategoryLooks::icon(CategoryKind kind, const QString& key) const
{
    return namedSymbol(icons, categoryIconOverrideKey(kind, key));
}

std::optional<QString> CategoryLooks::subcategoryIcon(const QString& parent, const QString& name) const
{
    return namedSymbol(icons, subcategoryOverrideKey(parent, name));
}

std::optional<qint64> CategoryLooks::color(const QString& key) const { return paletteChoice(colors, key); }

std::optional<qint64> CategoryLooks::subcategoryColor(const QString& parent, const QString& name) const
{
    return paletteChoice(colors, subcategoryOverrideKey(parent, name));
}

}  // namespace pennrook::model::categories
