#pragma once

#include "features/admin/kit/AdminKitMarks.h"
#include "model/admin/AdminAccounts.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QTimer;

namespace pennrook::app {
class AdminUsersAccess;
}

namespace pennrook::features::admin {

class AdminCustomerHistory;

// What the inspector needs to know of the account's app.
struct AdminInspectedApp {
    bool pro = false;       // its premium plan is called "Pro"
    bool hasUsers = true;   // it keeps accounts (else it only knows customers)
    // Given when several apps are in view: the avatar is then the app's icon instead of the initials.
    std::optional<AdminAvatarApp> icon{};
};

// One account on the users page: who it is (avatar, handle, e-mail, badges), what may be done to
// it, its subscription, its facts, support IDs and dates, its history and the counts of its synced
// data. It reads the account's detail and history when it is shown (unless read in the last 30
// seconds). While shown it draws itself again at the start of every minute, so relative times and
// plans that end move on; hidden, it keeps no timer running. The dates and the synced data start
// folded and stay as the administrator leaves them while this account is inspected.
class AdminUserInspector : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    AdminUserInspector(app::AdminUsersAccess& users, model::admin::AdminUser user, AdminInspectedApp app, Clock now,
                       QWidget* parent = nullptr);
    // Going (hidden or destroyed), it ends the account's read still under way.
    ~AdminUserInspector() override;
    // An inspector of the same account takes its place: the read under way is left to it.
    void handOverRead() { m_endsRead = false; }

    const model::admin::AdminUser& user() const { return m_user; }
    AdminCustomerHistory* history() const { return m_history; }
    // The texts the inspector shows now, for tests: facts, badges, subscription, counts.
    QStringList shownTexts() const;
    const QTimer* minuteTimer() const { return m_minute; }
    int redrawCount() const { return m_redraws; }
    QAbstractButton* datesToggle() const { return m_datesToggle; }
    QAbstractButton* syncedToggle() const { return m_syncedToggle; }
    // The console's data was last brought up to date at `at`: a newer refresh reads the account
    // again (the store skips what it read in the last 30 seconds without a failure). The first
    // call only sets where it stands; a change while hidden reads it when next shown.
    void consoleUpdated(const std::optional<QDateTime>& at);

Q_SIGNALS:
    void editUsernameRequested(const model::admin::AdminUser& user);
    void setPasswordRequested(const model::admin::AdminUser& user);
    void deleteRequested(const model::admin::AdminUser& user);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void buildHeader(const QDateTime& now, const std::optional<model::admin::AdminUserDetail>& detail);
    void armMinute();
    void endRead();

    app::AdminUsersAccess& m_users;
    QPointer<app::AdminUsersAccess> m_usersAlive;  // the inspector may outlive it on its way out
    model::admin::AdminUser m_user;
    QString m_key;
    AdminInspectedApp m_app;
    bool m_asked = false;
    bool m_endsRead = true;
    bool m_updatedKnown = false;
    std::optional<QDateTime> m_updated;
    Clock m_now;
    QTimer* m_minute;
    int m_redraws = 0;
    bool m_datesOpen = false;
    bool m_syncedOpen = false;
    QWidget* m_header;
    QWidget* m_facts;
    QWidget* m_subscription;
    QWidget* m_synced;
    QAbstractButton* m_datesToggle = nullptr;
    QAbstractButton* m_syncedToggle = nullptr;
    AdminCustomerHistory* m_history;
};

}  // namespace pennrook::features::admin
