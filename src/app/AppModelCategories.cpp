// The category manager's operations, and which categories the totals count. The lists and names
// live in the document; a category's icon and colour are this computer's preferences and follow
// only a change that was saved.
#include "app/AppModel.h"

#include "interface/RecordSave.h"

#include "model/categories/CategoryChanges.h"
#include "model/categories/CategoryOverrideStores.h"
#include "model/categories/SubcategoryChanges.h"

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

// The icon is filed under kind and key, the colour under the key alone. Callers must pass the key
// the category is stored by, which for built-in categories is not the name on screen.
void setStyle(model::categories::CategoryKind kind, const QString& key, const QString& iconName, qint64 colorIndex)
{
    model::categories::CategoryIconStore::shared().setIcon(iconName, kind, key);
    model::categories::CategoryColorStore::shared().setColor(colorIndex, key);
}

// Has to mirror setStyle key for key; an icon or colour filed under any other key would be left
// behind.
void resetStyle(model::categories::CategoryKind kind, const QString& key)
{
    model::categories::CategoryIconStore::shared().resetIcon(kind, key);
    model::categories::CategoryColorStore::shared().resetColor(key);
}

}  // namespace

QCoro::Task<bool> AppModel::addCategory(QString name, model::categories::CategoryKind kind, QString iconName, qint64 colorIndex)
{
    const QString trimmed = model::categories::trimmedCategoryName(name);
    // A name with nothing left after trimming is refused before any commit is tried.
    if (trimmed.isEmpty()) co_return false;
    Change change = [trimmed, kind](const model::AppData& d) {
        return model::categories::addingCategory(d, trimmed, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    // Filed under `trimmed`, the same text the document was given. Using `name` as typed could put
    // the style under a key that no category has.
    setStyle(kind, trimmed, iconName, colorIndex);
    co_return true;
}

QCoro::Task<bool> AppModel::deleteCategory(QString name, model::categories::CategoryKind kind)
{
    Change change = [name, kind](const model::AppData& d) {
        return model::categories::deletingCategory(d, name, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    // Clearing the style keeps a category added later under the same name from inheriting the old
    // symbol and colour.
    resetStyle(kind, name);
    co_return true;
}

QCoro::Task<bool> AppModel::moveCategory(QString name, model::categories::CategoryKind kind, qint64 offset)
{
    // The style stores need no update here: they are keyed by name or key, not by position.
    Change change = [name, kind, offset](const model::AppData& d) {
        return model::categories::movingCategory(d, name, kind, offset);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::renameBuiltInCategory(QString key, QString name, model::categories::CategoryKind kind, QString iconName,
                                                  qint64 colorIndex)
{
    const QString trimmed = model::categories::trimmedCategoryName(name);
    if (trimmed.isEmpty()) co_return false;
    // `key` says which built-in category is meant and stays the same; `trimmed` is just the name
    // shown for it.
    Change change = [key, trimmed, kind](const model::AppData& d) {
        return model::categories::renamingBuiltInCategory(d, key, trimmed, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    // A built-in category keeps its icon and colour under its key, whatever it is called.
    setStyle(kind, key, iconName, colorIndex);
    co_return true;
}

QCoro::Task<bool> AppModel::resetBuiltInCategory(QString key, model::categories::CategoryKind kind)
{
    Change change = [key, kind](const model::AppData& d) {
        return model::categories::resettingBuiltInCategory(d, key, kind);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    // The document's reset and this one belong together: after both, the category has neither a
    // name nor a style of the user's own.
    resetStyle(kind, key);
    co_return true;
}

QCoro::Task<bool> AppModel::setCategoryCounted(QString category, model::SpendingType type, bool counted)
{
    Change change = [category, type, counted](const model::AppData& d) {
        return model::categories::settingCategoryCounted(d, category, type, counted);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<RecordSaveResult> AppModel::renameCategory(model::categories::CategoryKind kind, QString from, QString to,
                                                       QString iconName, qint64 colorIndex)
{
    const QString trimmed = model::categories::trimmedCategoryName(to);
    if (trimmed.isEmpty()) co_return RecordSaveResult{};
    // The comparison is exact, so going from "Food" to "food" counts as a rename and takes the
    // full path below, while "Food" to "Food" touches the style alone.
    if (trimmed == from) {
        // Only the symbol and colour change; a category deleted meanwhile takes none.
        if (m_store && m_store->state() && !model::categories::holdsOwnCategory(*m_store->state(), kind, from))
            co_return RecordSaveResult{false, model::SaveOverRecordError::recordDeleted};
        // Nothing is committed on this path, yet the result says saved, because the symbol and
        // colour are all there was to change.
        setStyle(kind, from, iconName, colorIndex);
        co_return RecordSaveResult{true, std::nullopt};
    }
    // Whether `from` is still there is left to the change, which sees the document at commit time;
    // the error it returns reaches the caller in the result.
    RecordSaveChange change = [kind, from, trimmed](const model::AppData& d) {
        return model::categories::savingCategoryRename(d, kind, from, trimmed);
    };
    auto saving = saveOverRecord(*this, std::move(change));
    const RecordSaveResult result = co_await std::move(saving);
    if (!result.saved) co_return result;
    // The old name is cleared before the new one is set, and only after the save. On a failed
    // rename the category keeps its old name, so its style must stay under that name too.
    resetStyle(kind, from);
    setStyle(kind, trimmed, iconName, colorIndex);
    // Its subcategories moved with it in the document; their symbols and colours move along.
    if (kind == model::categories::CategoryKind::expense) {
        // These entries are keyed by the parent's name, so without the move each subcategory would
        // look for its style under the new parent and find none. Income renames skip this step.
        model::categories::CategoryIconStore::shared().moveSubcategoryOverrides(from, trimmed);
        model::categories::CategoryColorStore::shared().moveSubcategoryOverrides(from, trimmed);
    }
    co_return result;
}

// The subcategory sheet's operations. The names live in the document; a subcategory's symbol and
// colour are this computer's preferences, stored under "sub::" + category + "::" + name once the
// document change is in.

namespace {

// Both stores are given the parent category as well as the name, so two categories can each hold a
// subcategory of the same name with its own style.
void setSubcategoryStyle(const QString& category, const QString& name, const QString& iconName, qint64 colorIndex)
{
    model::categories::CategoryIconStore::shared().setSubcategoryIcon(iconName, category, name);
    model::categories::CategoryColorStore::shared().setSubcategoryColor(colorIndex, category, name);
}

void resetSubcategoryStyle(const QString& category, const QString& name)
{
    model::categories::CategoryIconStore::shared().resetSubcategoryIcon(category, name);
    model::categories::CategoryColorStore::shared().resetSubcategoryColor(category, name);
}

// A name the list already holds in another spelling keeps that spelling, and its symbol and colour
// go with it.
QString listedSubcategory(const QPointer<AppModel>& app, const QString& category, const QString& name)
{
    // With the model gone or no document loaded, the name as given is the best key there is.
    if (!app || !app->store() || !app->store()->state()) return name;
    return model::categories::listedSubcategoryName(*app->store()->state(), category, name);
}

}  // namespace

QCoro::Task<bool> AppModel::addSubcategory(QString category, QString name, QString iconName, qint64 colorIndex)
{
    const QString trimmed = model::categories::trimmedSubcategoryName(name);
    if (trimmed.isEmpty()) co_return false;
    Change change = [category, trimmed](const model::AppData& d) {
        return model::categories::addingSubcategory(d, category, trimmed);
    };
    // The pointer is taken before the wait because the spelling is looked up after it, in the
    // document as saved. If the list holds "Coffee" and "coffee" is added, the style belongs under
    // the listed spelling.
    QPointer<AppModel> self(this);
    if (!co_await applyChange(std::move(change))) co_return false;
    setSubcategoryStyle(category, listedSubcategory(self, category, trimmed), iconName, colorIndex);
    co_return true;
}

QCoro::Task<RecordSaveResult> AppModel::renameSubcategory(QString category, QString from, QString to, QString iconName,
                                                          qint64 colorIndex)
{
    const QString trimmed = model::categories::trimmedSubcategoryName(to);
    if (trimmed.isEmpty()) co_return RecordSaveResult{};
    // The same name: only the symbol and colour change, and they are this computer's own; a
    // subcategory deleted meanwhile takes none.
    if (model::categories::sameSubcategoryName(trimmed, from)) {
        if (m_store && m_store->state() && !model::categories::holdsSubcategory(*m_store->state(), category, from))
            co_return RecordSaveResult{false, model::SaveOverRecordError::recordDeleted};
        // Filed under `from`, not the text just typed: no rename is committed on this path, so the
        // list still shows `from`.
        setSubcategoryStyle(category, from, iconName, colorIndex);
        co_return RecordSaveResult{true, std::nullopt};
    }
    RecordSaveChange change = [category, from, trimmed](const model::AppData& d) {
        return model::categories::savingSubcategoryRename(d, category, from, trimmed);
    };
    QPointer<AppModel> self(this);
    auto saving = saveOverRecord(*this, std::move(change));
    const RecordSaveResult result = co_await std::move(saving);
    if (!result.saved) co_return result;
    // The old entry goes first and the new one is written last, so the new style survives even if
    // both spellings lead to the same entry.
    resetSubcategoryStyle(category, from);
    setSubcategoryStyle(category, listedSubcategory(self, category, trimmed), iconName, colorIndex);
    co_return result;
}

QCoro::Task<bool> AppModel::deleteSubcategory(QString category, QString name)
{
    Change change = [category, name](const model::AppData& d) {
        return model::categories::removingSubcategory(d, category, name);
    };
    if (!co_await applyChange(std::move(change))) co_return false;
    // Without this, adding the same subcategory again would bring back the symbol and colour of
    // the deleted one.
    resetSubcategoryStyle(category, name);
    co_return true;
}

QCoro::Task<bool> AppModel::saveSubcategoryOrder(QString category, QList<QString> order)
{
    // The complete order is handed over, where moveCategory passes a single name and an offset.
    Change change = [category, order](const model::AppData& d) {
        return model::categories::orderingSubcategories(d, category, order);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setExcludedCategories()
{
    // Takes no list: under this name too, the operation is a reset of what is left out of the
    // totals.
    co_return co_await resetExcludedCategories();
}

QCoro::Task<bool> AppModel::countCategoriesAgain(QList<QString> categories, model::SpendingType type)
{
    Change change = [categories, type](const model::AppData& d) {
        // A document without exclusion lists counts as having two empty ones. settingCounted
        // returns new lists, so each pass must assign its result; with two categories the second
        // call builds on the first. Both lists are then written back together, which carries the
        // other type's list along.
        model::ExcludedCategories lists = d.excludedCategories.value_or(model::ExcludedCategories{});
        for (const QString& category : categories) lists = lists.settingCounted(type, category, true);
        return d.withExcludedCategories(lists.expense, lists.income);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::resetExcludedCategories()
{
    if (!canEdit() || !m_store) co_return false;
    // A demonstration clears both lists through an ordinary change; otherwise the store's own
    // operation is used and applyChange is not involved.
    if (m_isDemo) {
        Change change = [](const model::AppData& d) { return d.withExcludedCategories({}, {}); };
        co_return co_await applyChange(std::move(change));
    }
    QPointer<store::AppDataStore> store(m_store.get());
    co_return co_await store->setExcludedCategories();
}

}  // namespace pennrook::app
