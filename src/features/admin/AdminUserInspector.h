#pragma once

#include "model/admin/AdminAccounts.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

class QGridLayout;
class QVBoxLayout;

namespace pennrook::app {
class AdminUsersAccess;
}

namespace pennrook::features::admin {

class AdminCustomerHistory;

// One account on the users page: who it is (avatar, handle, e-mail, badges), what may be done to
// it, its subscription, its facts and support IDs, its history and the counts of its synced data.
// It reads the account's detail and history when it is shown (unless read in the last 30 seconds).
class AdminUserInspector : public QWidget {
    Q_OBJECT
public:
    AdminUserInspector(app::AdminUsersAccess& users, model::admin::AdminUser user, bool proApp, bool appHasUsers,
                       QDateTime now, QWidget* parent = nullptr);

    const model::admin::AdminUser& user() const { return m_user; }
    AdminCustomerHistory* history() const { return m_history; }
    // The texts the inspector shows now, for tests: facts, badges, subscription, counts.
    QStringList shownTexts() const;

Q_SIGNALS:
    void editUsernameRequested(const model::admin::AdminUser& user);
    void setPasswordRequested(const model::admin::AdminUser& user);
    void deleteRequested(const model::admin::AdminUser& user);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    app::AdminUsersAccess& m_users;
    model::admin::AdminUser m_user;
    QString m_key;
    bool m_pro;
    bool m_appHasUsers;
    bool m_asked = false;
    QDateTime m_now;
    QWidget* m_facts;
    QWidget* m_subscription;
    QWidget* m_synced;
    AdminCustomerHistory* m_history;
};

}  // namespace pennrook::features::admin
