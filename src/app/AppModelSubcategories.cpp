// The subcategory sheet's operations. The names live in the document; a subcategory's symbol and
// colour are this computer's preferences, stored under "sub::" + category + "::" + name once the
// document change is in.
#include "app/AppModel.h"

#include "model/categories/CategoryOverrideStores.h"
#include "model/categories/SubcategoryChanges.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

void setSubcategoryStyle(const QString& category, const QString& name, const QString& iconName, qint64 colorIndex)
{
    model::CategoryIconStore::shared().setSubcategoryIcon(iconName, category, name);
    model::CategoryColorStore::shared().setSubcategoryColor(colorIndex, category, name);
}

void resetSubcategoryStyle(const QString& category, const QString& name)
{
    model::CategoryIconStore::shared().resetSubcategoryIcon(category, name);
    model::CategoryColorStore::shared().resetSubcategoryColor(category, name);
}

// A name the list already holds in another spelling keeps that spelling, and its symbol and colour
// go with it.
QString listedSubcategory(const QPointer<AppModel>& app, const QString& category, const QString& name)
{
    if (!app || !app->store() || !app->store()->state()) return name;
    return model::listedSubcategoryName(*app->store()->state(), category, name);
}

}  // namespace

QCoro::Task<bool> AppModel::addSubcategory(QString category, QString name, QString iconName, qint64 colorIndex)
{
    const QString trimmed = model::trimmedSubcategoryName(name);
    if (trimmed.isEmpty()) co_return false;
    Change change = [category, trimmed](const model::AppData& d) {
        return model::addingSubcategory(d, category, trimmed);
    };
    QPointer<AppModel> self(this);
    if (!co_await applyChange(std::move(change))) co_return false;
    setSubcategoryStyle(category, listedSubcategory(self, category, trimmed), iconName, colorIndex);
    co_return true;
}

QCoro::Task<bool> AppModel::renameSubcategory(QString category, QString from, QString to, QString iconName,
                                              qint64 colorIndex)
{
    const QString trimmed = model::trimmedSubcategoryName(to);
    if (trimmed.isEmpty()) co_return false;
    // The same name: only the symbol and colour change, and they are this computer's own.
    if (model::sameSubcategoryName(trimmed, from)) {
        setSubcategoryStyle(category, from, iconName, colorIndex);
        co_return true;
    }
    Change change = [category, from, trimmed](const model::AppData& d) {
        return model::renamingSubcategory(d, category, from, trimmed);
    };
    QPointer<AppModel> self(this);
    if (!co_await applyChange(std::move(change))) co_return false;
    resetSubcategoryStyle(category, from);
    setSubcategoryStyle(category, listedSubcategory(self, category, trimmed), iconName, colorIndex);
    co_return true;
}

QCoro::Task<bool> AppModel::deleteSubcategory(QString category, QString name)
{
    Change change = [category, name](const model::AppData& d) {
        return model::removingSubcategory(d, category, name);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    resetSubcategoryStyle(category, name);
    co_return true;
}

QCoro::Task<bool> AppModel::saveSubcategoryOrder(QString category, QList<QString> order)
{
    Change change = [category, order](const model::AppData& d) {
        return model::orderingSubcategories(d, category, order);
    };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
