#pragma once

#include "interface/AdminConsoleValues.h"
#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminRevenue.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// The console's accounts as the users page reaches them: the loaded list of the apps in scope, one
// account's detail and history, and the account actions. Closed until the console is open; then
// the lists are empty and the operations do nothing. Accounts are told apart by their row key
// ("appID:id"). Its values (`AdminConsoleValues.h`) are read through its readers.
class AdminUsersAccess : public QObject, public AdminUsersValues {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setUserSearch(const QString& search) = 0;
    // Every page of every app in scope again, with the stored search.
    virtual QCoro::Task<> reloadUsers() = 0;

    // ---- one account -----------------------------------------------------------------------------
    // The listed row, else an account opened by id or found for a purchase.
    virtual std::optional<model::admin::AdminUser> knownUser(const QString& rowKey) const = 0;
    virtual std::optional<model::admin::AdminUserDetail> detail(qint64 id) const = 0;
    virtual std::optional<model::admin::AdminUserHistory> history(const QString& rowKey) const = 0;
    virtual std::optional<QString> historyFailure(const QString& rowKey) const = 0;
    virtual bool isLoadingDetail(const QString& rowKey) const = 0;
    virtual bool hasLoadedDetail(const QString& rowKey) const = 0;
    virtual QCoro::Task<> loadHistory(model::admin::AdminUser user, bool force) = 0;
    // Ends the user's read still under way (the view that wanted it went), leaving what was loaded
    // before and the loaded state as they were.
    virtual void cancelHistory(const model::admin::AdminUser& user) { (void)user; }
    // The account of a row key that is not listed, read by id from its app's server; whether it
    // is known now.
    virtual QCoro::Task<bool> openUser(QString rowKey) = 0;
    // The account behind a purchase, when there is one.
    virtual QCoro::Task<std::optional<model::admin::AdminUser>> findAccount(model::admin::AdminActivityEvent event) = 0;

    // ---- actions (the product's own server's customers only) -----------------------------------
    virtual bool canChange(const model::admin::AdminUser& user) const = 0;
    virtual QCoro::Task<bool> changeUsername(model::admin::AdminUser user, QString username) = 0;
    virtual QCoro::Task<bool> setPassword(model::admin::AdminUser user, QString password) = 0;
    virtual QCoro::Task<bool> deleteUser(model::admin::AdminUser user) = 0;

Q_SIGNALS:
    void openChanged();
    // users, isLoadingUsers, hasPendingUserPages
    void usersChanged();
    // details, histories and their load state, opened accounts
    void accountsChanged();
};

}  // namespace pennrook::app
