/*
 * Puts one AdminStore behind the three interfaces the admin views use: console, growth and users.
 * Calls go down to the store or to its apps, inbox, reports and testers parts, and changes come
 * back up as signals connected straight to the interfaces' own signals. State is read through
 * tables of small functions that look at the store when called, so a view that hears a signal has
 * to read again to see the new state. The console object owns the other two accesses, and all
 * three keep plain references into the store, which must outlive them.
 */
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

// The entry is filled at the time of the call, with isBuiltIn() turned into a plain value, so a
// later change of the app shows only in entries made after it.
AdminAppEntry openConsoleEntry(const AdminApp& app)
{
    return {app.id, app.name, app.baseURL, app.hasUsers, app.isBuiltIn()};
}

// The map's value under the key, if it holds one.
template <class Map, class Key>
std::optional<typename Map::mapped_type> openConsoleValue(const Map& map, const Key& key)
{
    // One lookup serves both the test and the value, and constFind never adds a missing key. The
    // optional holds a copy, so the caller's value stays usable after the store changes its map.
    const auto it = map.constFind(key);
    return it == map.cend() ? std::nullopt : std::optional(*it);
}

// What the users page reads and starts: the store's accounts.
class AdminOpenUsers final : public AdminUsersAccess {
public:
    explicit AdminOpenUsers(AdminStore& store) : m_store(store)
    {
        // Signals are connected to signals, so no slot stands between. With this as the receiver,
        // each connection ends when either the store or this access is destroyed.
        connect(&store, &AdminStore::usersChanged, this, &AdminUsersAccess::usersChanged);
        // Progress is told as usersChanged too, so a view that listens for that one signal also
        // reads isLoadingUsers and hasPendingUserPages again when progress moves.
        connect(&store, &AdminStore::progressChanged, this, &AdminUsersAccess::usersChanged);
        connect(&store, &AdminStore::accountsChanged, this, &AdminUsersAccess::accountsChanged);
        m_readers.isOpen = [] { return true; };
        // The functions capture this and go through m_store on each call, so they give what the
        // store holds at that moment. They work only while this object lives; a copy of the table
        // must not be called after it is gone.
        m_readers.users = [this] { return m_store.users(); };
        m_readers.isLoadingUsers = [this] { return m_store.isLoadingUsers(); };
        m_readers.hasPendingUserPages = [this] { return m_store.hasMoreUsers(); };
        m_readers.userSearch = [this] { return m_store.userSearch(); };
    }

    void setUserSearch(const QString& search) override { m_store.setUserSearch(search); }
    // Hands back the store's own task instead of awaiting it, so no coroutine of this class is
    // left waiting on the load.
    QCoro::Task<> reloadUsers() override { return m_store.loadUsers(std::nullopt, false); }

    std::optional<AdminUser> knownUser(const QString& rowKey) const override { return m_store.knownUser(rowKey); }
    // Details are looked up by the numeric id, while histories, their failures and the loading
    // marks go by row key; the two kinds of key cannot be swapped.
    std::optional<AdminUserDetail> detail(qint64 id) const override { return openConsoleValue(m_store.details(), id); }
    std::optional<AdminUserHistory> history(const QString& rowKey) const override
    {
        return openConsoleValue(m_store.histories(), rowKey);
    }
    std::optional<QString> historyFailure(const QString& rowKey) const override
    {
        return openConsoleValue(m_store.historyFailures(), rowKey);
    }
    // Loading and loaded are two separate sets. A row in neither has no load under way and none
    // counted as done.
    bool isLoadingDetail(const QString& rowKey) const override { return m_store.loadingDetails().contains(rowKey); }
    bool hasLoadedDetail(const QString& rowKey) const override { return m_store.loadedDetails().contains(rowKey); }
    QCoro::Task<> loadHistory(AdminUser user, bool force) override { return m_store.loadHistory(std::move(user), force); }
    void cancelHistory(const AdminUser& user) override { m_store.cancelHistory(user); }
    // Unlike its neighbours this has to await, to turn the store's optional result into a yes or
    // no. m_store is used only before the wait, and nothing of this object is touched after it.
    QCoro::Task<bool> openUser(QString rowKey) override { co_return (co_await m_store.openUser(std::move(rowKey))).has_value(); }
    QCoro::Task<std::optional<AdminUser>> findAccount(AdminActivityEvent event) override
    {
        return m_store.findBuyer(std::move(event));
    }

    // The store's rule answers with a refusal or with nothing, so an account can be changed
    // exactly when there is no refusal. The rule is static and depends on the account passed in,
    // not on this store object.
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

    const AdminUsersReaders& readers() const override { return m_readers; }

private:
    AdminStore& m_store;
    AdminUsersReaders m_readers;
};

// What the overview, downloads, retention and testers pages read and start: the store's reports,
// testers and per-app figures.
class AdminOpenGrowth final : public AdminGrowthAccess {
public:
    // The two loaders are bound once, here, and later reads go straight to them. This relies on
    // the store keeping the same loader objects for as long as this access lives.
    explicit AdminOpenGrowth(AdminStore& store) : m_store(store), m_reports(store.reports()), m_testers(store.testers())
    {
        AdminReportsLoader& reports = store.reports();
        connect(&reports, &AdminReportsLoader::downloadsChanged, this, &AdminGrowthAccess::downloadsChanged);
        connect(&reports, &AdminReportsLoader::countryDownloadsChanged, this, &AdminGrowthAccess::downloadsChanged);
        // A change of growthUnavailable goes out twice, as downloadsChanged and as
        // retentionChanged, so a view that listens for only one of them still hears it.
        connect(&reports, &AdminReportsLoader::growthUnavailableChanged, this, &AdminGrowthAccess::downloadsChanged);
        connect(&reports, &AdminReportsLoader::growthUnavailableChanged, this, &AdminGrowthAccess::retentionChanged);
        connect(&reports, &AdminReportsLoader::retentionChanged, this, &AdminGrowthAccess::retentionChanged);
        // The braced list compiles only while these signals share one signature, so a signal with
        // other parameters needs a connect of its own. Nothing is merged: if the store emits two
        // of them in one step, figuresChanged goes out twice.
        for (auto changed : {&AdminStore::dailyChanged, &AdminStore::usersChanged, &AdminStore::revenueChanged,
                             &AdminStore::periodChanged})
            connect(&store, changed, this, &AdminGrowthAccess::figuresChanged);
        connect(&reports, &AdminReportsLoader::overviewRollingChanged, this, &AdminGrowthAccess::figuresChanged);
        connect(&m_testers, &AdminTestersLoader::testersChanged, this, &AdminGrowthAccess::testersChanged);
        connect(&m_testers, &AdminTestersLoader::loadingMoreChanged, this, &AdminGrowthAccess::testersChanged);
        m_readers.downloads = [this] { return m_reports.downloads(); };
        m_readers.downloadsRange = [this] { return m_reports.downloadsRange(); };
        m_readers.retention = [this] { return m_reports.retention(); };
        m_readers.growthUnavailable = [this] { return m_reports.growthUnavailable(); };
        m_readers.dailyByApp = [this] { return m_store.dailyByApp(); };
        m_readers.daily = [this] { return m_store.daily(); };
        m_readers.tierCounts = [this] { return m_store.tierCounts(); };
        m_readers.totalAccounts = [this] { return m_store.totalAccounts(); };
        m_readers.online = [this] { return m_store.online(); };
        m_readers.hasRevenueForAllApps = [this] { return m_store.hasRevenueForAllApps(); };
        m_readers.overviewRolling = [this] { return m_reports.overviewRolling(); };
        m_readers.period = [this] { return m_store.period(); };
        m_readers.testers = [this] { return m_testers.testers(); };
        m_readers.testerStats = [this] { return m_testers.stats(); };
        m_readers.hasMoreTesters = [this] { return m_testers.hasMore(); };
        m_readers.isLoadingMoreTesters = [this] { return m_testers.isLoadingMore(); };
    }

    // A new range can be heard twice as downloadsChanged: at once for the choice itself, when
    // downloads() may still hold the old range's report, and again when a reply differs from the
    // report held.
    QCoro::Task<> setDownloadsRange(AdminDownloadsRange range) override { return m_reports.setDownloadsRange(range); }
    std::optional<AdminDownloads> countryDownloads(const QString& code) const override
    {
        // Gives none for a country whose report has not been stored. When one is stored, the
        // loader's countryDownloadsChanged reaches the views as downloadsChanged.
        return openConsoleValue(m_reports.countryDownloads(), code);
    }
    QCoro::Task<> loadCountryDownloads(QString code) override { return m_reports.loadCountryDownloads(std::move(code)); }

    std::optional<AdminUsersTotals> usersTotals(const QStringList& appIds) const override
    {
        return m_store.usersTotals(appIds);
    }
    std::optional<AdminRevenue> revenuePage(const QString& appId) const override { return m_store.revenuePage(appId); }
    // The choice comes back as figuresChanged through the loader's overviewRollingChanged. Setting
    // the value already in use emits nothing.
    void setOverviewRolling(bool rolling) override { m_reports.setOverviewRolling(rolling); }
    QCoro::Task<> selectPeriod(AdminPeriod period) override { return m_store.selectPeriod(period); }

    QCoro::Task<> loadMoreTesters() override { return m_testers.loadMoreTesters(); }
    QCoro::Task<bool> markTestersAdded(QList<qint64> ids) override { return m_testers.markTestersAdded(std::move(ids)); }
    QCoro::Task<bool> sendInstallEmail(QList<qint64> ids) override { return m_testers.sendInstallEmail(std::move(ids)); }
    QCoro::Task<bool> deleteTester(qint64 id) override { return m_testers.deleteTester(id); }

    const AdminGrowthReaders& readers() const override { return m_readers; }

private:
    AdminStore& m_store;
    AdminReportsLoader& m_reports;
    AdminTestersLoader& m_testers;
    AdminGrowthReaders m_readers;
};

// The rest of the console: the store's state, its apps and its inboxes.
class AdminOpenConsole final : public AdminConsoleAccess {
public:
    // m_users is built in the initializer list, before any connect below runs. Receivers are
    // called in the order they were connected, so one progressChanged of the store goes out as the
    // users access's usersChanged first and as the console's progressChanged second.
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
        // A change of the scope or of the sample-data state is told as appsChanged too, because
        // currentAppId, showsAllApps and appsAreFixture are read along with the list of apps.
        for (auto changed : {&AdminApps::appsChanged, &AdminApps::scopeChanged, &AdminApps::fixtureChanged})
            connect(&m_apps, changed, this, &AdminConsoleAccess::appsChanged);
        connect(&store, &AdminStore::dailyChanged, this, &AdminConsoleAccess::dataChanged);
        connect(&store, &AdminStore::periodChanged, this, &AdminConsoleAccess::dataChanged);
        // Each inbox signal is passed on twice, first as its own kind and then as dataChanged. The
        // second is for views that show inbox numbers without the lists, such as those from
        // queueStats below.
        for (auto [from, to] : {std::pair{&AdminInboxLoader::alertsChanged, &AdminConsoleAccess::alertsChanged},
                                std::pair{&AdminInboxLoader::feedbackChanged, &AdminConsoleAccess::feedbackChanged},
                                std::pair{&AdminInboxLoader::errorsChanged, &AdminConsoleAccess::errorsChanged}}) {
            connect(&m_inbox, from, this, to);
            connect(&m_inbox, from, this, &AdminConsoleAccess::dataChanged);
        }
        connect(&store, &AdminStore::periodChanged, this, &AdminConsoleAccess::periodChanged);
        // Made only now so that its connections come after the console's. One periodChanged of the
        // store therefore goes out as dataChanged, then periodChanged, then the growth access's
        // figuresChanged. Moving this line up, or making the access a plain member, would change
        // that order.
        m_growth = std::make_unique<AdminOpenGrowth>(store);
        m_readers.isOpen = [] { return true; };
        m_readers.summary = [this] { return m_store.summary(); };
        m_readers.revenue = [this] { return m_store.revenue(); };
        m_readers.actionError = [this] { return m_store.actionError(); };
        m_readers.lastUpdated = [this] { return m_store.lastUpdated(); };
        m_readers.isRefreshing = [this] { return m_store.isRefreshing(); };
        m_readers.currentPage = [this] { return m_store.currentPage(); };
        m_readers.isFixture = [this] { return m_store.isFixture(); };
        // Builds a new list on each call, in the registry's order and with the built-in app
        // included; a caller that needs it several times does better to keep the result.
        m_readers.apps = [this] {
            QList<AdminAppEntry> entries;
            for (const AdminApp& app : m_apps.apps()) entries.append(openConsoleEntry(app));
            return entries;
        };
        m_readers.appsAreFixture = [this] { return m_apps.isFixture(); };
        m_readers.showsAllApps = [this] { return m_apps.showsAllApps(); };
        m_readers.currentAppId = [this] { return m_apps.current().id; };
        m_readers.daily = [this] { return m_store.daily(); };
        // Joins two parts of the store: each app's figure, and what revenuePage gives for the same
        // app id. The order is that of the store's figures.
        m_readers.revenueByApp = [this] {
            QList<AppRevenue> out;
            for (const auto& figure : m_store.revenueByApp())
                out.append({openConsoleEntry(figure.app), figure.value, m_store.revenuePage(figure.app.id)});
            return out;
        };
        m_readers.revenueFigures = [this] { return m_store.revenueFigures(); };
        m_readers.activity = [this] { return m_store.activity(); };
        m_readers.hasMoreActivity = [this] { return m_store.hasMoreActivity(); };
        m_readers.dismissedPendingPayments = [this] { return m_store.dismissedPendingPayments(); };
        m_readers.queueStats = [this] {
            // Gathers the counts from two loaders, the inbox and the testers, at the time of the
            // call, so that a view needs only one read for them.
            return AdminQueueStats{.feedback = m_inbox.feedbackStats(),
                                   .testers = m_store.testers().stats(),
                                   .errors = m_inbox.errorStats(),
                                   .unreadAlerts = m_inbox.unreadAlerts()};
        };
        m_readers.isLoadingMore = [this] { return m_store.isLoadingMore(); };
        m_readers.alerts = [this] { return m_inbox.alerts(); };
        m_readers.alertsCursor = [this] { return m_inbox.alertsCursor(); };
        m_readers.feedback = [this] { return m_inbox.feedback(); };
        m_readers.feedbackStats = [this] { return m_inbox.feedbackStats(); };
        m_readers.feedbackCursor = [this] { return m_inbox.feedbackCursor(); };
        m_readers.errors = [this] { return m_inbox.errors(); };
        m_readers.errorStats = [this] { return m_inbox.errorStats(); };
        m_readers.errorsCursor = [this] { return m_inbox.errorsCursor(); };
        m_readers.period = [this] { return m_store.period(); };
    }

    std::optional<QString> pageFailure(AdminPage page) const override { return m_store.pageFailure(page); }
    std::optional<QString> appFailure(AdminPage page, const QString& appId) const override
    {
        return m_store.appFailure(page, appId);
    }
    void setActionError(std::optional<QString> text) override { m_store.setActionError(std::move(text)); }
    // The store ends its own loads when it goes (sign-out), the refreshes under way among them.
    QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) override
    {
        return m_store.refresh(page, automatic, ifStale);
    }
    QCoro::Task<> reload(AdminPage page) override { return m_store.reload(page); }

    void selectScope(const QString& scope) override { m_apps.selectScope(scope); }
    // Tells only whether the typed text can be normalized; the normalized address itself is
    // dropped here.
    bool acceptsAddress(const QString& typed) const override { return normalizedBaseURL(typed).has_value(); }
    QCoro::Task<QSet<QString>> appsWithKeys() override;
    QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                         platform::CancellationToken cancellation) override;
    QCoro::Task<bool> removeApp(QString id) override { return m_apps.remove(std::move(id)); }

    QCoro::Task<> loadMoreActivity() override { return m_store.loadMoreActivity(); }
    void dismissPendingPayments(const QSet<QString>& ids) override { m_store.dismissPendingPayments(ids); }
    QCoro::Task<std::optional<AdminUser>> findBuyer(AdminActivityEvent event) override
    {
        return m_store.findBuyer(std::move(event));
    }

    QCoro::Task<> loadOlderAlerts() override { return m_inbox.loadAlerts(true); }
    QCoro::Task<> markShownAlertsRead() override { return m_inbox.markShownAlertsRead(); }
    QCoro::Task<bool> sendTestAlert() override { return m_inbox.sendTestAlert(); }
    QCoro::Task<> loadMoreFeedback() override { return m_inbox.loadMoreFeedback(); }
    QCoro::Task<bool> setFeedbackStatus(qint64 id, bool done) override { return m_inbox.setFeedbackStatus(id, done); }
    QCoro::Task<bool> deleteFeedback(qint64 id) override { return m_inbox.deleteFeedback(id); }
    QCoro::Task<> loadMoreErrors() override { return m_inbox.loadMoreErrors(); }
    QCoro::Task<bool> deleteErrorEntry(qint64 id) override { return m_inbox.deleteErrorEntry(id); }
    QCoro::Task<bool> clearErrorLog() override { return m_inbox.clearErrorLog(); }
    QCoro::Task<> selectPeriod(AdminPeriod period) override { return m_store.selectPeriod(period); }

    // m_growth is set in the constructor and never reset, so it is not null here and the reference
    // stays good for the console's life.
    AdminGrowthAccess& growth() override { return *m_growth; }
    AdminUsersAccess& users() override { return m_users; }

    const AdminConsoleReaders& readers() const override { return m_readers; }

private:
    AdminStore& m_store;
    AdminApps& m_apps;
    AdminInboxLoader& m_inbox;
    AdminOpenUsers m_users;
    // Held by pointer only because it has to be built in the constructor's body, after the
    // console's own connects.
    std::unique_ptr<AdminOpenGrowth> m_growth;
    AdminConsoleReaders m_readers;
};

QCoro::Task<QSet<QString>> AdminOpenConsole::appsWithKeys()
{
    // The built-in app is left out, so it never appears in the result. With the built-in app, a
    // and b in the registry and a readable key for b alone, the ids asked are a and b and the
    // result is b.
    QStringList ids;
    for (const AdminApp& app : m_apps.apps())
        if (!app.isBuiltIn()) ids.append(app.id);
    AdminKeyStore& keys = m_apps.keys();  // the process's: it outlives the console
    // From here on only locals are used, so the coroutine may resume after the console is gone. An
    // app whose key could not be read is missing from the map, so the caller cannot tell it from
    // one without a key.
    const QMap<QString, QString> held = co_await keys.readKeys(std::move(ids));
    QSet<QString> found;
    // Only the ids go out to the view; the keys stay in the local map and go with it.
    for (auto it = held.cbegin(); it != held.cend(); ++it) found.insert(it.key());
    co_return found;
}

// The check may outlast the console (sign-out): the registry is held weakly and nothing of this
// object is touched once it runs.
QCoro::Task<std::expected<void, QString>> AdminOpenConsole::connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                                       platform::CancellationToken cancellation)
{
    std::optional<AdminApp> existing;
    // A reconnect to an id the registry does not hold stops here. Going on with existing empty
    // would look the same as a request to connect a new app.
    if (reconnect) {
        existing = m_apps.app(*reconnect);
        if (!existing) co_return std::unexpected(QString());
    }
    // The form was taken by value and so lives in the coroutine, whatever the caller does with its
    // own copy during the wait.
    AdminAppDraft draft{form.name, form.server, form.key, form.hasUsers};
    // Becomes null by itself when the registry is destroyed, which a reference or plain pointer
    // would not show.
    QPointer<AdminApps> apps(&m_apps);
    // Fetched into a local while the store is known to be there; after the wait below, m_store may
    // refer to a store that is gone.
    RemoteRequesterFactory remote = m_store.remoteRequesters();
    auto connected = co_await connectAdminApp(apps, std::move(draft), std::move(existing), std::move(remote),
                                            std::move(cancellation));
    // Only the local result is read after the wait. A failure's text is passed on unchanged, and a
    // success is reduced to an empty one.
    if (!connected) co_return std::unexpected(connected.error());
    co_return {};
}

}  // namespace

// The class is local to this code, so callers hold the console, which they own, through the
// interface alone.
std::unique_ptr<AdminConsoleAccess> openAdminConsole(AdminStore& store) { return std::make_unique<AdminOpenConsole>(store); }

}  // namespace pennrook::app::admin
