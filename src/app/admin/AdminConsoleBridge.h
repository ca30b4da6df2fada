#pragma once

#include "app/admin/AdminUsersBridge.h"
#include "interface/AdminConsoleAccess.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

namespace pennrook::app::admin {

class AdminStore;

// The console's views' way to its store and registry. It follows the console the app model holds:
// `attach` is told of every change of it (the console is made at its first opening and dropped at
// sign-out), and the views hear `openChanged`.
class AdminConsoleBridge final : public AdminConsoleAccess {
    Q_OBJECT
public:
    explicit AdminConsoleBridge(QObject* parent = nullptr);
    ~AdminConsoleBridge() override;

    void attach(AdminStore* store);

    bool isOpen() const override;
    std::optional<model::admin::AdminSummary> summary() const override;
    std::optional<model::admin::AdminRevenue> revenue() const override;
    std::optional<QString> pageFailure(AdminPage page) const override;
    std::optional<QString> actionError() const override;
    void setActionError(std::optional<QString> text) override;
    std::optional<QDateTime> lastUpdated() const override;
    bool isRefreshing() const override;
    AdminPage currentPage() const override;
    bool isFixture() const override;
    QCoro::Task<> refresh(AdminPage page, bool automatic, bool ifStale) override;
    QCoro::Task<> reload(AdminPage page) override;

    QList<AdminAppEntry> apps() const override;
    bool appsAreFixture() const override;
    bool showsAllApps() const override;
    QString currentAppId() const override;
    void selectScope(const QString& scope) override;
    bool acceptsAddress(const QString& typed) const override;
    QCoro::Task<QSet<QString>> appsWithKeys() override;
    QCoro::Task<std::expected<void, QString>> connectApp(AdminAppForm form, std::optional<QString> reconnect,
                                                         platform::CancellationToken cancellation) override;
    QCoro::Task<bool> removeApp(QString id) override;

    AdminUsersAccess& users() override { return m_users; }

private:
    QPointer<AdminStore> m_store;
    QList<QMetaObject::Connection> m_links;
    AdminUsersBridge m_users;
};

}  // namespace pennrook::app::admin
