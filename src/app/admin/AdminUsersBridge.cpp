/*
 * Answers AdminUsersAccess calls from whichever AdminStore is attached and keeps no user data of
 * its own. attach() swaps the store and relays its signals; the other methods test the pointer
 * first, then read from the store or pass the call on. Without a store, reads give an empty value,
 * flags give false and tasks finish at once with nothing or false.
 */
#include "app/admin/AdminUsersBridge.h"

#include "app/admin/AdminStore.h"

namespace pennrook::app::admin {

using namespace model::admin;

AdminUsersBridge::AdminUsersBridge(QObject* parent) : AdminUsersAccess(parent) {}

AdminUsersBridge::~AdminUsersBridge() = default;

void AdminUsersBridge::attach(AdminStore* store)
{
    // The same store again changes nothing. Once a store has been destroyed m_store is already
    // null, so attach(nullptr) also ends here and openChanged is not sent a second time.
    if (store == m_store.data()) return;
    // Without this the former store would keep sending its changes through the bridge after the
    // swap.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_store = store;
    // Progress is relayed as usersChanged too, so a listener rereads the list and the loading
    // flags on one signal.
    if (store)
        m_links = {
            connect(store, &AdminStore::usersChanged, this, &AdminUsersAccess::usersChanged),
            connect(store, &AdminStore::progressChanged, this, &AdminUsersAccess::usersChanged),
            connect(store, &AdminStore::accountsChanged, this, &AdminUsersAccess::accountsChanged),
            connect(store, &QObject::destroyed, this, [this] {
                // Qt clears QPointers before it sends destroyed, so isOpen() is already false for
                // whoever hears openChanged. The connections end with their sender; just the stale
                // handles are dropped here.
                m_links.clear();
                Q_EMIT openChanged();
            }),
        };
    Q_EMIT openChanged();
}

bool AdminUsersBridge::isOpen() const { return m_store != nullptr; }

QList<AdminUser> AdminUsersBridge::users() const { return m_store ? m_store->users() : QList<AdminUser>(); }

bool AdminUsersBridge::isLoadingUsers() const { return m_store && m_store->isLoadingUsers(); }

bool AdminUsersBridge::hasPendingUserPages() const { return m_store && m_store->hasMoreUsers(); }

QString AdminUsersBridge::userSearch() const { return m_store ? m_store->userSearch() : QString(); }

void AdminUsersBridge::setUserSearch(const QString& search)
{
    // With no store the text is dropped, not kept for the next one, and userSearch() stays empty.
    if (m_store) m_store->setUserSearch(search);
}

QCoro::Task<> AdminUsersBridge::reloadUsers()
{
    if (!m_store) co_return;
    co_await m_store->loadUsers(std::nullopt, false);
}

std::optional<AdminUser> AdminUsersBridge::knownUser(const QString& rowKey) const
{
    return m_store ? m_store->knownUser(rowKey) : std::nullopt;
}

std::optional<AdminUserDetail> AdminUsersBridge::detail(qint64 id) const
{
    if (!m_store) return std::nullopt;
    const auto it = m_store->details().constFind(id);
    // An id without an entry gives nullopt, the same answer as having no store.
    return it == m_store->details().cend() ? std::nullopt : std::optional(*it);
}

std::optional<AdminUserHistory> AdminUsersBridge::history(const QString& rowKey) const
{
    if (!m_store) return std::nullopt;
    const auto it = m_store->histories().constFind(rowKey);
    return it == m_store->histories().cend() ? std::nullopt : std::optional(*it);
}

std::optional<QString> AdminUsersBridge::historyFailure(const QString& rowKey) const
{
    if (!m_store) return std::nullopt;
    const auto it = m_store->historyFailures().constFind(rowKey);
    return it == m_store->historyFailures().cend() ? std::nullopt : std::optional(*it);
}

bool AdminUsersBridge::isLoadingDetail(const QString& rowKey) const
{
    return m_store && m_store->loadingDetails().contains(rowKey);
}

bool AdminUsersBridge::hasLoadedDetail(const QString& rowKey) const
{
    return m_store && m_store->loadedDetails().contains(rowKey);
}

QCoro::Task<> AdminUsersBridge::loadHistory(AdminUser user, bool force)
{
    if (!m_store) co_return;
    co_await m_store->loadHistory(std::move(user), force);
}

void AdminUsersBridge::cancelHistory(const AdminUser& user)
{
    if (m_store) m_store->cancelHistory(user);
}

QCoro::Task<> AdminUsersBridge::openUser(qint64 id)
{
    if (!m_store) co_return;
    (void)co_await m_store->openUser(id);
}

QCoro::Task<std::optional<AdminUser>> AdminUsersBridge::findAccount(AdminActivityEvent event)
{
    if (!m_store) co_return std::nullopt;
    co_return co_await m_store->findBuyer(std::move(event));
}

bool AdminUsersBridge::canChange(const AdminUser& user) const
{
    return m_store && !AdminStore::accountActionRefusal(user);
}

QCoro::Task<bool> AdminUsersBridge::changeUsername(AdminUser user, QString username)
{
    // false stands for a missing store as well as for a false from the store; isOpen() tells the
    // two apart.
    if (!m_store) co_return false;
    co_return co_await m_store->changeUsername(std::move(user), std::move(username));
}

QCoro::Task<bool> AdminUsersBridge::setPassword(AdminUser user, QString password)
{
    if (!m_store) co_return false;
    co_return co_await m_store->setPassword(std::move(user), std::move(password));
}

QCoro::Task<bool> AdminUsersBridge::deleteUser(AdminUser user)
{
    if (!m_store) co_return false;
    co_return co_await m_store->deleteUser(std::move(user));
}

}  // namespace pennrook::app::admin

