/*
 * Declares the store-backed implementation of AdminUsersAccess: attach() chooses the AdminStore,
 * and the overrides answer from it, or with an empty result while there is none.
 */
#pragma once

#include "interface/AdminUsersAccess.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

namespace pennrook::app::admin {

class AdminStore;

// The users page's way to the admin store; it follows the store as the console bridge does.
class AdminUsersBridge final : public AdminUsersAccess {
    Q_OBJECT
public:
    explicit AdminUsersBridge(QObject* parent = nullptr);
    ~AdminUsersBridge() override;

    // Follows store from now on in place of the former one; null detaches. openChanged is sent
    // when the store really changes, and the bridge does not take ownership.
    void attach(AdminStore* store);

    bool isOpen() const override;
    QList<model::admin::AdminUser> users() const override;
    bool isLoadingUsers() const override;
    bool hasPendingUserPages() const override;
    QString userSearch() const override;
    void setUserSearch(const QString& search) override;
    QCoro::Task<> reloadUsers() override;

    std::optional<model::admin::AdminUser> knownUser(const QString& rowKey) const override;
    std::optional<model::admin::AdminUserDetail> detail(qint64 id) const override;
    std::optional<model::admin::AdminUserHistory> history(const QString& rowKey) const override;
    std::optional<QString> historyFailure(const QString& rowKey) const override;
    bool isLoadingDetail(const QString& rowKey) const override;
    bool hasLoadedDetail(const QString& rowKey) const override;
    QCoro::Task<> loadHistory(model::admin::AdminUser user, bool force) override;
    void cancelHistory(const model::admin::AdminUser& user) override;
    QCoro::Task<> openUser(qint64 id) override;
    QCoro::Task<std::optional<model::admin::AdminUser>> findAccount(model::admin::AdminActivityEvent event) override;

    bool canChange(const model::admin::AdminUser& user) const override;
    QCoro::Task<bool> changeUsername(model::admin::AdminUser user, QString username) override;
    QCoro::Task<bool> setPassword(model::admin::AdminUser user, QString password) override;
    QCoro::Task<bool> deleteUser(model::admin::AdminUser user) override;

private:
    // Not owned. It turns null by itself when the store is destroyed, so it has to be tested
    // before each use.
    QPointer<AdminStore> m_store;
    // The connections to the attached store, kept so that attach() can cut exactly these; empty
    // while none is attached.
    QList<QMetaObject::Connection> m_links;
};

}  // namespace pennrook::app::admin
