#pragma once

#include "app/admin/AdminApps.h"
#include "app/admin/AdminTransport.h"
#include "interface/AdminPage.h"
#include "interface/AdminPageTable.h"
#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRevenue.h"
#include "model/admin/AdminRevenueFigures.h"
#include "platform/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace pennrook::app::admin {

class AdminInboxLoader;

// The administration console's state: what the pages show, when each resource was last loaded,
// what failed, and the loaders that fill it from the product's server and the other admin apps in
// scope. It keeps everything in memory and lives on the GUI thread; the app model makes it when the
// console is first opened and drops it at sign-out and at an account switch.
//
// Resources ("summary", "users", "revenue", "daily", ...) count as fresh for 30 seconds after their
// last complete load and while no failure is recorded for them or for one of their apps ("users:"
// followed by the app's id). Every load takes a new identity; a reply that comes back after a newer
// load of the same resource started, after the apps in scope changed or after the store cancelled
// its loads changes nothing.
class AdminReportsLoader;
class AdminTestersLoader;

class AdminStore : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    struct AppFigure {
        AdminApp app;
        double value = 0;
        bool operator==(const AppFigure&) const = default;
    };

    // `builtIn` sends the requests of the product's own server (with the session); `remote` makes
    // the requester of any other app from its key, read from the key store for every load.
    AdminStore(std::shared_ptr<AdminRequesting> builtIn, AdminApps& apps, RemoteRequesterFactory remote,
               Clock now = {}, QObject* parent = nullptr);
    ~AdminStore() override;

    AdminApps& apps() const { return m_apps; }
    // How the store reaches an added app with its key (the key check of a new app goes the same way).
    const RemoteRequesterFactory& remoteRequesters() const { return m_remote; }

    // ---- state -----------------------------------------------------------------------------------
    const std::optional<model::admin::AdminSummary>& summary() const { return m_summary; }
    const QList<model::admin::AdminUser>& users() const { return m_users; }
    const std::optional<model::admin::AdminTierCounts>& tierCounts() const { return m_tierCounts; }
    const std::optional<qint64>& totalAccounts() const { return m_totalAccounts; }
    const std::optional<qint64>& online() const { return m_online; }
    const QMap<QString, model::admin::AdminUsersResponse>& userPages() const { return m_userPages; }
    const QString& userSearch() const { return m_userSearch; }
    void setUserSearch(const QString& search);
    bool isLoadingUsers() const { return m_isLoadingUsers; }

    const std::optional<model::admin::AdminRevenue>& revenue() const { return m_revenue; }
    const QMap<QString, model::admin::AdminRevenue>& revenuePages() const { return m_revenuePages; }
    std::optional<model::admin::AdminRevenue> revenuePage(const QString& appId) const;
    const QList<AppFigure>& revenueByApp() const { return m_revenueByApp; }
    // The period total of the report in scope and each app's part of it, as `revenueByApp` lists them.
    const model::admin::RevenueFigures& revenueFigures() const { return m_revenueFigures; }
    const QList<model::admin::AdminActivityEvent>& activity() const { return m_activity; }
    const QList<model::admin::AdminDailyPoint>& daily() const { return m_daily; }
    const QMap<QString, QList<model::admin::AdminDailyPoint>>& dailyByApp() const { return m_dailyByApp; }
    const model::admin::AdminPeriod& period() const { return m_period; }

    const QMap<QString, QString>& failures() const { return m_failures; }
    const std::optional<QString>& actionError() const { return m_actionError; }
    void setActionError(std::optional<QString> text);
    const std::optional<QDateTime>& lastUpdated() const { return m_lastUpdated; }
    bool isRefreshing() const { return m_isRefreshing; }
    AdminPage currentPage() const { return m_currentPage; }
    bool isFixture() const { return m_isFixture; }
    void setFixture(bool fixture);

    // ---- derived ---------------------------------------------------------------------------------
    bool isFresh(AdminResource resource) const;
    // The failure the page shows: the first recorded failure, in key order, of the page's resources
    // or of one of their apps in scope.
    std::optional<QString> pageFailure(AdminPage page) const;
    bool hasMoreUsers() const;
    // The account figures of the given apps' cached users pages; none when none of them has one.
    std::optional<model::admin::AdminUsersTotals> usersTotals(const QStringList& appIds) const;
    // The failure recorded for one app in a resource the page loads from every app in scope.
    std::optional<QString> appFailure(AdminPage page, const QString& appId) const;
    // Every app in scope has a revenue report with a revenue series.
    bool hasRevenueForAllApps() const;

    // ---- paged lists (feedback, testers, the error log, purchase activity) -------------------------
    // One load-more at a time across every list of the store.
    bool isLoadingMore() const { return m_isLoadingMore; }
    // The list of `resource` holds more than its first page (until its first page is loaded again).
    bool isExpanded(AdminResource resource) const { return m_expanded.contains(resource); }
    // The list of the current page is expanded: a timed refresh then loads only the summary.
    bool isCurrentPageExpanded() const;
    // Alerts, feedback and the error log.
    AdminInboxLoader& inbox() const { return *m_inbox; }

    // ---- loading ---------------------------------------------------------------------------------
    // Brings the page up to date: the summary and the page's own resources at once. `ifStale` loads
    // only what is not fresh; an automatic (timed) refresh does nothing while another runs.
    QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale);
    // Forgets the cached lists and the failures of single apps, then loads the page afresh.
    QCoro::Task<> reload(AdminPage page);
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period);

    QCoro::Task<> loadSummary(bool ifStale);
    QCoro::Task<> loadRevenue(bool ifStale);
    QCoro::Task<> loadDaily(bool ifStale);
    // `search` overrides `userSearch` when given; every page of every app in scope is fetched.
    QCoro::Task<> loadUsers(std::optional<QString> search, bool ifStale);

    // Ends every load in flight: their replies are dropped and nothing is recorded for them.
    void cancelLoads();

    // The requester of each app, in order: the built-in one, or a remote client with the app's
    // stored key (read anew for every load, on the key store's worker); none when the key is
    // missing or cannot be read.
    QCoro::Task<QList<std::shared_ptr<AdminRequesting>>> requesters(QList<AdminApp> apps);

    // ---- purchases -------------------------------------------------------------------------------
    // The next page of purchases of every app in scope that has one, one app after another, each
    // with its own cursor; the pages grow in `revenuePages` and `activity` is rebuilt from them. A
    // failed page sets the action error and keeps its cursor; a newer revenue load, another period
    // or scope, or a cancellation meanwhile ends it without applying anything.
    QCoro::Task<> loadMoreActivity();
    // Some app in scope has a further page of purchases.
    bool hasMoreActivity() const;
    // The purchase list holds more than the first pages (the timed refresh then keeps it).
    bool isActivityExpanded() const { return isExpanded(AdminResource::activity); }
    // Web payments the administrator closed the banner on; kept while the store lives.
    const QSet<QString>& dismissedPendingPayments() const { return m_dismissedPending; }
    void dismissPendingPayments(const QSet<QString>& ids);
    // The account behind a purchase ("View Account"; AdminStoreAccounts.cpp), in its own app only:
    // a listed or opened user with its id, name (with or without its "@" or "#") or address, else
    // the server's answer (the product's server by the account's id, any app by a search for the
    // buyer's name); none when nobody matches. A failed request sets the action error; an account
    // the product's server no longer has does not.
    QCoro::Task<std::optional<model::admin::AdminUser>> findBuyer(model::admin::AdminActivityEvent event);

    // ---- the downloads and retention reports, the closed-test testers ----------------------------
    AdminReportsLoader& reports() const { return *m_reports; }
    AdminTestersLoader& testers() const { return *m_testers; }

    // ---- one account: detail, history, actions (AdminStoreAccounts.cpp) ------------------------------
    // A user's key: the app's id, ":" and the account's id.
    static QString userKey(const model::admin::AdminUser& user);
    const QMap<qint64, model::admin::AdminUserDetail>& details() const { return m_details; }
    const QMap<QString, model::admin::AdminUserHistory>& histories() const { return m_histories; }
    const QMap<QString, QString>& historyFailures() const { return m_historyFailures; }
    const QSet<QString>& loadingDetails() const { return m_loadingDetails; }
    const QSet<QString>& loadedDetails() const { return m_loadedDetails; }
    const QMap<QString, model::admin::AdminUser>& openedUsers() const { return m_openedUsers; }
    // The listed row with the key, else an account opened by id or found for a purchase.
    std::optional<model::admin::AdminUser> knownUser(const QString& key) const;
    // The detail (built-in accounts) and history of the user unless read in the last 30 seconds.
    QCoro::Task<> loadHistory(model::admin::AdminUser user, bool force);
    // Ends the user's read under way, if any: nothing of it is applied, and the account counts as
    // loaded only if it did before (a later call reads it again). The change is told on the next
    // turn of the event loop.
    void cancelHistory(const model::admin::AdminUser& user);
    // An account by its row key ("appID:id"): the listed row, else read by id from its app's
    // server and kept as opened. None when the key names no account of a connected app, the
    // server has no such account or the read failed (then with a text in `actionError`).
    QCoro::Task<std::optional<model::admin::AdminUser>> openUser(QString rowKey);
    // The account actions. They act on the product's own server only, so they refuse (with a text
    // in `actionError`) an account of any other app and an administrator's account.
    QCoro::Task<bool> changeUsername(model::admin::AdminUser user, QString username);
    QCoro::Task<bool> setPassword(model::admin::AdminUser user, QString password);
    QCoro::Task<bool> deleteUser(model::admin::AdminUser user);
    // Why the actions refuse the account, if they do.
    static std::optional<QString> accountActionRefusal(const model::admin::AdminUser& user);

    static constexpr int kFreshSeconds = 30;
    static constexpr int kUsersPageLimit = 200;
    static constexpr int kSearchLimit = 120;

Q_SIGNALS:
    void summaryChanged();
    void usersChanged();
    void revenueChanged();
    void dailyChanged();
    void periodChanged();
    void failuresChanged();
    void actionErrorChanged();
    void progressChanged();  // isRefreshing, isLoadingUsers, lastUpdated, currentPage
    // details, histories, historyFailures, loadingDetails, loadedDetails, openedUsers
    void accountsChanged();

private:
    friend class AdminInboxLoader;
    // Takes the load-more flag; false while another list holds it.
    bool beginLoadingMore();
    void endLoadingMore();
    void setExpanded(AdminResource resource, bool expanded);
    // They keep their reports beside the store and record failures and freshness in it.
    friend class AdminReportsLoader;
    friend class AdminTestersLoader;

    template <class Reply>
    struct FanOut;
    template <class Reply>
    QCoro::Task<QList<std::pair<AdminApp, Reply>>> loadFromApps(QString path, QMap<QString, QString> query,
                                                               QString resource, std::function<bool()> isCurrent);
    template <class Reply>
    QCoro::Task<> fanOutChild(std::shared_ptr<FanOut<Reply>> state, qsizetype position, AdminApp app,
                              std::shared_ptr<AdminRequesting> requester, AdminConsoleRequest request);
    struct UsersFanOut;
    QCoro::Task<> usersChild(std::shared_ptr<UsersFanOut> state, AdminApp app, std::shared_ptr<AdminRequesting> requester,
                             QMap<QString, QString> query);

    QCoro::Task<> loadPage(AdminPage page, bool ifStale);
    // Starts the load of one of the page's resources.
    QCoro::Task<> load(AdminResource resource, AdminPage page, bool ifStale);
    void finishRefresh(quint64 refreshId, const platform::CancellationToken& token);
    void applyRevenuePages();
    void applyUserPages();
    QCoro::Task<bool> accountAction(model::admin::AdminUser user, QByteArray method, std::optional<QByteArray> body);
    QCoro::Task<> refreshChangedUser(model::admin::AdminUser user);
    // An account of the product's own server read by id, kept as opened with its detail.
    QCoro::Task<std::optional<model::admin::AdminUser>> readBuiltInUser(qint64 id, bool missingIsFailure);
    // An account of another app read by id, kept as opened (its detail is not kept: details are
    // the product's own server's, by id alone).
    QCoro::Task<std::optional<model::admin::AdminUser>> readAppUser(AdminApp app, qint64 id);
    // Keeps an account found for a purchase among the opened ones, so that a reload of the list
    // with a search that hides it does not lose it.
    void keepOpened(const model::admin::AdminUser& user);
    QCoro::Task<> removeDeletedUser(model::admin::AdminUser user);
    void finishDetailLoad(const QString& key, bool cancelled);
    // A read of one account lets go of the reads of other accounts still under way: whatever
    // they bring back later is dropped, and their accounts count as not read.
    void supersedeAccountReads(const QString& key);
    bool isCurrentRead(const QString& key, const platform::CancellationSource& read) const;
    void finishAccountRead(const QString& key, const platform::CancellationSource& read, bool cancelled);

    QList<AdminApp> appsInScope() const { return m_apps.appsInScope(); }
    QDateTime now() const { return m_now(); }
    quint64 nextLoadId() { return ++m_lastLoadId; }
    void setFailure(const QString& key, const QString& text);
    // The failure of a read the console made by itself (an account's detail for the inspector)
    // shows as the action error until a later read of a detail succeeds, or a load that failed
    // with the same words succeeds: nothing the administrator did is left to dismiss once the
    // server answers again.
    void setReadError(const QString& text);
    void clearReadError();
    void clearFailure(const QString& key);
    void setRefreshing(bool refreshing);
    void setLoadingUsers(bool loading);

    std::shared_ptr<AdminRequesting> m_builtIn;
    AdminApps& m_apps;
    RemoteRequesterFactory m_remote;
    Clock m_now;
    platform::CancellationSource m_cancel;

    std::optional<model::admin::AdminSummary> m_summary;
    QList<model::admin::AdminUser> m_users;
    std::optional<model::admin::AdminTierCounts> m_tierCounts;
    std::optional<qint64> m_totalAccounts;
    std::optional<qint64> m_online;
    QMap<QString, model::admin::AdminUsersResponse> m_userPages;
    // Each app's account figures from its last list without a search: a search's counts never
    // stand for all of an app's accounts, also when that app cannot be read again.
    QMap<QString, model::admin::AdminUsersTotals> m_accountTotals;
    QString m_userSearch;
    std::optional<QString> m_cachedUsersQuery;
    bool m_isLoadingUsers = false;

    std::optional<model::admin::AdminRevenue> m_revenue;
    QMap<QString, model::admin::AdminRevenue> m_revenuePages;
    QList<AppFigure> m_revenueByApp;
    model::admin::RevenueFigures m_revenueFigures;
    QList<model::admin::AdminActivityEvent> m_activity;
    std::optional<model::admin::AdminPeriod> m_cachedRevenuePeriod;
    QList<model::admin::AdminDailyPoint> m_daily;
    QMap<QString, QList<model::admin::AdminDailyPoint>> m_dailyByApp;
    model::admin::AdminPeriod m_period = model::admin::AdminPeriod::allTime();

    QMap<QString, QString> m_failures;
    QMap<QString, QDateTime> m_resourceUpdated;
    std::optional<QString> m_actionError;
    bool m_actionErrorIsRead = false;
    std::optional<QDateTime> m_lastUpdated;
    bool m_isRefreshing = false;
    AdminPage m_currentPage = AdminPage::overview;
    bool m_isFixture = false;

    QMap<qint64, model::admin::AdminUserDetail> m_details;
    QMap<QString, model::admin::AdminUserHistory> m_histories;
    QMap<QString, QString> m_historyFailures;
    QSet<QString> m_loadingDetails;
    QSet<QString> m_loadedDetails;
    QMap<QString, QDateTime> m_detailUpdated;
    QMap<QString, model::admin::AdminUser> m_openedUsers;
    QHash<QString, platform::CancellationSource> m_accountReads;  // by user key, while under way

    quint64 m_lastLoadId = 0;
    quint64 m_refreshId = 0;
    quint64 m_summaryLoadId = 0;
    quint64 m_usersLoadId = 0;
    quint64 m_revenueLoadId = 0;
    quint64 m_dailyLoadId = 0;

    bool m_isLoadingMore = false;
    QSet<QString> m_dismissedPending;
    std::set<AdminResource> m_expanded;
    std::unique_ptr<AdminInboxLoader> m_inbox;
    AdminReportsLoader* m_reports;
    AdminTestersLoader* m_testers;
};

}  // namespace pennrook::app::admin
