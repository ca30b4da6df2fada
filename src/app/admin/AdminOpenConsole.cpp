#include "app/admin/AdminOpenConsole.h"

#include "app/admin/AdminAppConnection.h"
#include "app/admin/AdminApps.h"
#include "app/admin/AdminInboxLoader.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminReportsLoader.h"
#include "app/admin/AdminStore.h"
#include "app/admin/AdminTestersLoader.h"
#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "interface/AdminUsersAccess.h"

#include <QtCore/QPointer>

namespace pennrook::app::admin {

using namespace model::admin;

namespace {

AdminAppEntry openConsoleEntry(const AdminApp& app)
{
    return {app.id, app.name, app.baseURL, app.hasUsers, app.isBuiltIn()};
}

// The map's value under the key, if it holds one.
template <class Map, class Key>
std::optional<typename Map::mapped_type> openConsoleValue(const Map& map, const Key& key)
{
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional(*it);
}

// What the users page reads and starts: the store's accounts.
class AdminOpenUsers final : public AdminUsersAccess {
public:
    explicit AdminOpenUsers(AdminStore& store) : m_store(store)
    {
        connect(&store, &AdminStore::usersChanged, this, &AdminUsersAccess::usersChanged);
        connect(&store, &AdminStore::progressChanged, this, &AdminUsersAccess::usersChanged);
        connect(&store, &AdminStore::accountsChanged, this, &AdminUsersAccess::accountsChanged);
    }

    bool isOpen() const override { return true; }
    QList<AdminUser> users() const override { return m_store.users(); }
    bool isLoadingUsers() const override { return m_store.isLoadingUsers(); }
    bool hasPendingUserPages() const override { return m_store.hasMoreUsers(); }
    QString userSearch() const override { return m_store.userSearch(); }
    void setUserSearch(const QString& search) override { m_store.setUserSearch(search); }
    QCoro::Task<> reloadUsers() override { return m_store.loadUsers(std::nullopt, false); }

    std::optional<AdminUser> knownUser(const QString& rowKey) const override { return m_store.knownUser(rowKey); }
    std::optional<AdminUserDetail> detail(qint64 id) const override { return openConsoleValue(m_store.details(), id); }
    std::optional<AdminUserHistory> history(const QString& rowKey) const override
    {
        return openConsoleValue(m_store.histories(), rowKey);
    }
    std::optional<QString> historyFailure(const QString& rowKey) const override
    {
        return openConsoleValue(m_store.historyFailures(), rowKey);
    }
    bool isLoadingDetail(const QString& rowKey) const override { return m_store.loadingDetails().contains(rowKey); }
    bool hasLoadedDetail(const QString& rowKey) const override { return m_store.loadedDetails().contains(rowKey); }
    QCoro::Task<> loadHistory(AdminUser user, bool force) override { return m_store.loadHistory(std::move(user), force); }
    void cancelHistory(const AdminUser& user) override { m_store.cancelHistory(user); }
    QCoro::Task<> openUser(qint64 id) override { (void)co_await m_store.openUser(id); }
    QCoro::Task<std::optional<AdminUser>> findAccount(AdminActivityEvent event) override
    {
        return m_store.findBuyer(std::move(event));
    }

    bool canChange(const AdminUser& user) const override { return !AdminStore::accountActionRefusal(user); }
    QCoro::Task<bool> changeUsername(AdminUser user, QString username) override
    {
        return m_store.changeUsername(std::move(user), std::move(username));
    }
    QCoro::Task<bool> setPassword(AdminUser user, QString password) override
    {
        return m_store.setPassword(std::move(user), std::move(password));
    }
    QCoro::Task<bool> deleteUser(AdminUser user) override { return m_store.deleteUser(std::move(user)); }

private:
    AdminStore& m_store;
};

// What the overview, downloads, retention and testers pages read and start: the store's reports,
// testers and per-app figures.
class AdminOpenGrowth final : public AdminGrowthAccess {
public:
    explicit AdminOpenGrowth(AdminStore& store) : m_store(store), m_reports(store.reports()), m_testers(store.testers())
    {
        AdminReportsLoader& reports = store.reports();
        connect(&reports, &AdminReportsLoader::downloadsChanged, this, &AdminGrowthAccess::downloadsChanged);
        connect(&reports, &AdminReportsLoader::countryDownloadsChanged, this, &AdminGrowthAccess::downloadsChanged);
        connect(&reports, &AdminReportsLoader::growthUnavailableChanged, this, &AdminGrowthAccess::downloadsChanged);
        connect(&reports, &AdminReportsLoader::growthUnavailableChanged, this, &AdminGrowthAccess::retentionChanged);
        connect(&reports, &AdminReportsLoader::retentionChanged, this, &AdminGrowthAccess::retentionChanged);
        for (auto changed : {&AdminStore::dailyChanged, &AdminStore::usersChanged, &AdminStore::revenueChanged,
                             &AdminStore::periodChanged})
            connect(&store, changed, this, &AdminGrowthAccess::figuresChanged);
        connect(&reports, &AdminReportsLoader::overviewRollingChanged, this, &AdminGrowthAccess::figuresChanged);
        connect(&m_testers, &AdminTestersLoader::testersChanged, this, &AdminGrowthAccess::testersChanged);
        connect(&m_testers, &AdminTestersLoader::loadingMoreChanged, this, &AdminGrowthAccess::testersChanged);
    }

    std::optional<AdminDownloads> downloads() const override { return m_reports.downloads(); }
    AdminDownloadsRange downloadsRange() const override { return m_reports.downloadsRange(); }
    QCoro::Task<> setDownloadsRange(AdminDownloadsRange range) override { return m_reports.setDownloadsRange(range); }
    std::optional<AdminDownloads> countryDownloads(const QString& code) const override
    {
        return openConsoleValue(m_reports.countryDownloads(), code);
    }
    QCoro::Task<> loadCountryDownloads(QString code) override { return m_reports.loadCountryDownloads(std::move(code)); }
    std::optional<AdminRetention> retention() const override { return m_reports.retention(); }
    bool growthUnavailable() const override { return m_reports.growthUnavailable(); }

    QMap<QString, QList<AdminDailyPoint>> dailyByApp() const override { return m_store.dailyByApp(); }
    QList<AdminDailyPoint> daily() const override { return m_store.daily(); }
    std::optional<AdminTierCounts> tierCounts() const override { return m_store.tierCounts(); }
    std::optional<qint64> totalAccounts() const override { return m_store.totalAccounts(); }
    std::optional<qint64> online() const override { return m_store.online(); }
    std::optional<AdminUsersTotals> usersTotals(const QStringList& appIds) const override
    {
        return m_store.usersTotals(appIds);
    }
    std::optional<AdminRevenue> revenuePage(const QString& appId) const override { return m_store.revenuePage(appId); }
    bool hasRevenueForAllApps() const override { return m_store.hasRevenueForAllApps(); }
    bool overviewRolling() const override { return m_reports.overviewRolling(); }
    void setOverviewRolling(bool rolling) override { m_reports.setOverviewRolling(rolling); }
    AdminPeriod period() const override { return m_store.period(); }
    QCoro::Task<> selectPeriod(AdminPeriod period) override { return m_store.selectPeriod(period); }

    QList<AdminTester> testers() const override { return m_testers.testers(); }
    std::optional<AdminTesterStats> testerStats() const override { return m_testers.stats(); }
    bool hasMoreTesters() const override { return m_testers.hasMore(); }
    bool isLoadingMoreTesters() const override { return m_testers.isLoadingMore(); }
    QCoro::Task<> loadMoreTesters() override { return m_testers.loadMoreTesters(); }
    QCoro::Task<bool> markTestersAdded(QList<qint64> ids) override { return m_testers.markTestersAdded(std::move(ids)); }
    QCoro::Task<bool> sendInstallEmail(QList<qint64> ids) override { return m_testers.sendInstallEmail(std::move(ids)); }
    QCoro::Task<bool> deleteTester(qint64 id) override { return m_testers.deleteTester(id); }

private:
    AdminStore& m_store;
    AdminReportsLoader& m_reports;
    AdminTestersLoader& m_testers;
};

// The rest of the console: the store's state, its apps and its inboxes.
class AdminOpenConsole final : public AdminConsoleAccess {
public:
    explicit AdminOpenConsole(AdminStore& store)
        : m_store(store), m_apps(store.apps()), m_inbox(store.inbox()), m_users(store)
    {
        // A change of the store reaches the users access first, then the console, then the growth
        // access, in the order the pages have always heard it.
        connect(&store, &AdminStore::summaryChanged, this, &AdminConsoleAccess::dataChanged);
        connect(&store, &AdminStore::revenueChanged, this, &AdminConsoleAccess::dataChanged);
        connect(&store, &AdminStore::failuresChanged, this, &AdminConsoleAccess::failuresChanged);
        connect(&store, &AdminStore::actionErrorChanged, this, &AdminConsoleAccess::actionErrorChanged);
        connect(&store, &AdminStore::progressChanged, this, &AdminConsoleAccess::progressChanged);
        for (auto changed : {&AdminApps::appsChanged, &AdminApps::scopeChanged, &AdminApps::fixtureChanged})
            connect(&m_apps, changed, this, &AdminConsoleAccess::appsChanged);
        connect(&store, &AdminStore::dailyChanged, this, &AdminConsoleAccess::dataChanged);
        connect(&store, &AdminStore::periodChanged, this, &AdminConsoleAccess::dataChanged);
        for (auto [from, to] : {std::pair{&AdminInboxLoader::alertsChanged, &AdminConsoleAccess::alertsChanged},
                                std::pair{&AdminInboxLoader::feedbackChanged, &AdminConsoleAccess::feedbackChanged},
                                std::pair{&AdminInboxLoader::errorsChanged, &AdminConsoleAccess::errorsChanged}}) {
            connect(&m_inbox, from, this, to);
            connect(&m_inbox, from, this, &AdminConsoleAccess::dataChanged);
        }
        connect(&store, &AdminStore::periodChanged, this, &AdminConsoleAccess::periodChanged);
        m_growth = std::make_unique<AdminOpenGrowth>(store);
    }

    bool isOpen() const override { return true; }
    std::optional<AdminSummary> summary() const override { return m_store.summary(); }
    std::optional<AdminRevenue> revenue() const override { return m_store.revenue(); }
    std::optional<QString> pageFailure(AdminPage page) const override { return m_store.pageFailure(page); }
    std::optional<QString> appFailure(AdminPage page, const QString& appId) const override
    {
        return m_store.appFailure(page, appId);
    }
    std::optional<QString> actionError() const override { return m_store.actionError(); }
    void setActionError(std::optional<QString> text) override { m_store.setActionError(std::move(text)); }
    std::optional<QDateTime> lastUpdated() const override { return m_store.lastUpdated(); }
    bool isRefreshing() const override { return m_store.isRefreshing(); }
    AdminPage currentPage() const override { return m_store.currentPage(); }
    bool isFixture() const override { return m_store.isFixture(); }
    // The store ends its own loads when it goes (sign-out), the refreshes under way among them.
    QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) override
    {
        return m_store.refresh(page, automatic, ifStale);
    }
    QCoro::Task<> reload(AdminPage page) override { return m_store.reload(page); }

    QList<AdminAppEntry> apps() const override
    {
        QList<AdminAppEntry> entries;
        for (const AdminApp& app : m_apps.apps()) entries.append(openConsoleEntry(app));
        return entries;
    }
    bool appsAreFixture() const override { return m_apps.isFixture(); }
    bool showsAllApps() const override { return m_apps.showsAllApps(); }
    QString currentAppId() const override { return m_apps.current().id; }
    void selectScope(const QString& scope) override { m_apps.selectScope(scope); }
    bool acceptsAddress(const QString& typed) const override { return normalizedBaseURL(typed).has_value(); }
    QCoro::Task<QSet<QString>> appsWithKeys() override;
    QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                         platform::CancellationToken cancellation) override;
    QCoro::Task<bool> removeApp(QString id) override { return m_apps.remove(std::move(id)); }

    QList<AdminDailyPoint> daily() const override { return m_store.daily(); }
    QList<AppRevenue> revenueByApp() const override
    {
        QList<AppRevenue> out;
        for (const auto& figure : m_store.revenueByApp())
            out.append({openConsoleEntry(figure.app), figure.value, m_store.revenuePage(figure.app.id)});
        return out;
    }
    RevenueFigures revenueFigures() const override { return m_store.revenueFigures(); }
    QList<AdminActivityEvent> activity() const override { return m_store.activity(); }
    bool hasMoreActivity() const override { return m_store.hasMoreActivity(); }
    QCoro::Task<> loadMoreActivity() override { return m_store.loadMoreActivity(); }
    QSet<QString> dismissedPendingPayments() const override { return m_store.dismissedPendingPayments(); }
    void dismissPendingPayments(const QSet<QString>& ids) override { m_store.dismissPendingPayments(ids); }
    QCoro::Task<std::optional<AdminUser>> findBuyer(AdminActivityEvent event) override
    {
        return m_store.findBuyer(std::move(event));
    }

    AdminQueueStats queueStats() const override
    {
        return {.feedback = m_inbox.feedbackStats(),
                .testers = m_store.testers().stats(),
                .errors = m_inbox.errorStats(),
                .unreadAlerts = m_inbox.unreadAlerts()};
    }
    bool isLoadingMore() const override { return m_store.isLoadingMore(); }
    QList<AdminAlert> alerts() const override { return m_inbox.alerts(); }
    std::optional<qint64> alertsCursor() const override { return m_inbox.alertsCursor(); }
    QCoro::Task<> loadOlderAlerts() override { return m_inbox.loadAlerts(true); }
    QCoro::Task<> markShownAlertsRead() override { return m_inbox.markShownAlertsRead(); }
    QCoro::Task<bool> sendTestAlert() override { return m_inbox.sendTestAlert(); }
    QList<AdminFeedbackItem> feedback() const override { return m_inbox.feedback(); }
    std::optional<AdminFeedbackStats> feedbackStats() const override { return m_inbox.feedbackStats(); }
    std::optional<qint64> feedbackCursor() const override { return m_inbox.feedbackCursor(); }
    QCoro::Task<> loadMoreFeedback() override { return m_inbox.loadMoreFeedback(); }
    QCoro::Task<bool> setFeedbackStatus(qint64 id, bool done) override { return m_inbox.setFeedbackStatus(id, done); }
    QCoro::Task<bool> deleteFeedback(qint64 id) override { return m_inbox.deleteFeedback(id); }
    QList<AdminErrorEntry> errors() const override { return m_inbox.errors(); }
    std::optional<AdminErrorStats> errorStats() const override { return m_inbox.errorStats(); }
    std::optional<qint64> errorsCursor() const override { return m_inbox.errorsCursor(); }
    QCoro::Task<> loadMoreErrors() override { return m_inbox.loadMoreErrors(); }
    QCoro::Task<bool> deleteErrorEntry(qint64 id) override { return m_inbox.deleteErrorEntry(id); }
    QCoro::Task<bool> clearErrorLog() override { return m_inbox.clearErrorLog(); }
    AdminPeriod period() const override { return m_store.period(); }
    QCoro::Task<> selectPeriod(AdminPeriod period) override { return m_store.selectPeriod(period); }

    AdminGrowthAccess& growth() override { return *m_growth; }
    AdminUsersAccess& users() override { return m_users; }

private:
    AdminStore& m_store;
    AdminApps& m_apps;
    AdminInboxLoader& m_inbox;
    AdminOpenUsers m_users;
    std::unique_ptr<AdminOpenGrowth> m_growth;
};

QCoro::Task<QSet<QString>> AdminOpenConsole::appsWithKeys()
{
    QStringList ids;
    for (const AdminApp& app : m_apps.apps())
        if (!app.isBuiltIn()) ids.append(app.id);
    AdminKeyStore& keys = m_apps.keys();  // the process's: it outlives the console
    const QMap<QString, QString> held = co_await keys.readKeys(std::move(ids));
    QSet<QString> found;
    for (auto it = held.cbegin(); it != held.cend(); ++it) found.insert(it.key());
    co_return found;
}

// The check may outlast the console (sign-out): the registry is held weakly and nothing of this
// object is touched once it runs.
QCoro::Task<std::expected<void, QString>> AdminOpenConsole::connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                                       platform::CancellationToken cancellation)
{
    std::optional<AdminApp> existing;
    if (reconnect) {
        existing = m_apps.app(*reconnect);
        if (!existing) co_return std::unexpected(QString());
    }
    AdminAppDraft draft{form.name, form.server, form.key, form.hasUsers};
    QPointer<AdminApps> apps(&m_apps);
    RemoteRequesterFactory remote = m_store.remoteRequesters();
    auto connected = co_await connectAdminApp(apps, std::move(draft), std::move(existing), std::move(remote),
                                            std::move(cancellation));
    if (!connected) co_return std::unexpected(connected.error());
    co_return {};
}

}  // namespace

std::unique_ptr<AdminConsoleAccess> openAdminConsole(AdminStore& store) { return std::make_unique<AdminOpenConsole>(store); }

}  // namespace pennrook::app::admin
