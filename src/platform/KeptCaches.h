#pragma once

#include <QtCore/QCache>
#include <QtCore/QList>
#include <QtCore/QMutex>

#include <memory>
#include <type_traits>
#include <vector>

namespace pennrook::platform {

// What a kept cache holds now: its entries, and their cost against its bound, in the one unit the
// cache counts by (bytes, kilobytes or entries).
struct KeptCacheFill {
    qsizetype entries = 0;
    qsizetype cost = 0;
    qsizetype bound = 0;
};

// One cache the process keeps beside the views: pictures drawn once and copied from then on, values
// worked out once and read again (a label's size, a date read from a reply). Each is bounded, says
// by what (`fill`), and can be emptied at any moment; what it holds is only ever found again, never
// relied on. A cache that is read by more than one thread guards itself.
class KeptCache {
public:
    // What its entries were made from beyond their key. `look`: the appearance, accent, text size or
    // language of the moment; they are of no use once that changed, and go with it.
    enum class Follows { nothing, look };

    KeptCache(const char* name, Follows follows) : m_name(name), m_follows(follows) {}
    virtual ~KeptCache() = default;
    KeptCache(const KeptCache&) = delete;
    KeptCache& operator=(const KeptCache&) = delete;

    const char* name() const { return m_name; }
    Follows follows() const { return m_follows; }
    virtual KeptCacheFill fill() const = 0;
    virtual void clear() = 0;

private:
    const char* m_name;
    Follows m_follows;
};

// A QCache as a kept cache, bounded by its cost. One thread alone, as a QCache is.
template <class Key, class T>
class KeptQCache : public KeptCache {
public:
    KeptQCache(const char* name, Follows follows, qsizetype maxCost) : KeptCache(name, follows), m_cache(maxCost) {}

    QCache<Key, T>& cache() { return m_cache; }
    KeptCacheFill fill() const override { return {m_cache.size(), m_cache.totalCost(), m_cache.maxCost()}; }
    void clear() override { m_cache.clear(); }

private:
    QCache<Key, T> m_cache;
};

namespace keptCachesDetail {
// One address per kind of kept cache, through which the owner finds it.
template <typename Kind>
inline constexpr char kTag = 0;
}  // namespace keptCachesDetail

// The owner of every kept cache of the process: each kind (`of<Kind>()`, a `KeptCache` made from
// nothing) is made on first use, lives here and nowhere else, and stays until the owner goes, so a
// reference from `of` may be held. The views' look empties the caches that follow it when it
// changes (ui::Theme), and the tests empty them all between cases, so a cache added later is
// covered by both without anyone listing it.
//
// `of` may be called from any thread. The owner takes no cache's own lock while it holds its own,
// so a cache may ask for another kind while it holds its lock.
class KeptCaches {
public:
    KeptCaches() = default;
    KeptCaches(const KeptCaches&) = delete;
    KeptCaches& operator=(const KeptCaches&) = delete;

    // The process's owner, made on first use and never destroyed: a worker still drawing at the
    // program's exit finds its caches (they hold plain images and values).
    static KeptCaches& shared();

    template <class Kind>
    Kind& of()
    {
        static_assert(std::is_base_of_v<KeptCache, Kind>);
        const void* tag = &keptCachesDetail::kTag<Kind>;
        QMutexLocker lock(&m_mutex);
        for (const Slot& slot : m_slots)
            if (slot.tag == tag) return static_cast<Kind&>(*slot.cache);
        m_slots.push_back(Slot{tag, std::make_unique<Kind>()});
        return static_cast<Kind&>(*m_slots.back().cache);
    }

    // Every cache made so far, in the order they were made.
    QList<KeptCache*> caches() const;
    // Empties every cache.
    void clear();
    // Empties the caches whose entries were made from `what`.
    void clear(KeptCache::Follows what);

private:
    struct Slot {
        const void* tag = nullptr;
        std::unique_ptr<KeptCache> cache;
    };
    mutable QMutex m_mutex;
    std::vector<Slot> m_slots;
};

}  // namespace pennrook::platform
