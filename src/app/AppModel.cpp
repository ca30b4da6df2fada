#include "app/AppModel.h"

#include "server/APIClient.h"
#include "server/SessionStore.h"

namespace pennrook::app {

AppModel::AppModel(server::APIClient& client, server::SessionStore& session, QObject* parent)
    : QObject(parent), m_client(client), m_session(session), m_page(startPage())
{
}

AppModel::~AppModel() { retireStore(std::move(m_store)); }

void AppModel::setDemo(bool demo)
{
    if (std::exchange(m_isDemo, demo) != demo) Q_EMIT isDemoChanged(demo);
}

void AppModel::setLocked(bool locked)
{
    if (std::exchange(m_isLocked, locked) != locked) Q_EMIT isLockedChanged(locked);
}

bool AppModel::canEdit() const
{
    if (m_isDemo) return true;
    const auto& account = m_session.account();
    return account && account->authenticated && !m_isLocked;
}

QCoro::Task<bool> AppModel::applyChange(store::AppDataStore::Change change)
{
    if (!canEdit() || !m_store) co_return false;
    if (m_isDemo) {
        // Demonstration data live in memory only: changed in place, never saved or pushed.
        if (!m_store->state()) co_return false;
        m_store->replaceState(change(*m_store->state()));
        co_return true;
    }
    QPointer<store::AppDataStore> store(m_store.get());
    co_return co_await store->commit(std::move(change));
}

}  // namespace pennrook::app
