#pragma once

#include "interface/AdminConsoleValues.h"
#include "interface/AdminPage.h"
#include "model/admin/AdminConsoleFigures.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRevenueFigures.h"
#include "model/admin/AdminRevenue.h"
#include "platform/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace pennrook::app {

class AdminCurrencyAccess;
class AdminGrowthAccess;
class AdminUsersAccess;

// What the administrator typed in the add-or-reconnect sheet.
struct AdminAppForm {
    QString name;
    QString server;
    QString key;
    bool hasUsers = true;
};

// The console's registry and store as its views reach them: the state of the shown page, the apps
// and their scope, and the operations the views start. Closed (`isOpen` false) until the console
// is first opened and again once it is dropped at sign-out; then every state is empty and the
// operations do nothing. Its values (`AdminConsoleValues.h`) are read through its readers.
class AdminConsoleAccess : public QObject, public AdminConsoleValues {
    Q_OBJECT
public:
    using QObject::QObject;
    using AppRevenue = AdminAppRevenue;

    // ---- the store -------------------------------------------------------------------------------
    virtual std::optional<QString> pageFailure(AdminPage page) const = 0;
    // The failure of one app in scope in a resource the page reads from every app (its users, its
    // revenue, its daily figures); none while it answers.
    virtual std::optional<QString> appFailure(AdminPage page, const QString& appId) const
    {
        (void)page;
        (void)appId;
        return std::nullopt;
    }
    virtual void setActionError(std::optional<QString> text) = 0;
    virtual QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) = 0;
    virtual QCoro::Task<> reload(AdminPage page) = 0;

    // ---- the apps --------------------------------------------------------------------------------
    // Sets the scope (an app's id or "all") and keeps it for the next run, unless the apps are samples.
    virtual void selectScope(const QString& scope) = 0;
    // Whether the typed server address is one the console accepts.
    virtual bool acceptsAddress(const QString& typed) const = 0;
    // The ids of the apps whose key the secret store holds (read on its worker).
    virtual QCoro::Task<QSet<QString>> appsWithKeys() = 0;
    // Checks the key against the server and keeps it (adding the app when `reconnect` names none).
    // The failure is the text the sheet shows; an empty text means the console went meanwhile or
    // `cancellation` fired (the sheet was closed) before anything was kept.
    virtual QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                                 platform::CancellationToken cancellation = {}) = 0;
    // Removes the app and deletes its key; false when the key could not be deleted.
    virtual QCoro::Task<bool> removeApp(QString id) = 0;

    // ---- display currency ------------------------------------------------------------------------
    // The rupiah-or-dollars choice and its quote, which outlive the console's openings; none where
    // no server client stands behind the console (then amounts show in rupiah).
    virtual AdminCurrencyAccess* currencies() const { return nullptr; }

    // ---- revenue and purchases -------------------------------------------------------------------
    virtual QCoro::Task<> loadMoreActivity() { co_return; }
    virtual void dismissPendingPayments(const QSet<QString>& ids) { (void)ids; }
    // The buyer's account in the purchase's own app, when one matches.
    virtual QCoro::Task<std::optional<model::admin::AdminUser>> findBuyer(model::admin::AdminActivityEvent event)
    {
        (void)event;
        co_return std::nullopt;
    }

    // ---- the inboxes: alerts, feedback, the error log ------------------------------------------------
    // They live on the product's own server whatever the scope. Failures of their actions become
    // the action error; the Boolean results say whether the server took the action. A console
    // without them (a closed one) holds none and does nothing.

    virtual QCoro::Task<> loadOlderAlerts() { co_return; }
    virtual QCoro::Task<> markShownAlertsRead() { co_return; }
    virtual QCoro::Task<bool> sendTestAlert() { co_return false; }

    virtual QCoro::Task<> loadMoreFeedback() { co_return; }
    virtual QCoro::Task<bool> setFeedbackStatus(qint64, bool) { co_return false; }
    virtual QCoro::Task<bool> deleteFeedback(qint64) { co_return false; }

    virtual QCoro::Task<> loadMoreErrors() { co_return; }
    virtual QCoro::Task<bool> deleteErrorEntry(qint64) { co_return false; }
    virtual QCoro::Task<bool> clearErrorLog() { co_return false; }

    // ---- the report period (the period menu) ----------------------------------------------------------
    // Reloads the reports that depend on the period.
    virtual QCoro::Task<> selectPeriod(model::admin::AdminPeriod) { co_return; }

    // ---- the overview, downloads, retention and testers pages ------------------------------------
    // A console without them answers with a closed one: no reports or testers, operations that do
    // nothing.
    virtual AdminGrowthAccess& growth();

    // ---- the users page ----------------------------------------------------------------------------
    // The accounts of the apps in scope, one account's detail and history, the account actions.
    // A console without them answers with a closed one: no accounts, and actions that do nothing.
    virtual AdminUsersAccess& users();

Q_SIGNALS:
    // The console was made or dropped.
    void openChanged();
    // Any figure of the store (summary, revenue, the page statistics).
    void dataChanged();
    void failuresChanged();
    void actionErrorChanged();
    // isRefreshing, lastUpdated, currentPage.
    void progressChanged();
    // The apps, their scope or their sample flag.
    void appsChanged();
    // The alerts, the feedback or the error log (dataChanged follows each as well).
    void alertsChanged();
    void feedbackChanged();
    void errorsChanged();
    void periodChanged();
};

}  // namespace pennrook::app
