/*
 * Works out the category manager's tiles from the document, the language and the looks.
 * `categoryTile` fills in a tile, and the two list functions call it for each key, one over the
 * document's own list and one over the built-in assets. The target's `builtIn` flag travels with
 * the key and decides how an asset gets its label and symbol, and later what the tile offers.
 * Tiles are plain values computed afresh on each call, so they have to be rebuilt when the
 * document, language or looks change.
 */
#include "model/categories/CategoryManagerTiles.h"

#include "model/categories/CategoryLabels.h"
#include "model/document/AppData.h"
#include "locale/Localize.h"

namespace pennrook::model::categories {

namespace {

const QMap<QString, QString>& tileRenamesOf(const BuiltInCategoryOverrides& o, CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::expense: return o.expense;
    case CategoryKind::income: return o.income;
    case CategoryKind::asset: return o.asset;
    }
    return o.expense;
}

// An own asset may have the same text as a built-in key. Label and symbol both ask here, so that
// such an entry does not take on the built-in one's name or picture.
bool isOwnAsset(CategoryKind kind, const CategoryTarget& target) { return kind == CategoryKind::asset && !target.builtIn; }

}  // namespace

const QSet<QString>& setByAppCategoryKeys()
{
    static const QSet<QString> keys = {QStringLiteral("installment_payment"), QStringLiteral("mortgage_payment"),
                                       QStringLiteral("credit_card_payment"), QStringLiteral("reward_redemption")};
    return keys;
}

QString CategoryTarget::identity() const { return (builtIn ? QStringLiteral("b:") : QStringLiteral("c:")) + key; }

CategoryBadge CategoryTile::badge() const
{
    // The order is the precedence, as a tile has one badge: a category set by the app that has
    // three subcategories shows `setByApp`, not the count.
    if (setByApp) return CategoryBadge::setByApp;
    if (target.builtIn && hasDisplayName) return CategoryBadge::renamed;
    if (subcategoryCount > 0) return CategoryBadge::subcategoryCount;
    return CategoryBadge::none;
}

QList<QString> categoryKeys(const std::optional<AppData>& document, CategoryKind kind)
{
    if (!document) return {};
    switch (kind) {
    case CategoryKind::expense: return document->customCategories.expense;
    case CategoryKind::income: return document->customCategories.income;
    case CategoryKind::asset: return document->customCategories.asset;
    }
    return {};
}

QString categoryTargetLabel(CategoryKind kind, const CategoryTarget& target, locale::AppLanguage language,
                            const CategoryLooks& looks)
{
    if (isOwnAsset(kind, target)) return target.key;
    return categoryLabel(kind, target.key, language, looks);
}

CategoryTile categoryTile(const std::optional<AppData>& document, CategoryKind kind, const CategoryTarget& target,
                          locale::AppLanguage language, const CategoryLooks& looks)
{
    CategoryTile tile;
    tile.target = target;
    tile.kind = kind;
    tile.label = categoryTargetLabel(kind, target, language, looks);
    // An own asset takes the symbol chosen for it or the plain tag; it does not go through
    // `categoryIcon`, which is asked for everything else.
    tile.symbol = isOwnAsset(kind, target)
                      ? looks.icon(CategoryKind::asset, target.key).value_or(QStringLiteral("tag.fill"))
                      : categoryIcon(kind, target.key, looks);
    tile.colorIndex = categoryColorIndex(target.key, looks);
    tile.color = categoryColor(target.key, looks);
    // Assets have no list of excluded categories, so they keep the default of counted, as does
    // every tile when the document excludes nothing.
    if (document && kind != CategoryKind::asset && document->excludedCategories) {
        const auto& excluded = kind == CategoryKind::expense ? document->excludedCategories->expense
                                                             : document->excludedCategories->income;
        tile.counted = !excluded.contains(target.key);
    }
    // A category without an entry in the map yields an empty list and so a count of 0.
    if (document && kind == CategoryKind::expense)
        tile.subcategoryCount = int(document->customSubcategories.value(target.key).size());
    // This can be true for entries of the own list too, since `addingCategory` names a new expense
    // or income category after itself in the same map. That is why `badge` and `canReset` also ask
    // for `target.builtIn`.
    tile.hasDisplayName = document && tileRenamesOf(document->builtInCategoryOverrides, kind).contains(target.key);
    // The kind is part of the test: an income or asset category with the same key text is an
    // ordinary one and stays deletable.
    tile.setByApp = kind == CategoryKind::expense && setByAppCategoryKeys().contains(target.key);
    return tile;
}

QList<CategoryTile> ownCategoryTiles(const std::optional<AppData>& document, CategoryKind kind, locale::AppLanguage language,
                                     const CategoryLooks& looks)
{
    QList<CategoryTile> tiles;
    // Marked as not built in even when the key is a built-in one, because `canDelete` refuses
    // built-in targets and entries of this list may be removed.
    for (const QString& key : categoryKeys(document, kind)) tiles.append(categoryTile(document, kind, {key, false}, language, looks));
    return tiles;
}

QList<CategoryTile> builtInAssetTiles(const std::optional<AppData>& document, locale::AppLanguage language,
                                      const CategoryLooks& looks)
{
    QList<CategoryTile> tiles;
    // The keys come from the catalogue, not the document, so these tiles exist without a document
    // as well, with nothing renamed.
    for (const BuiltInCategory& c : builtInCategories(CategoryKind::asset))
        tiles.append(categoryTile(document, CategoryKind::asset, {c.key, true}, language, looks));
    return tiles;
}

QString categoryTileAccessibleLabel(const CategoryTile& tile)
{
    const QString separator = QStringLiteral(", ");
    // Comes before the count, so subcategories of a category set by the app are not read out.
    // Unlike `badge`, a rename is not mentioned either, as the label already carries the new name.
    if (tile.setByApp) return tile.label + separator + locale::localize(u"categories.setByApp");
    if (tile.subcategoryCount == 0) return tile.label;
    // One subcategory has its own text without a number; from two on, the count is passed into the
    // plural text.
    if (tile.subcategoryCount == 1) return tile.label + separator + locale::localize(u"categories.subcategoryCountOne");
    return tile.label + separator +
           locale::localize(u"categories.subcategoryCountOther", {{u"count", qint64(tile.subcategoryCount)}});
}

QString categoryKindTitle(CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::expense: return locale::localize(u"spending.expenseType");
    case CategoryKind::income: return locale::localize(u"spending.incomeType");
    case CategoryKind::asset: return locale::localize(u"nav.assets");
    }
    return {};
}

}  // namespace pennrook::model::categories
