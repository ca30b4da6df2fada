/*
 * Carries each kind of kept results from one document to the next, or drops them all once no
 * document is held.
 */
#include "model/document/KeptResultsOwner.h"

#include "model/document/AppData.h"

namespace pennrook::model {

KeptResultsOwner::KeptResultsOwner(qint64 generation) : m_generation(generation) {}

KeptResultsOwner::~KeptResultsOwner() = default;

void KeptResultsOwner::follow(const std::optional<AppData>& before, const std::optional<AppData>& now,
                              const DocumentChanges& changes)
{
    // Clears even when `before` was empty too, so the generation moves on then as well.
    if (!now) {
        clear();
        return;
    }
    // Without a document before, nothing was kept for one.
    if (!before) return;
    for (const Slot& slot : m_slots)
        if (slot.follow) slot.follow(slot.kept.get(), *before, *now, changes);
}

void KeptResultsOwner::clear()
{
    m_slots.clear();
    ++m_generation;
}

}  // namespace pennrook::model
