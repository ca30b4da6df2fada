#pragma once

#include "model/categories/CategoryCatalog.h"
#include "model/categories/CategoryLooks.h"

#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace pennrook::platform {
class UserDefaults;
}

namespace pennrook::model::categories {

// The symbol and colour that the user picked for a category or subcategory. They belong to this
// computer and to the local account, never to the synchronised document: each store keeps its whole
// map in memory, writes it as JSON to the preferences after every change, and reads it again when
// the active local account changes (`load`). The keys are those of `CategoryLooks`, to which the
// callers of the model's category functions copy the maps.
// The local account whose preferences the stores read: "app.pennrook.activeLocalAccount", or
// "signed-out" without one. Read anew on every load and save.
QString activeLocalAccountKey(const platform::UserDefaults& defaults);

// The observable part shared by both stores (a QObject cannot be a template).
class CategoryOverrideStoreBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void overridesChanged();
};

// One override map kept in the preference `prefix` + account key.
template <class Value>
class CategoryOverrideStore : public CategoryOverrideStoreBase {
public:
    using Map = QMap<QString, Value>;

    // The preferences suite, looked up on every use: the shared stores follow the process's
    // standard suite even when that suite is reopened.
    using Suite = std::function<platform::UserDefaults&()>;

    // Reads the active account's map; a missing or unreadable value starts empty.
    CategoryOverrideStore(Suite suite, QString prefix, QObject* parent = nullptr);

    Map overrides() const;
    // Replaces the map without saving; tells observers only when it changed.
    void setOverrides(const Map& map);
    std::optional<Value> value(const QString& key) const;
    // Sets (or with nullopt removes) one entry and saves. Observers hear of it even when the entry
    // did not exist, as the category screens expect a redraw after every choice.
    void setValue(const QString& key, const std::optional<Value>& value);
    // Reads the map of the account active now.
    void load();
    // The subcategories' choices of category `fromParent` moved to `toParent` (a renamed category),
    // a choice already stored under `toParent` winning; saved when anything moved.
    void moveSubcategoryOverrides(const QString& fromParent, const QString& toParent);

private:
    void save(const Map& snapshot);

    Suite m_suite;
    QString m_prefix;
    mutable QMutex m_mutex;
    Map m_overrides;
};

class CategoryIconStore : public CategoryOverrideStore<QString> {
public:
    static constexpr const char* preferencePrefix = "app.pennrook.categoryIconOverrides.";

    explicit CategoryIconStore(Suite suite, QObject* parent = nullptr)
        : CategoryOverrideStore(std::move(suite), QLatin1String(preferencePrefix), parent)
    {
    }
    static CategoryIconStore& shared();

    // A symbol is chosen by its name: an empty name kept in the preferences (any of the user's
    // programs can write them) chooses nothing, and the category keeps its own symbol.
    std::optional<QString> icon(CategoryKind kind, const QString& key) const
    {
        return named(value(categoryIconOverrideKey(kind, key)));
    }
    std::optional<QString> subcategoryIcon(const QString& parent, const QString& name) const
    {
        return named(value(subcategoryOverrideKey(parent, name)));
    }
    void setIcon(const QString& symbol, CategoryKind kind, const QString& key)
    {
        setValue(categoryIconOverrideKey(kind, key), symbol);
    }
    void resetIcon(CategoryKind kind, const QString& key) { setValue(categoryIconOverrideKey(kind, key), std::nullopt); }
    void setSubcategoryIcon(const QString& symbol, const QString& parent, const QString& name)
    {
        setValue(subcategoryOverrideKey(parent, name), symbol);
    }
    void resetSubcategoryIcon(const QString& parent, const QString& name)
    {
        setValue(subcategoryOverrideKey(parent, name), std::nullopt);
    }

private:
    static std::optional<QString> named(std::optional<QString> symbol)
    {
        if (symbol && symbol->isEmpty()) return std::nullopt;
        return symbol;
    }
};

class CategoryColorStore : public CategoryOverrideStore<qint64> {
public:
    static constexpr const char* preferencePrefix = "app.pennrook.categoryColorOverrides.";

    explicit CategoryColorStore(Suite suite, QObject* parent = nullptr)
        : CategoryOverrideStore(std::move(suite), QLatin1String(preferencePrefix), parent)
    {
    }
    static CategoryColorStore& shared();

    std::optional<qint64> color(const QString& key) const { return value(key); }
    std::optional<qint64> subcategoryColor(const QString& parent, const QString& name) const
    {
        return value(subcategoryOverrideKey(parent, name));
    }
    void setColor(qint64 paletteIndex, const QString& key) { setValue(key, paletteIndex); }
    void resetColor(const QString& key) { setValue(key, std::nullopt); }
    void setSubcategoryColor(qint64 paletteIndex, const QString& parent, const QString& name)
    {
        setValue(subcategoryOverrideKey(parent, name), paletteIndex);
    }
    void resetSubcategoryColor(const QString& parent, const QString& name)
    {
        setValue(subcategoryOverrideKey(parent, name), std::nullopt);
    }
};

}  // namespace pennrook::model::categories
