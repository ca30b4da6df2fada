#pragma once

#include "interface/AdminConsoleAccess.h"
#include "interface/AdminGrowthAccess.h"
#include "interface/AdminUsersAccess.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaObject>

#include <memory>
#include <utility>

namespace pennrook::app::admin {

class AdminStore;

// What a bridge answers from: an object of the same interface, never none, whose every signal the
// bridge repeats as its own until it is told to follow another.
template <class Access>
class AdminBridgeTarget {
public:
    AdminBridgeTarget(Access& bridge, Access& target) : m_bridge(bridge) { follow(target); }
    AdminBridgeTarget(const AdminBridgeTarget&) = delete;
    AdminBridgeTarget& operator=(const AdminBridgeTarget&) = delete;

    void follow(Access& target)
    {
        for (const auto& link : std::exchange(m_links, {})) QObject::disconnect(link);
        m_target = &target;
        const QMetaObject& meta = Access::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (const QMetaMethod method = meta.method(i); method.methodType() == QMetaMethod::Signal)
                m_links.append(QObject::connect(&target, method, &m_bridge, method));
    }
    Access* operator->() const { return m_target; }

private:
    Access& m_bridge;
    Access* m_target = nullptr;
    QList<QMetaObject::Connection> m_links;
};

// The growth pages' way to the console, for the whole run: the open console's growth access
// while one is open, else a closed one.
class AdminGrowthBridge final : public AdminGrowthAccess {
    Q_OBJECT
public:
    explicit AdminGrowthBridge(AdminGrowthAccess& target) : m_target(*this, target) {}
    void follow(AdminGrowthAccess& target) { m_target.follow(target); }

    std::optional<model::admin::AdminDownloads> downloads() const override { return m_target->downloads(); }
    model::admin::AdminDownloadsRange downloadsRange() const override { return m_target->downloadsRange(); }
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange range) override
    {
        return m_target->setDownloadsRange(range);
    }
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const override
    {
        return m_target->countryDownloads(code);
    }
    QCoro::Task<> loadCountryDownloads(QString code) override { return m_target->loadCountryDownloads(std::move(code)); }
    std::optional<model::admin::AdminRetention> retention() const override { return m_target->retention(); }
    bool growthUnavailable() const override { return m_target->growthUnavailable(); }

    QMap<QString, QList<model::admin::AdminDailyPoint>> dailyByApp() const override { return m_target->dailyByApp(); }
    QList<model::admin::AdminDailyPoint> daily() const override { return m_target->daily(); }
    std::optional<model::admin::AdminTierCounts> tierCounts() const override { return m_target->tierCounts(); }
    std::optional<qint64> totalAccounts() const override { return m_target->totalAccounts(); }
    std::optional<qint64> online() const override { return m_target->online(); }
    std::optional<model::admin::AdminUsersTotals> usersTotals(const QStringList& appIds) const override
    {
        return m_target->usersTotals(appIds);
    }
    std::optional<model::admin::AdminRevenue> revenuePage(const QString& appId) const override
    {
        return m_target->revenuePage(appId);
    }
    bool hasRevenueForAllApps() const override { return m_target->hasRevenueForAllApps(); }
    bool overviewRolling() const override { return m_target->overviewRolling(); }
    void setOverviewRolling(bool rolling) override { m_target->setOverviewRolling(rolling); }
    model::admin::AdminPeriod period() const override { return m_target->period(); }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) override { return m_target->selectPeriod(period); }

    QList<model::admin::AdminTester> testers() const override { return m_target->testers(); }
    std::optional<model::admin::AdminTesterStats> testerStats() const override { return m_target->testerStats(); }
    bool hasMoreTesters() const override { return m_target->hasMoreTesters(); }
    bool isLoadingMoreTesters() const override { return m_target->isLoadingMoreTesters(); }
    QCoro::Task<> loadMoreTesters() override { return m_target->loadMoreTesters(); }
    QCoro::Task<bool> markTestersAdded(QList<qint64> ids) override { return m_target->markTestersAdded(std::move(ids)); }
    QCoro::Task<bool> sendInstallEmail(QList<qint64> ids) override { return m_target->sendInstallEmail(std::move(ids)); }
    QCoro::Task<bool> deleteTester(qint64 id) override { return m_target->deleteTester(id); }

private:
    AdminBridgeTarget<AdminGrowthAccess> m_target;
};

// The users page's way to the console, for the whole run: the open console's users access while
// one is open, else a closed one.
class AdminUsersBridge final : public AdminUsersAccess {
    Q_OBJECT
public:
    explicit AdminUsersBridge(AdminUsersAccess& target) : m_target(*this, target) {}
    void follow(AdminUsersAccess& target) { m_target.follow(target); }

    bool isOpen() const override { return m_target->isOpen(); }
    QList<model::admin::AdminUser> users() const override { return m_target->users(); }
    bool isLoadingUsers() const override { return m_target->isLoadingUsers(); }
    bool hasPendingUserPages() const override { return m_target->hasPendingUserPages(); }
    QString userSearch() const override { return m_target->userSearch(); }
    void setUserSearch(const QString& search) override { m_target->setUserSearch(search); }
    QCoro::Task<> reloadUsers() override { return m_target->reloadUsers(); }

    std::optional<model::admin::AdminUser> knownUser(const QString& rowKey) const override
    {
        return m_target->knownUser(rowKey);
    }
    std::optional<model::admin::AdminUserDetail> detail(qint64 id) const override { return m_target->detail(id); }
    std::optional<model::admin::AdminUserHistory> history(const QString& rowKey) const override
    {
        return m_target->history(rowKey);
    }
    std::optional<QString> historyFailure(const QString& rowKey) const override { return m_target->historyFailure(rowKey); }
    bool isLoadingDetail(const QString& rowKey) const override { return m_target->isLoadingDetail(rowKey); }
    bool hasLoadedDetail(const QString& rowKey) const override { return m_target->hasLoadedDetail(rowKey); }
    QCoro::Task<> loadHistory(model::admin::AdminUser user, bool force) override
    {
        return m_target->loadHistory(std::move(user), force);
    }
    void cancelHistory(const model::admin::AdminUser& user) override { m_target->cancelHistory(user); }
    QCoro::Task<> openUser(qint64 id) override { return m_target->openUser(id); }
    QCoro::Task<std::optional<model::admin::AdminUser>> findAccount(model::admin::AdminActivityEvent event) override
    {
        return m_target->findAccount(std::move(event));
    }

    bool canChange(const model::admin::AdminUser& user) const override { return m_target->canChange(user); }
    QCoro::Task<bool> changeUsername(model::admin::AdminUser user, QString username) override
    {
        return m_target->changeUsername(std::move(user), std::move(username));
    }
    QCoro::Task<bool> setPassword(model::admin::AdminUser user, QString password) override
    {
        return m_target->setPassword(std::move(user), std::move(password));
    }
    QCoro::Task<bool> deleteUser(model::admin::AdminUser user) override { return m_target->deleteUser(std::move(user)); }

private:
    AdminBridgeTarget<AdminUsersAccess> m_target;
};

// The console's views' way to its store and registry, for the whole run. It follows the console the
// app model holds: `attach` is told of every change of it (the console is made at its first opening
// and dropped at sign-out), and a store dropped without a word is seen go by its own end. Between
// openings it answers from a closed console: nothing loaded, and actions that do nothing or fail.
class AdminConsoleBridge final : public AdminConsoleAccess {
    Q_OBJECT
public:
    explicit AdminConsoleBridge(QObject* parent = nullptr);
    ~AdminConsoleBridge() override;

    void attach(AdminStore* store);

    bool isOpen() const override { return m_target->isOpen(); }
    std::optional<model::admin::AdminSummary> summary() const override { return m_target->summary(); }
    std::optional<model::admin::AdminRevenue> revenue() const override { return m_target->revenue(); }
    std::optional<QString> pageFailure(AdminPage page) const override { return m_target->pageFailure(page); }
    std::optional<QString> appFailure(AdminPage page, const QString& appId) const override
    {
        return m_target->appFailure(page, appId);
    }
    std::optional<QString> actionError() const override { return m_target->actionError(); }
    void setActionError(std::optional<QString> text) override { m_target->setActionError(std::move(text)); }
    std::optional<QDateTime> lastUpdated() const override { return m_target->lastUpdated(); }
    bool isRefreshing() const override { return m_target->isRefreshing(); }
    AdminPage currentPage() const override { return m_target->currentPage(); }
    bool isFixture() const override { return m_target->isFixture(); }
    QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) override
    {
        return m_target->refresh(page, automatic, ifStale);
    }
    QCoro::Task<> reload(AdminPage page) override { return m_target->reload(page); }

    QList<AdminAppEntry> apps() const override { return m_target->apps(); }
    bool appsAreFixture() const override { return m_target->appsAreFixture(); }
    bool showsAllApps() const override { return m_target->showsAllApps(); }
    QString currentAppId() const override { return m_target->currentAppId(); }
    void selectScope(const QString& scope) override { m_target->selectScope(scope); }
    bool acceptsAddress(const QString& typed) const override { return m_target->acceptsAddress(typed); }
    QCoro::Task<QSet<QString>> appsWithKeys() override { return m_target->appsWithKeys(); }
    QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                         platform::CancellationToken cancellation) override
    {
        return m_target->connectApp(std::move(form), std::move(reconnect), std::move(cancellation));
    }
    QCoro::Task<bool> removeApp(QString id) override { return m_target->removeApp(std::move(id)); }
    AdminGrowthAccess& growth() override { return m_growth; }

    AdminCurrencyAccess* currencies() const override { return m_currencies; }
    void setCurrencies(AdminCurrencyAccess* currencies) { m_currencies = currencies; }

    QList<model::admin::AdminDailyPoint> daily() const override { return m_target->daily(); }
    QList<AppRevenue> revenueByApp() const override { return m_target->revenueByApp(); }
    model::admin::RevenueFigures revenueFigures() const override { return m_target->revenueFigures(); }
    QList<model::admin::AdminActivityEvent> activity() const override { return m_target->activity(); }
    bool hasMoreActivity() const override { return m_target->hasMoreActivity(); }
    QCoro::Task<> loadMoreActivity() override { return m_target->loadMoreActivity(); }
    QSet<QString> dismissedPendingPayments() const override { return m_target->dismissedPendingPayments(); }
    void dismissPendingPayments(const QSet<QString>& ids) override { m_target->dismissPendingPayments(ids); }
    QCoro::Task<std::optional<model::admin::AdminUser>> findBuyer(model::admin::AdminActivityEvent event) override
    {
        return m_target->findBuyer(std::move(event));
    }

    model::admin::AdminQueueStats queueStats() const override { return m_target->queueStats(); }
    bool isLoadingMore() const override { return m_target->isLoadingMore(); }
    QList<model::admin::AdminAlert> alerts() const override { return m_target->alerts(); }
    std::optional<qint64> alertsCursor() const override { return m_target->alertsCursor(); }
    QCoro::Task<> loadOlderAlerts() override { return m_target->loadOlderAlerts(); }
    QCoro::Task<> markShownAlertsRead() override { return m_target->markShownAlertsRead(); }
    QCoro::Task<bool> sendTestAlert() override { return m_target->sendTestAlert(); }
    QList<model::admin::AdminFeedbackItem> feedback() const override { return m_target->feedback(); }
    std::optional<model::admin::AdminFeedbackStats> feedbackStats() const override { return m_target->feedbackStats(); }
    std::optional<qint64> feedbackCursor() const override { return m_target->feedbackCursor(); }
    QCoro::Task<> loadMoreFeedback() override { return m_target->loadMoreFeedback(); }
    QCoro::Task<bool> setFeedbackStatus(qint64 id, bool done) override { return m_target->setFeedbackStatus(id, done); }
    QCoro::Task<bool> deleteFeedback(qint64 id) override { return m_target->deleteFeedback(id); }
    QList<model::admin::AdminErrorEntry> errors() const override { return m_target->errors(); }
    std::optional<model::admin::AdminErrorStats> errorStats() const override { return m_target->errorStats(); }
    std::optional<qint64> errorsCursor() const override { return m_target->errorsCursor(); }
    QCoro::Task<> loadMoreErrors() override { return m_target->loadMoreErrors(); }
    QCoro::Task<bool> deleteErrorEntry(qint64 id) override { return m_target->deleteErrorEntry(id); }
    QCoro::Task<bool> clearErrorLog() override { return m_target->clearErrorLog(); }
    model::admin::AdminPeriod period() const override { return m_target->period(); }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) override { return m_target->selectPeriod(period); }

    AdminUsersAccess& users() override { return m_users; }

private:
    // Answers from `console` from now on (the open console over `store`, or a closed one).
    void follow(AdminStore* store, std::unique_ptr<AdminConsoleAccess> console);

    AdminStore* m_store = nullptr;  // the store `m_console` is open over, if any
    std::unique_ptr<AdminConsoleAccess> m_console;
    AdminBridgeTarget<AdminConsoleAccess> m_target;
    AdminGrowthBridge m_growth;
    AdminUsersBridge m_users;
    QMetaObject::Connection m_storeEnd;
    AdminCurrencyAccess* m_currencies = nullptr;
};

}  // namespace pennrook::app::admin
