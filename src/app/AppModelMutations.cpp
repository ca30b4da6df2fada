// The document changes that reach the store through the application model: each builds its change
// from the values the screen captured and hands it to the commit (or, in demonstration mode,
// applies it to the document in memory).
#include "app/AppModel.h"

namespace pennrook::app {

QCoro::Task<bool> AppModel::setSharing(model::SharingCategory category, bool enabled)
{
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        if (!m_store->state()) co_return false;
        m_store->replaceState(m_store->state()->settingSharing(category, enabled));
        co_return true;
    }
    co_return co_await m_store->setSharing(category, enabled);
}

QCoro::Task<bool> AppModel::setExcludedCategories()
{
    co_return co_await resetExcludedCategories();
}

}  // namespace pennrook::app
