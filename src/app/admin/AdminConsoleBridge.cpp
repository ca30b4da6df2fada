#include "app/admin/AdminConsoleBridge.h"

#include "app/admin/AdminAppConnection.h"
#include "app/admin/AdminApps.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminStore.h"

namespace pennrook::app::admin {

namespace {

AdminAppEntry entryOf(const AdminApp& app) { return {app.id, app.name, app.baseURL, app.hasUsers, app.isBuiltIn()}; }

}  // namespace

AdminConsoleBridge::AdminConsoleBridge(QObject* parent) : AdminConsoleAccess(parent) {}

AdminConsoleBridge::~AdminConsoleBridge() = default;

void AdminConsoleBridge::attach(AdminStore* store)
{
    if (store == m_store.data()) return;
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_store = store;
    m_users.attach(store);
    if (store) {
        AdminApps& apps = store->apps();
        m_links = {
            connect(store, &AdminStore::summaryChanged, this, &AdminConsoleAccess::dataChanged),
            connect(store, &AdminStore::revenueChanged, this, &AdminConsoleAccess::dataChanged),
            connect(store, &AdminStore::failuresChanged, this, &AdminConsoleAccess::failuresChanged),
            connect(store, &AdminStore::actionErrorChanged, this, &AdminConsoleAccess::actionErrorChanged),
            connect(store, &AdminStore::progressChanged, this, &AdminConsoleAccess::progressChanged),
            connect(&apps, &AdminApps::appsChanged, this, &AdminConsoleAccess::appsChanged),
            connect(&apps, &AdminApps::scopeChanged, this, &AdminConsoleAccess::appsChanged),
            connect(&apps, &AdminApps::fixtureChanged, this, &AdminConsoleAccess::appsChanged),
            connect(store, &AdminStore::dailyChanged, this, &AdminConsoleAccess::dataChanged),
            connect(store, &AdminStore::periodChanged, this, &AdminConsoleAccess::dataChanged),
            // The console is dropped without a word to the bridge: its store's end says so.
            connect(store, &QObject::destroyed, this, [this] {
                m_links.clear();
                m_growth.attach(nullptr);
                Q_EMIT openChanged();
            }),
        };
        m_links += inboxLinks(store);
    }
    m_growth.attach(store);
    Q_EMIT openChanged();
}

bool AdminConsoleBridge::isOpen() const { return m_store != nullptr; }

std::optional<model::admin::AdminSummary> AdminConsoleBridge::summary() const
{
    return m_store ? m_store->summary() : std::nullopt;
}

std::optional<model::admin::AdminRevenue> AdminConsoleBridge::revenue() const
{
    return m_store ? m_store->revenue() : std::nullopt;
}

std::optional<QString> AdminConsoleBridge::pageFailure(AdminPage page) const
{
    return m_store ? m_store->pageFailure(page) : std::nullopt;
}

std::optional<QString> AdminConsoleBridge::appFailure(AdminPage page, const QString& appId) const
{
    return m_store ? m_store->appFailure(page, appId) : std::nullopt;
}

std::optional<QString> AdminConsoleBridge::actionError() const
{
    return m_store ? m_store->actionError() : std::nullopt;
}

void AdminConsoleBridge::setActionError(std::optional<QString> text)
{
    if (m_store) m_store->setActionError(std::move(text));
}

std::optional<QDateTime> AdminConsoleBridge::lastUpdated() const
{
    return m_store ? m_store->lastUpdated() : std::nullopt;
}

bool AdminConsoleBridge::isRefreshing() const { return m_store && m_store->isRefreshing(); }

AdminPage AdminConsoleBridge::currentPage() const { return m_store ? m_store->currentPage() : AdminPage::revenue; }

bool AdminConsoleBridge::isFixture() const { return m_store && m_store->isFixture(); }

// The store may go while a page is loading (sign-out): it ends its own loads then, and the guard
// keeps a refresh started after that from reaching it.
QCoro::Task<> AdminConsoleBridge::refresh(AdminPage page, bool automatic, bool ifStale)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return;
    co_await store->refresh(page, automatic, ifStale);
}

QCoro::Task<> AdminConsoleBridge::reload(AdminPage page)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return;
    co_await store->reload(page);
}

QList<AdminAppEntry> AdminConsoleBridge::apps() const
{
    QList<AdminAppEntry> entries;
    if (!m_store) return entries;
    for (const AdminApp& app : m_store->apps().apps()) entries.append(entryOf(app));
    return entries;
}

bool AdminConsoleBridge::appsAreFixture() const { return m_store && m_store->apps().isFixture(); }

bool AdminConsoleBridge::showsAllApps() const { return m_store && m_store->apps().showsAllApps(); }

QString AdminConsoleBridge::currentAppId() const
{
    return m_store ? m_store->apps().current().id : AdminApp::builtIn().id;
}

void AdminConsoleBridge::selectScope(const QString& scope)
{
    if (m_store) m_store->apps().selectScope(scope);
}

bool AdminConsoleBridge::acceptsAddress(const QString& typed) const { return normalizedBaseURL(typed).has_value(); }

QCoro::Task<QSet<QString>> AdminConsoleBridge::appsWithKeys()
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return {};
    QStringList ids;
    for (const AdminApp& app : store->apps().apps())
        if (!app.isBuiltIn()) ids.append(app.id);
    AdminKeyStore& keys = store->apps().keys();  // the process's: it outlives the console
    const QMap<QString, QString> held = co_await keys.readKeys(std::move(ids));
    QSet<QString> found;
    for (auto it = held.cbegin(); it != held.cend(); ++it) found.insert(it.key());
    co_return found;
}

QCoro::Task<std::expected<void, QString>> AdminConsoleBridge::connectApp(AdminAppForm form,
                                                                         std::optional<QString> reconnect,
                                                                         platform::CancellationToken cancellation)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return std::unexpected(QString());
    std::optional<AdminApp> existing;
    if (reconnect) {
        existing = store->apps().app(*reconnect);
        if (!existing) co_return std::unexpected(QString());
    }
    AdminAppDraft draft{form.name, form.server, form.key, form.hasUsers};
    QPointer<AdminApps> apps(&store->apps());
    RemoteRequesterFactory remote = store->remoteRequesters();
    auto connected = co_await connectAdminApp(apps, std::move(draft), std::move(existing), std::move(remote),
                                            std::move(cancellation));
    if (!connected) co_return std::unexpected(connected.error());
    co_return {};
}

QCoro::Task<bool> AdminConsoleBridge::removeApp(QString id)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return true;
    QPointer<AdminApps> apps(&store->apps());
    co_return co_await apps->remove(std::move(id));
}

}  // namespace pennrook::app::admin

namespace pennrook::app::admin {

// ---- revenue and purchases -----------------------------------------------------------------------

model::admin::AdminPeriod AdminConsoleBridge::period() const
{
    return m_store ? m_store->period() : model::admin::AdminPeriod::allTime();
}

QCoro::Task<> AdminConsoleBridge::selectPeriod(model::admin::AdminPeriod period)
{
    if (QPointer<AdminStore> store = m_store) co_await store->selectPeriod(period);
}

QList<model::admin::AdminDailyPoint> AdminConsoleBridge::daily() const
{
    return m_store ? m_store->daily() : QList<model::admin::AdminDailyPoint>();
}

QList<AdminConsoleAccess::AppRevenue> AdminConsoleBridge::revenueByApp() const
{
    QList<AppRevenue> out;
    if (!m_store) return out;
    for (const auto& figure : m_store->revenueByApp())
        out.append({entryOf(figure.app), figure.value, m_store->revenuePage(figure.app.id)});
    return out;
}

model::admin::RevenueFigures AdminConsoleBridge::revenueFigures() const
{
    return m_store ? m_store->revenueFigures() : model::admin::RevenueFigures();
}

QList<model::admin::AdminActivityEvent> AdminConsoleBridge::activity() const
{
    return m_store ? m_store->activity() : QList<model::admin::AdminActivityEvent>();
}

bool AdminConsoleBridge::hasMoreActivity() const { return m_store && m_store->hasMoreActivity(); }

bool AdminConsoleBridge::isLoadingMore() const { return m_store && m_store->isLoadingMore(); }

QCoro::Task<> AdminConsoleBridge::loadMoreActivity()
{
    if (QPointer<AdminStore> store = m_store) co_await store->loadMoreActivity();
}

QSet<QString> AdminConsoleBridge::dismissedPendingPayments() const
{
    return m_store ? m_store->dismissedPendingPayments() : QSet<QString>();
}

void AdminConsoleBridge::dismissPendingPayments(const QSet<QString>& ids)
{
    if (m_store) m_store->dismissPendingPayments(ids);
}

QCoro::Task<std::optional<model::admin::AdminUser>> AdminConsoleBridge::findBuyer(model::admin::AdminActivityEvent event)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return std::nullopt;
    co_return co_await store->findBuyer(std::move(event));
}

}  // namespace pennrook::app::admin
