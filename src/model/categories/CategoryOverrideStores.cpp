/*
 * Keeps a map of category choices for the active local account in memory and mirrors it as JSON
 * under a preference key made of a prefix and that account. The constructor and load read it and
 * write nothing back; setValue and moveSubcategoryOverrides change the map, signal, then save a
 * copy. A mutex guards the map alone, and signals and preference writes come after it is released,
 * so an observer called directly can read the store again without deadlocking.
 */
#include "model/categories/CategoryOverrideStores.h"

#include "model/categories/SubcategoryChanges.h"

#include "platform/ActiveAccount.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/UserDefaults.h"

namespace pennrook::model::categories {

QString activeLocalAccountKey(const platform::UserDefaults& defaults)
{
    return defaults.stringValue(QStringLiteral("app.pennrook.activeLocalAccount"), QStringLiteral("signed-out"));
}

namespace {

// With no active account stored, the icon store reads
// "app.pennrook.categoryIconOverrides.signed-out". Missing and undecodable data both give an empty
// map, and the stored bytes stay untouched until a later save.
template <class Map>
Map readMap(const platform::UserDefaults& defaults, const QString& prefix)
{
    const auto data = defaults.dataValue(prefix + activeLocalAccountKey(defaults));
    if (!data) return {};
    auto decoded = platform::decodeJson<Map>(*data);
    return decoded ? std::move(*decoded) : Map{};
}

}  // namespace

// The map is read through the members, since the parameters are already moved from; this relies on
// m_suite and m_prefix being declared before m_overrides.
template <class Value>
CategoryOverrideStore<Value>::CategoryOverrideStore(Suite suite, QString prefix, QObject* parent)
    : CategoryOverrideStoreBase(parent),
      m_suite(std::move(suite)),
      m_prefix(std::move(prefix)),
      m_overrides(readMap<Map>(m_suite(), m_prefix))
{
    // Another account's choices (or the signed-out ones) the moment it becomes the active one.
    platform::ActiveAccount::follow(this, [this] { load(); });
}

template <class Value>
typename CategoryOverrideStore<Value>::Map CategoryOverrideStore<Value>::overrides() const
{
    QMutexLocker lock(&m_mutex);
    return m_overrides;
}

template <class Value>
void CategoryOverrideStore<Value>::setOverrides(const Map& map)
{
    {
        QMutexLocker lock(&m_mutex);
        // Compared before the assignment, which would make the two equal; an account switch
        // between equal maps stays silent.
        const bool same = m_overrides == map;
        m_overrides = map;
        if (same) return;
    }
    Q_EMIT overridesChanged();
}

template <class Value>
std::optional<Value> CategoryOverrideStore<Value>::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_overrides.constFind(key);
    return it == m_overrides.cend() ? std::nullopt : std::optional<Value>(it.value());
}

template <class Value>
void CategoryOverrideStore<Value>::setValue(const QString& key, const std::optional<Value>& value)
{
    Map snapshot;
    {
        QMutexLocker lock(&m_mutex);
        if (value)
            m_overrides.insert(key, *value);
        else
            m_overrides.remove(key);
        // The copy is taken under the lock, so encoding it in save needs no lock.
        snapshot = m_overrides;
    }
    Q_EMIT overridesChanged();
    save(snapshot);
}

template <class Value>
void CategoryOverrideStore<Value>::save(const Map& snapshot)
{
    // A map that cannot be encoded leaves the stored value as it was.
    if (auto encoded = platform::encodeJson(snapshot))
        m_suite().setData(m_prefix + activeLocalAccountKey(m_suite()), *encoded);
}

template <class Value>
void CategoryOverrideStore<Value>::moveSubcategoryOverrides(const QString& fromParent, const QString& toParent)
{
    Map snapshot;
    {
        QMutexLocker lock(&m_mutex);
        Map moved = movingSubcategoryOverrides(m_overrides, fromParent, toParent);
        if (moved == m_overrides) return;
        m_overrides = std::move(moved);
        snapshot = m_overrides;
    }
    Q_EMIT overridesChanged();
    save(snapshot);
}

template <class Value>
void CategoryOverrideStore<Value>::load()
{
    setOverrides(readMap<Map>(m_suite(), m_prefix));
}

// The member definitions are visible only here, so a store of another value type needs its own
// line here or it fails to link.
template class CategoryOverrideStore<QString>;
template class CategoryOverrideStore<qint64>;

CategoryIconStore& CategoryIconStore::shared()
{
    static CategoryIconStore store([]() -> platform::UserDefaults& { return platform::UserDefaults::standard(); });
    return store;
}

CategoryColorStore& CategoryColorStore::shared()
{
    static CategoryColorStore store([]() -> platform::UserDefaults& { return platform::UserDefaults::standard(); });
    return store;
}

}  // namespace pennrook::model::categories

#include "moc_CategoryOverrideStores.cpp"
