/*
 * Gives each view its entry, hooking a new view's `destroyed` signal once so that the entry is
 * erased with it.
 */
#include "model/document/ShownRevisions.h"

namespace pennrook::model {

ShownRevisions::Entry& ShownRevisions::entryOf(const QObject* view)
{
    auto found = m_entries.find(view);
    if (found != m_entries.end()) return found->second;
    QObject::connect(view, &QObject::destroyed, &m_views, [this, view] { m_entries.erase(view); });
    return m_entries[view];
}

}  // namespace pennrook::model
