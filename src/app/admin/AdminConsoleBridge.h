/*
 * Forwards the calls of views that last the whole run to whichever console is open at that moment,
 * and repeats that console's signals as its own. AdminConsoleBridge owns the present console
 * object and lends out a growth and a users bridge, whose addresses stay the same while the
 * objects behind them are exchanged. Calls go down through the pointer in AdminBridgeTarget;
 * signals come up through connections it makes from the interface's meta-object. When the console
 * changes, all three targets must move to the new object before the old one is destroyed, since
 * they hold bare pointers to it.
 */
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
    // Follows at once, so that operator-> has an object from the start. The bridge must outlive
    // this object, the target only the time until the next follow.
    AdminBridgeTarget(Access& bridge, Access& target) : m_bridge(bridge) { follow(target); }
    // A copy would hold the same connection handles, and a follow on one would cut the signals of
    // the other.
    AdminBridgeTarget(const AdminBridgeTarget&) = delete;
    AdminBridgeTarget& operator=(const AdminBridgeTarget&) = delete;

    void follow(Access& target)
    {
        // The old links go first: a former target still alive would otherwise go on speaking
        // through the bridge, and following the same target twice would repeat its signals twice.
        for (const auto& link : std::exchange(m_links, {})) QObject::disconnect(link);
        m_target = &target;
        const QMetaObject& meta = Access::staticMetaObject;
        // Starting at methodOffset links only what Access itself declares. With QObject's own
        // signals included, the end of a target would come out as the bridge's `destroyed`. A
        // signal added to the interface is picked up here without a change.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
            if (const QMetaMethod method = meta.method(i); method.methodType() == QMetaMethod::Signal)
                m_links.append(QObject::connect(&target, method, &m_bridge, method));
    }
    // Const, yet it gives a mutable Access, so that the bridges' const getters and their actions
    // can go through the same pointer.
    Access* operator->() const { return m_target; }

private:
    Access& m_bridge;
    // Not owned, and null only until the constructor's follow has run.
    Access* m_target = nullptr;
    QList<QMetaObject::Connection> m_links;
};

// The growth pages' way to the console, for the whole run: the open console's growth access
// while one is open, else a closed one.
class AdminGrowthBridge final : public AdminGrowthAccess {
    Q_OBJECT
public:
    explicit AdminGrowthBridge(AdminGrowthAccess& target) : m_target(*this, target) {}
    // Moves calls and signals but emits nothing itself: the caller tells the pages, as
    // AdminConsoleBridge::attach does with downloadsChanged and the others.
    void follow(AdminGrowthAccess& target) { m_target.follow(target); }

    // Not a coroutine itself: the target's own task is handed on. A task begun before a follow
    // therefore stays with the console it was begun on and is not carried over to the next.
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange range) override
    {
        return m_target->setDownloadsRange(range);
    }
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const override
    {
        return m_target->countryDownloads(code);
    }
    // The code is taken by value and moved on, so that the task has a string of its own and does
    // not depend on the caller's while it waits.
    QCoro::Task<> loadCountryDownloads(QString code) override { return m_target->loadCountryDownloads(std::move(code)); }

    std::optional<model::admin::AdminUsersTotals> usersTotals(const QStringList& appIds) const override
    {
        return m_target->usersTotals(appIds);
    }
    std::optional<model::admin::AdminRevenue> revenuePage(const QString& appId) const override
    {
        return m_target->revenuePage(appId);
    }
    void setOverviewRolling(bool rolling) override { m_target->setOverviewRolling(rolling); }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) override { return m_target->selectPeriod(period); }

    QCoro::Task<> loadMoreTesters() override { return m_target->loadMoreTesters(); }
    QCoro::Task<bool> markTestersAdded(QList<qint64> ids) override { return m_target->markTestersAdded(std::move(ids)); }
    QCoro::Task<bool> sendInstallEmail(QList<qint64> ids) override { return m_target->sendInstallEmail(std::move(ids)); }
    QCoro::Task<bool> deleteTester(qint64 id) override { return m_target->deleteTester(id); }

    // Asked of the target at each call; a reference kept from before a follow is still the former
    // target's.
    const AdminGrowthReaders& readers() const override { return m_target->readers(); }

private:
    AdminBridgeTarget<AdminGrowthAccess> m_target;
};

// The users page's way to the console, for the whole run: the open console's users access while
// one is open, else a closed one.
class AdminUsersBridge final : public AdminUsersAccess {
    Q_OBJECT
public:
    explicit AdminUsersBridge(AdminUsersAccess& target) : m_target(*this, target) {}
    // Once this returns, nothing here points to the former users access, which lets
    // AdminConsoleBridge destroy the console it belongs to.
    void follow(AdminUsersAccess& target) { m_target.follow(target); }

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
    QCoro::Task<bool> openUser(QString rowKey) override { return m_target->openUser(std::move(rowKey)); }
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

    const AdminUsersReaders& readers() const override { return m_target->readers(); }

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
    // Begins on a closed console, so that views can connect and ask before the first attach.
    explicit AdminConsoleBridge(QObject* parent = nullptr);
    ~AdminConsoleBridge() override;

    // Null closes the bridge; the store already followed changes nothing and emits nothing. The
    // targets have all moved before the first signal goes out, so a page that reads in its handler
    // already gets the new console's values.
    void attach(AdminStore* store);

    std::optional<QString> pageFailure(AdminPage page) const override { return m_target->pageFailure(page); }
    std::optional<QString> appFailure(AdminPage page, const QString& appId) const override
    {
        return m_target->appFailure(page, appId);
    }
    void setActionError(std::optional<QString> text) override { m_target->setActionError(std::move(text)); }
    QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) override
    {
        return m_target->refresh(page, automatic, ifStale);
    }
    QCoro::Task<> reload(AdminPage page) override { return m_target->reload(page); }

    void selectScope(const QString& scope) override { m_target->selectScope(scope); }
    // Gives a real answer between openings too: the closed console applies normalizedBaseURL to
    // the text.
    bool acceptsAddress(const QString& typed) const override { return m_target->acceptsAddress(typed); }
    QCoro::Task<QSet<QString>> appsWithKeys() override { return m_target->appsWithKeys(); }
    // The failure text can be empty, as it is from a closed console, so a caller must not count on
    // having words to show.
    QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                         platform::CancellationToken cancellation) override
    {
        return m_target->connectApp(std::move(form), std::move(reconnect), std::move(cancellation));
    }
    QCoro::Task<bool> removeApp(QString id) override { return m_target->removeApp(std::move(id)); }
    // The bridge's own member, not the target's growth access: a page may keep this reference
    // across openings, where the target's would go with its console.
    AdminGrowthAccess& growth() override { return m_growth; }

    // Does not go through the target: the same object is given whether a console is open or not,
    // and null until one is set.
    AdminCurrencyAccess* currencies() const override { return m_currencies; }
    // Keeps a bare pointer and emits nothing, so the object must stay alive for as long as it is
    // set here.
    void setCurrencies(AdminCurrencyAccess* currencies) { m_currencies = currencies; }

    QCoro::Task<> loadMoreActivity() override { return m_target->loadMoreActivity(); }
    void dismissPendingPayments(const QSet<QString>& ids) override { m_target->dismissPendingPayments(ids); }
    QCoro::Task<std::optional<model::admin::AdminUser>> findBuyer(model::admin::AdminActivityEvent event) override
    {
        return m_target->findBuyer(std::move(event));
    }

    QCoro::Task<> loadOlderAlerts() override { return m_target->loadOlderAlerts(); }
    QCoro::Task<> markShownAlertsRead() override { return m_target->markShownAlertsRead(); }
    QCoro::Task<bool> sendTestAlert() override { return m_target->sendTestAlert(); }
    QCoro::Task<> loadMoreFeedback() override { return m_target->loadMoreFeedback(); }
    QCoro::Task<bool> setFeedbackStatus(qint64 id, bool done) override { return m_target->setFeedbackStatus(id, done); }
    QCoro::Task<bool> deleteFeedback(qint64 id) override { return m_target->deleteFeedback(id); }
    QCoro::Task<> loadMoreErrors() override { return m_target->loadMoreErrors(); }
    QCoro::Task<bool> deleteErrorEntry(qint64 id) override { return m_target->deleteErrorEntry(id); }
    QCoro::Task<bool> clearErrorLog() override { return m_target->clearErrorLog(); }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) override { return m_target->selectPeriod(period); }

    // As with growth(), the lasting bridge is lent, not the access of the console open just now.
    AdminUsersAccess& users() override { return m_users; }

    const AdminConsoleReaders& readers() const override { return m_target->readers(); }

private:
    // Answers from `console` from now on (the open console over `store`, or a closed one).
    void follow(AdminStore* store, std::unique_ptr<AdminConsoleAccess> console);

    // Not owned. It goes back to null when the store is destroyed, so that attach does not take a
    // new store at the same address for the one it already follows.
    AdminStore* m_store = nullptr;  // the store `m_console` is open over, if any
    // Declared before the three members below, which are built from it and, as members are
    // destroyed in reverse order, go before it.
    std::unique_ptr<AdminConsoleAccess> m_console;
    AdminBridgeTarget<AdminConsoleAccess> m_target;
    AdminGrowthBridge m_growth;
    AdminUsersBridge m_users;
    // Cut at the start of each follow, so that the end of a store left earlier cannot close the
    // console open now.
    QMetaObject::Connection m_storeEnd;
    AdminCurrencyAccess* m_currencies = nullptr;
};

}  // namespace pennrook::app::admin
