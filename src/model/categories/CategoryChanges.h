#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/SpendingEntry.h"
#include "model/categories/CategoryCatalog.h"
#include "model/document/SaveOverRecord.h"

#include <QtCore/QString>

namespace pennrook::model::categories {

// Changes of the user's categories in the document: their own categories per kind, the names given
// to built-in ones, which categories count in totals, and a rename of an own category that rewrites
// the records of its kind. Records name categories by text, so deleting a category leaves them as
// they are. Icons and colours are this computer's preferences and change elsewhere.

// A typed name without the spaces and tabs at its ends (line breaks stay).
QString trimmedCategoryName(const QString& name);

// `name` appended to the kind's list unless it is there; for expense and income the override map
// also names it after itself.
AppData addingCategory(const AppData& data, const QString& name, CategoryKind kind);
// Every `name` out of the kind's list (and, for expense, its subcategories); records keep the name.
AppData deletingCategory(const AppData& data, const QString& name, CategoryKind kind);
// The category swapped with the one `offset` places away; unchanged when that lies outside the list.
AppData movingCategory(const AppData& data, const QString& name, CategoryKind kind, qint64 offset);
AppData renamingBuiltInCategory(const AppData& data, const QString& key, const QString& name, CategoryKind kind);
AppData resettingBuiltInCategory(const AppData& data, const QString& key, CategoryKind kind);
// The category left out of (or counted again in) the totals of `type`.
AppData settingCategoryCounted(const AppData& data, const QString& category, SpendingType type, bool counted);
// Own category `from` of the kind renamed `to` (merged into `to` when that is already one), and every
// record of the kind that names `from` rewritten. Unchanged when `from` is not an own category.
AppData renamingCategory(const AppData& data, CategoryKind kind, const QString& from, const QString& to);
// Whether `name` is one of the kind's own categories.
bool holdsOwnCategory(const AppData& data, CategoryKind kind, const QString& name);
// The rename of the edit sheet, over the document as the save finds it: `recordDeleted` when
// `from` is no longer an own category of the kind (deleted here or on another computer).
SaveOverRecord savingCategoryRename(const AppData& data, CategoryKind kind, const QString& from, const QString& to);

}  // namespace pennrook::model::categories
