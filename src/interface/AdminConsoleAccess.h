#pragma once

#include "interface/Sections.h"
#include "model/admin/AdminInbox.h"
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

class AdminUsersAccess;

// One admin app as the console's views show it.
struct AdminAppEntry {
    QString id;
    QString name;
    QUrl baseURL;
    bool hasUsers = true;
    bool builtIn = false;
    bool operator==(const AdminAppEntry&) const = default;
};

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
// operations do nothing.
class AdminConsoleAccess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isOpen() const = 0;

    // ---- the store -------------------------------------------------------------------------------
    virtual std::optional<model::admin::AdminSummary> summary() const = 0;
    virtual std::optional<model::admin::AdminRevenue> revenue() const = 0;
    virtual std::optional<QString> pageFailure(AdminPage page) const = 0;
    virtual std::optional<QString> actionError() const = 0;
    virtual void setActionError(std::optional<QString> text) = 0;
    virtual std::optional<QDateTime> lastUpdated() const = 0;
    virtual bool isRefreshing() const = 0;
    virtual AdminPage currentPage() const = 0;
    virtual bool isFixture() const = 0;
    virtual QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) = 0;
    virtual QCoro::Task<> reload(AdminPage page) = 0;

    // ---- the apps --------------------------------------------------------------------------------
    // In registry order, the built-in app first.
    virtual QList<AdminAppEntry> apps() const = 0;
    virtual bool appsAreFixture() const = 0;
    virtual bool showsAllApps() const = 0;
    // The app the scope names, else the built-in one.
    virtual QString currentAppId() const = 0;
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
};

}  // namespace pennrook::app
