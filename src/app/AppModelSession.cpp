// The session as the model follows it, and the account binding: the model follows whoever the
// session says is signed in. A new account gets a new data store (its cache first, then the
// server), the same account only a refresh, and nobody (or an account the server no longer
// confirms) gets no store and no open surfaces.
#include "app/AppModel.h"
#include "app/admin/AdminConsole.h"

#include "app/SessionSignIn.h"
#include "platform/AccountGeneration.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionStore.h"

using namespace std::chrono_literals;

namespace pennrook::app {

SignIn& AppModel::signIn() const { return *m_signIn; }

bool AppModel::isCheckingSession() const { return m_session.isCheckingSession(); }

// Handed on as they are: the session's tasks hold nothing of the model.
QCoro::Task<> AppModel::checkSession() { return m_session.checkSession(); }

QCoro::Task<> AppModel::refreshAccount() { return m_session.refreshAccount(); }

QString AppModel::accountKey(const server::Account& account)
{
    if (account.email) return *account.email;
    if (account.username) return *account.username;
    return QStringLiteral("account");
}

void AppModel::bindAccount(std::optional<QString> directory)
{
    // The read started before the session check serves this binding or none.
    std::unique_ptr<store::EarlyCacheRead> early = std::move(m_earlyCacheRead);
    if (m_isDemo) return;
    const auto& account = m_session.account();
    if ((!account || !account->isAdmin.value_or(false)) && m_services.removeAdminNotifications)
        m_services.removeAdminNotifications();
    if (!account) releaseAccount();
    else if (account->authenticated) bindAuthenticated(*account, std::move(directory), std::move(early));
    else dropUnconfirmedAccount();
}

void AppModel::dropAdmin()
{
    // The console's data belong to the account that opened it.
    setAdminPage(std::nullopt);
    m_adminConsole.reset();
}

// Signed out: the session's local sign-out already cleared the per-account files and preferences;
// here the model lets go of what it holds and of what the widget left.
void AppModel::releaseAccount()
{
    resetLock();
    // Nobody's reminders stay with the agent, pending or shown.
    if (m_services.resetReminders) m_services.resetReminders();
    // Nothing of the account stays for the widget: its files, and a form it asked to open.
    if (m_services.clearWidgetSnapshot) m_services.clearWidgetSnapshot();
    platform::UserDefaults::appGroup().remove(QStringLiteral("widget.pendingAddExpense"));
    m_bindingLoad.cancel();
    m_bindingLoad = {};
    closeTransientState();
    if (m_store) {
        retireStore(std::move(m_store));
        Q_EMIT storeChanged();
    }
    m_storeAccountKey.reset();
    dropAdmin();
}

void AppModel::retireStore(std::unique_ptr<store::AppDataStore> store)
{
    if (!store) return;
    // What the pages kept of the account goes now; the store itself may finish a push first.
    store->retire();
    // Not kept: it ends by itself once the store's work has.
    deleteWhenIdle(QPointer<store::AppDataStore>(store.release()));
}

namespace {
int g_retiring = 0;
}  // namespace

int AppModel::retiringStores() { return g_retiring; }

QCoro::Task<> AppModel::deleteWhenIdle(QPointer<store::AppDataStore> store)
{
    ++g_retiring;
    while (store && (store->loadTask().isRunning() || store->pushTask().isRunning())) {
        const platform::SharedTask<> load = store->loadTask();
        const platform::SharedTask<> push = store->pushTask();
        co_await load;
        co_await push;
    }
    if (!store) {
        --g_retiring;
        co_return;
    }
    // Counted until it is gone, not until it is asked to go: up to then it still answers the
    // shared rates' announcements with the client and keychain it was made with.
    QObject::connect(store, &QObject::destroyed, [] { --g_retiring; });
    // Later still: the store's own signal handlers may be on the stack right now.
    store->deleteLater();
}

void AppModel::bindAuthenticated(const server::Account& account, std::optional<QString> directory,
                                 std::unique_ptr<store::EarlyCacheRead> early)
{
    const QString key = accountKey(account);
    if (!account.isAdmin.value_or(false)) dropAdmin();

    if (m_store && m_storeAccountKey == key) {
        // Not kept and not cancelled by later bindings: the store skips a pull younger than 60 s.
        reloadStore(QPointer<store::AppDataStore>(m_store.get()));
        if (m_services.scheduleWidgetSnapshot) m_services.scheduleWidgetSnapshot();
        return;
    }

    closeTransientState();
    lockApp();
    // Another account than the one bound: what the agent holds and shows of that one goes, before
    // anything of the new one can be handed over.
    if (m_storeAccountKey && *m_storeAccountKey != key && m_services.resetReminders) m_services.resetReminders();
    m_storeAccountKey = key;
    dropAdmin();
    m_bindingLoad.cancel();
    retireStore(std::move(m_store));
    m_store = std::make_unique<store::AppDataStore>(m_client, m_effects, std::move(directory), nullptr, std::move(early));
    m_store->setEditGate([model = QPointer<AppModel>(this)] { return model && model->canEdit(); });
    Q_EMIT storeChanged();
    m_bindingLoad = platform::SharedTask<>::start(
        [model = QPointer<AppModel>(this), bound = QPointer<store::AppDataStore>(m_store.get())](
            platform::CancellationToken cancel) { return loadStore(model, bound, std::move(cancel)); });
}

void AppModel::dropUnconfirmedAccount()
{
    m_bindingLoad.cancel();
    m_bindingLoad = {};
    if (m_store) {
        // Whatever the old store still has running drops its result.
        platform::advanceAccountGeneration();
        server::LocalAccountStorage::deactivate();
        if (m_services.resetCardArt) m_services.resetCardArt();
        if (m_services.clearWidgetSnapshot) m_services.clearWidgetSnapshot();
    }
    if (m_services.forgetWidgetDocument) m_services.forgetWidgetDocument();
    if (m_services.scheduleWidgetSnapshot) m_services.scheduleWidgetSnapshot();
    platform::UserDefaults::appGroup().remove(QStringLiteral("widget.pendingAddExpense"));
    if (m_services.resetReminders) m_services.resetReminders();
    closeTransientState();
    if (m_store) {
        retireStore(std::move(m_store));
        Q_EMIT storeChanged();
    }
    m_storeAccountKey.reset();
    dropAdmin();
}

QCoro::Task<> AppModel::loadStore(QPointer<AppModel> model, QPointer<store::AppDataStore> store,
                                  platform::CancellationToken cancel)
{
    if (!store) co_return;
    co_await store->awaitCacheRestore();
    // A slow restore of an earlier account never loads into a later one.
    if (cancel.isCancelled() || !model || !store || !model->isSignedIn() || model->store() != store.data()) co_return;
    co_await store->load();
}

QCoro::Task<> AppModel::reloadStore(QPointer<store::AppDataStore> store)
{
    if (!store) co_return;
    co_await store->reloadIfStale(60s);
}

void AppModel::showDemo(std::unique_ptr<store::AppDataStore> store)
{
    m_earlyCacheRead.reset();
    m_bindingLoad.cancel();
    m_bindingLoad = {};
    retireStore(std::move(m_store));
    m_store = std::move(store);
    m_storeAccountKey.reset();
    Q_EMIT storeChanged();
    setDemo(true);
}

void AppModel::unbindAccount()
{
    if (!m_store) return;
    m_bindingLoad.cancel();
    retireStore(std::move(m_store));
    m_bindingLoad = {};
    m_storeAccountKey.reset();
    Q_EMIT storeChanged();
}

}  // namespace pennrook::app
