#include "platform/KeptCaches.h"

namespace pennrook::platform {

KeptCaches& KeptCaches::shared()
{
    static KeptCaches* const owner = new KeptCaches;
    return *owner;
}

QList<KeptCache*> KeptCaches::caches() const
{
    QMutexLocker lock(&m_mutex);
    QList<KeptCache*> all;
    all.reserve(qsizetype(m_slots.size()));
    for (const Slot& slot : m_slots) all.append(slot.cache.get());
    return all;
}

// The caches are emptied outside the owner's lock: a cache empties under its own, and a thread
// holding that one may be asking the owner for another kind meanwhile.
void KeptCaches::clear()
{
    for (KeptCache* cache : caches()) cache->clear();
}

void KeptCaches::clear(KeptCache::Follows what)
{
    for (KeptCache* cache : caches())
        if (cache->follows() == what) cache->clear();
}

}  // namespace pennrook::platform
