#pragma once

#include "model/document/AppDataFwd.h"
#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryStyle.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

// What the category manager shows of each category: the figures of its tiles, worked out from the
// document, the labels and the symbol and colour choices, so that the page only draws them.
namespace pennrook::model::categories {

// The expense keys the application puts on the records it makes itself (payments, redemptions):
// they can be renamed and given subcategories, never deleted.
const QSet<QString>& setByAppCategoryKeys();

// A tile's category: a built-in asset key of the built-in section, or an entry of the kind's own
// list (which may also hold built-in keys). The two are different sheet items even for one key.
struct CategoryTarget {
    QString key;
    bool builtIn = false;
    QString identity() const;  // "b:" or "c:" and the key
    bool operator==(const CategoryTarget&) const = default;
};

enum class CategoryBadge { none, setByApp, renamed, subcategoryCount };

struct CategoryTile {
    CategoryTarget target;
    CategoryKind kind = CategoryKind::expense;
    QString label;
    QString symbol;
    AdaptiveHex color;
    int colorIndex = 0;
    bool counted = true;
    int subcategoryCount = 0;
    bool hasDisplayName = false;
    bool setByApp = false;

    CategoryBadge badge() const;
    // The context menu's items.
    bool offersSubcategories() const { return kind == CategoryKind::expense; }
    bool offersCountToggle() const { return kind != CategoryKind::asset; }
    bool canDelete() const { return !target.builtIn && !setByApp; }
    // The edit sheet may remove the user's name of a built-in category.
    bool canReset() const { return target.builtIn && hasDisplayName; }
    // A press opens the subcategories of a category the app sets itself, else the edit sheet.
    bool pressOpensSubcategories() const { return setByApp; }
};

// The kind's own list in the document, in the user's order (empty without a document).
QList<QString> categoryKeys(const std::optional<AppData>& document, CategoryKind kind);

CategoryTile categoryTile(const std::optional<AppData>& document, CategoryKind kind, const CategoryTarget& target,
                          locale::AppLanguage language, const CategoryLooks& looks);
// The label a target shows (an own asset category is its name; others go through the labels).
QString categoryTargetLabel(CategoryKind kind, const CategoryTarget& target, locale::AppLanguage language,
                            const CategoryLooks& looks);

// The grid's tiles: the kind's own list; for assets the built-in section comes separately.
QList<CategoryTile> ownCategoryTiles(const std::optional<AppData>& document, CategoryKind kind, locale::AppLanguage language,
                                     const CategoryLooks& looks);
QList<CategoryTile> builtInAssetTiles(const std::optional<AppData>& document, locale::AppLanguage language,
                                      const CategoryLooks& looks);

// What a reader hears for a tile, in the app language.
QString categoryTileAccessibleLabel(const CategoryTile& tile);
// The kind's name as the switch and the reorder sheet show it.
QString categoryKindTitle(CategoryKind kind);

}  // namespace pennrook::model::categories
