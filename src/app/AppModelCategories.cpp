// The category manager's operations. The lists and names live in the document; a category's icon
// and colour are this computer's preferences and follow only a change that was saved.
#include "app/AppModel.h"

#include "model/categories/CategoryChanges.h"
#include "model/categories/CategoryOverrideStores.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

void setStyle(model::CategoryKind kind, const QString& key, const QString& iconName, qint64 colorIndex)
{
    model::CategoryIconStore::shared().setIcon(iconName, kind, key);
    model::CategoryColorStore::shared().setColor(colorIndex, key);
}

void resetStyle(model::CategoryKind kind, const QString& key)
{
    model::CategoryIconStore::shared().resetIcon(kind, key);
    model::CategoryColorStore::shared().resetColor(key);
}

}  // namespace

QCoro::Task<bool> AppModel::addCategory(QString name, model::CategoryKind kind, QString iconName, qint64 colorIndex)
{
    const QString trimmed = model::CategoryChanges::trimmedName(name);
    if (trimmed.isEmpty()) co_return false;
    Change change = [trimmed, kind](const model::AppData& d) {
        return model::CategoryChanges::addingCategory(d, trimmed, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    setStyle(kind, trimmed, iconName, colorIndex);
    co_return true;
}

QCoro::Task<bool> AppModel::deleteCategory(QString name, model::CategoryKind kind)
{
    Change change = [name, kind](const model::AppData& d) {
        return model::CategoryChanges::deletingCategory(d, name, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    resetStyle(kind, name);
    co_return true;
}

QCoro::Task<bool> AppModel::moveCategory(QString name, model::CategoryKind kind, qint64 offset)
{
    Change change = [name, kind, offset](const model::AppData& d) {
        return model::CategoryChanges::movingCategory(d, name, kind, offset);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::renameBuiltInCategory(QString key, QString name, model::CategoryKind kind, QString iconName,
                                                  qint64 colorIndex)
{
    const QString trimmed = model::CategoryChanges::trimmedName(name);
    if (trimmed.isEmpty()) co_return false;
    Change change = [key, trimmed, kind](const model::AppData& d) {
        return model::CategoryChanges::renamingBuiltInCategory(d, key, trimmed, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    // A built-in category keeps its icon and colour under its key, whatever it is called.
    setStyle(kind, key, iconName, colorIndex);
    co_return true;
}

QCoro::Task<bool> AppModel::resetBuiltInCategory(QString key, model::CategoryKind kind)
{
    Change change = [key, kind](const model::AppData& d) {
        return model::CategoryChanges::resettingBuiltInCategory(d, key, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    resetStyle(kind, key);
    co_return true;
}

QCoro::Task<bool> AppModel::setCategoryCounted(QString category, model::SpendingType type, bool counted)
{
    Change change = [category, type, counted](const model::AppData& d) {
        return model::CategoryChanges::settingCategoryCounted(d, category, type, counted);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::renameCategory(model::CategoryKind kind, QString from, QString to, QString iconName,
                                           qint64 colorIndex)
{
    const QString trimmed = model::CategoryChanges::trimmedName(to);
    if (trimmed.isEmpty()) co_return false;
    if (trimmed == from) {
        setStyle(kind, from, iconName, colorIndex);
        co_return true;
    }
    Change change = [kind, from, trimmed](const model::AppData& d) {
        return model::CategoryChanges::renamingCategory(d, kind, from, trimmed);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    resetStyle(kind, from);
    setStyle(kind, trimmed, iconName, colorIndex);
    // Its subcategories moved with it in the document; their symbols and colours move along.
    if (kind == model::CategoryKind::expense) {
        model::CategoryIconStore::shared().moveSubcategoryOverrides(from, trimmed);
        model::CategoryColorStore::shared().moveSubcategoryOverrides(from, trimmed);
    }
    co_return true;
}

}  // namespace pennrook::app
