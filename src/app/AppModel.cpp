#include "app/AppModel.h"

#include "server/APIClient.h"
#include "server/SessionStore.h"

namespace pennrook::app {

AppModel::AppModel(server::APIClient& client, server::SessionStore& session, QObject* parent)
    : QObject(parent), m_client(client), m_session(session)
{
}

AppModel::~AppModel() = default;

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

void AppModel::bindAccount(std::optional<QString> directory)
{
    unbindAccount();
    m_store = std::make_unique<store::AppDataStore>(m_client, std::move(directory));
    QPointer<store::AppDataStore> bound(m_store.get());
    m_bindingLoad = platform::SharedTask<>::start([bound](platform::CancellationToken) -> QCoro::Task<> {
        return bound->load();
    });
    Q_EMIT storeChanged();
}

void AppModel::unbindAccount()
{
    if (!m_store) return;
    // Its work in flight finds the store gone at its next check; deleting later keeps any of the
    // store's own signal handlers that are running now out of harm's way.
    m_store.release()->deleteLater();
    m_bindingLoad = {};
    Q_EMIT storeChanged();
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
    store::AppDataStore::Change change = [](const model::AppData& d) { return d.withExcludedCategories({}, {}); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::setCategoryCounted(QString category, model::SpendingType type, bool counted)
{
    store::AppDataStore::Change change = [category, type, counted](const model::AppData& d) {
        const model::ExcludedCategories now = d.excludedCategories.value_or(model::ExcludedCategories{});
        const model::ExcludedCategories next = now.settingCounted(type, category, counted);
        return d.withExcludedCategories(next.expense, next.income);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::countCategoriesAgain(QList<QString> categories, model::SpendingType type)
{
    store::AppDataStore::Change change = [categories, type](const model::AppData& d) {
        model::ExcludedCategories lists = d.excludedCategories.value_or(model::ExcludedCategories{});
        for (const QString& category : categories) lists = lists.settingCounted(type, category, true);
        return d.withExcludedCategories(lists.expense, lists.income);
    };
    co_return co_await applyChange(std::move(change));
}

namespace {

// A copy of `list` without the records whose id is `id`.
template <class T>
QList<T> without(const QList<T>& list, const QString& id)
{
    QList<T> kept;
    kept.reserve(list.size());
    for (const T& item : list)
        if (item.id != id) kept.append(item);
    return kept;
}

}  // namespace

QCoro::Task<bool> AppModel::saveBill(model::Bill bill)
{
    store::AppDataStore::Change change = [bill](const model::AppData& d) {
        QList<model::Bill> bills = d.bills;
        for (auto& b : bills)
            if (b.id == bill.id) {
                b = bill;
                return d.withBills(bills);
            }
        bills.append(bill);
        return d.withBills(bills);
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteBill(model::Bill bill)
{
    store::AppDataStore::Change change = [id = bill.id](const model::AppData& d) { return d.withBills(without(d.bills, id)); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteGoal(model::Goal goal)
{
    store::AppDataStore::Change change = [id = goal.id](const model::AppData& d) { return d.withGoals(without(d.goals, id)); };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteAsset(model::Asset asset)
{
    store::AppDataStore::Change change = [id = asset.id](const model::AppData& d) {
        return d.withAssets(without(d.assets, id));
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::updateAsset(model::Asset asset)
{
    store::AppDataStore::Change change = [asset](const model::AppData& d) {
        QList<model::Asset> assets = d.assets;
        bool found = false;
        for (auto& a : assets)
            if (a.id == asset.id) {
                a = asset;
                found = true;
            }
        return found ? d.withAssets(assets) : d;
    };
    co_return co_await applyChange(std::move(change));
}

QCoro::Task<bool> AppModel::deleteInstallment(model::Installment installment)
{
    store::AppDataStore::Change change = [id = installment.id](const model::AppData& d) {
        return d.withInstallments(without(d.installments, id));
    };
    co_return co_await applyChange(std::move(change));
}

}  // namespace pennrook::app
