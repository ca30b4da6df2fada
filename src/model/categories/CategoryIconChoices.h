#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pennrook::model::categories {

// The symbols offered for a category or subcategory, in the order of the edit sheet's grid; the
// first, "tag.fill", also stands in for a category without one. Symbols are names the view kit
// draws.
const QStringList& categoryIconChoices();
QString fallbackCategoryIcon();

// The choices whose name holds the query (trimmed of spaces and tabs, letter case ignored) as one
// piece, dots and all, in grid order; every choice for an empty query.
QStringList filteredCategoryIcons(const QString& query);

// A palette index as the palette can show it: below 0 the first colour, past the end the last.
int clampedPaletteIndex(qint64 index);

// Whether an edit sheet may save: a name that is not blank once spaces and tabs are trimmed (line
// breaks count as text), a symbol, and no save running.
bool canSaveCategoryEdit(const QString& name, const QString& icon, bool saving);

}  // namespace pennrook::model::categories
