#pragma once

#include "model/categories/CategoryStyle.h"

#include <QtCore/QString>

namespace pennrook::model::categories {

// How a listed subcategory looks: the user's symbol and colour stored under "sub::" + category +
// "::" + name, else the built-in symbol of a well-known subcategory of that name (English or
// Indonesian) and the colour the category rules give the key category + "::" + name.
QString subcategoryIcon(const QString& categoryKey, const QString& name, const CategoryLooks& looks);
// The index that seeds the edit sheet: the stored choice as stored (the sheet clamps it), else the
// category colour index of category + "::" + name.
qint64 subcategoryColorIndex(const QString& categoryKey, const QString& name, const CategoryLooks& looks);
// The colour a row shows: the stored choice clamped into the palette, else as above.
AdaptiveHex subcategoryColor(const QString& categoryKey, const QString& name, const CategoryLooks& looks);

}  // namespace pennrook::model::categories
