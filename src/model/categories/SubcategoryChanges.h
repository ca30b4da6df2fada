#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/SaveOverRecord.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

namespace pennrook::model::categories {

// The subcategories of an expense category: the names listed under the category's key in
// `customSubcategories`, in the order the user sees them. Records carry a subcategory by its name
// alone, so a rename rewrites the records that carry it and a delete leaves them as they are.
// Names compare as text, not as code units: letter case counts, but the two ways Unicode spells
// an accented letter ("Café" with "é", or with "e" and a combining accent) are one name.

// A typed subcategory name without the spaces and tabs at its ends (line breaks stay).
QString trimmedSubcategoryName(const QString& typed);
// Whether two subcategory names are the same name.
bool sameSubcategoryName(const QString& a, const QString& b);
// The name as the key's list spells it, when the list holds it; else `name` itself.
QString listedSubcategoryName(const AppData& data, const QString& categoryKey, const QString& name);

// `name` appended to the key's list unless the list holds it already (in any spelling).
AppData addingSubcategory(const AppData& data, const QString& categoryKey, const QString& name);
// Every entry equal to `name` out of the key's list; the key stays, also with an empty list.
AppData removingSubcategory(const AppData& data, const QString& categoryKey, const QString& name);
// `from` renamed `to` in the key's list (in place; merged into `to` when the list holds it), and
// the subcategory of every expense entry and card transaction of that category carrying `from`
// rewritten. Unchanged, records included, when the list does not hold `from`.
AppData renamingSubcategory(const AppData& data, const QString& categoryKey, const QString& from, const QString& to);
// Whether the key's list holds `name` (in any spelling).
bool holdsSubcategory(const AppData& data, const QString& categoryKey, const QString& name);
// The rename of the subcategory sheet, over the document as the save finds it: `recordDeleted`
// when the key's list no longer holds `from` (it, or its category, deleted here or on another
// computer).
SaveOverRecord savingSubcategoryRename(const AppData& data, const QString& categoryKey, const QString& from, const QString& to);
// The key's list replaced by `order` when that holds exactly the names of the list now (in
// another order); unchanged otherwise.
AppData orderingSubcategories(const AppData& data, const QString& categoryKey, const QList<QString>& order);

// The symbol and colour choices of a category's subcategories ("sub::" + key + "::" + name) moved
// from one parent key to another, as a category's rename moves its subcategories; a choice already
// stored under the new parent wins over the moved one.
template <class Value>
QMap<QString, Value> movingSubcategoryOverrides(const QMap<QString, Value>& overrides, const QString& fromParent,
                                                const QString& toParent);

QString subcategoryOverridePrefix(const QString& parentKey);

template <class Value>
QMap<QString, Value> movingSubcategoryOverrides(const QMap<QString, Value>& overrides, const QString& fromParent,
                                                const QString& toParent)
{
    if (fromParent == toParent) return overrides;
    const QString from = subcategoryOverridePrefix(fromParent);
    const QString to = subcategoryOverridePrefix(toParent);
    QMap<QString, Value> moved = overrides;
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
        if (!it.key().startsWith(from)) continue;
        moved.remove(it.key());
        const QString target = to + QStringView(it.key()).sliced(from.size());
        if (!overrides.contains(target)) moved.insert(target, it.value());
    }
    return moved;
}

}  // namespace pennrook::model::categories
