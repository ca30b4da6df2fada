#pragma once

#include "model/categories/CategoryCatalog.h"
#include "model/document/Categories.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::categories {

// Keys of the symbol and colour choices: a category's symbol is kept per kind
// ("expense::foods_groceries"), its colour under the key alone (a colour applies to every kind
// using the key); subcategories use "sub::parent::name" for both.
QString categoryIconOverrideKey(CategoryKind kind, const QString& categoryKey);
QString subcategoryOverrideKey(const QString& parentKey, const QString& subcategoryName);

// What decides how categories show besides their keys and the language: the user's names for
// built-in categories (the document's), and the symbols and colours the user chose on this
// computer. The functions that label, draw or colour a category take it from their callers, which
// hold the process's current choices; a copy is cheap (the maps are shared until changed).
struct CategoryLooks {
    BuiltInCategoryOverrides renames;
    QMap<QString, QString> icons;  // by the keys above
    QMap<QString, qint64> colors;  // palette indices, by the keys above

    // A symbol is chosen by its name: an empty name (any of the user's programs can write the
    // preferences) chooses nothing, and the category keeps its own symbol.
    std::optional<QString> icon(CategoryKind kind, const QString& key) const;
    std::optional<QString> subcategoryIcon(const QString& parent, const QString& name) const;
    std::optional<qint64> color(const QString& key) const;
    std::optional<qint64> subcategoryColor(const QString& parent, const QString& name) const;

    bool operator==(const CategoryLooks&) const = default;
};

}  // namespace pennrook::model::categories
