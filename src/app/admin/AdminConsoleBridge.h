#pragma once

#include "app/admin/AdminGrowthBridge.h"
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
    std::optional<QString> appFailure(AdminPage page, const QString& appId) const override;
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
    AdminGrowthAccess& growth() override { return m_growth; }

    AdminCurrencyAccess* currencies() const override { return m_currencies; }
    void setCurrencies(AdminCurrencyAccess* currencies) { m_currencies = currencies; }

    QList<model::admin::AdminDailyPoint> daily() const override;
    QList<AppRevenue> revenueByApp() const override;
    model::admin::RevenueFigures revenueFigures() const override;
    QList<model::admin::AdminActivityEvent> activity() const override;
    bool hasMoreActivity() const override;
    QCoro::Task<> loadMoreActivity() override;
    QSet<QString> dismissedPendingPayments() const override;
    void dismissPendingPayments(const QSet<QString>& ids) override;
    QCoro::Task<std::optional<model::admin::AdminUser>> findBuyer(model::admin::AdminActivityEvent event) override;

    // The inboxes (AdminConsoleBridgeInbox.cpp).
    model::admin::AdminQueueStats queueStats() const override;
    bool isLoadingMore() const override;
    QList<model::admin::AdminAlert> alerts() const override;
    std::optional<qint64> alertsCursor() const override;
    QCoro::Task<> loadOlderAlerts() override;
    QCoro::Task<> markShownAlertsRead() override;
    QCoro::Task<bool> sendTestAlert() override;
    QList<model::admin::AdminFeedbackItem> feedback() const override;
    std::optional<model::admin::AdminFeedbackStats> feedbackStats() const override;
    std::optional<qint64> feedbackCursor() const override;
    QCoro::Task<> loadMoreFeedback() override;
    QCoro::Task<bool> setFeedbackStatus(qint64 id, bool done) override;
    QCoro::Task<bool> deleteFeedback(qint64 id) override;
    QList<model::admin::AdminErrorEntry> errors() const override;
    std::optional<model::admin::AdminErrorStats> errorStats() const override;
    std::optional<qint64> errorsCursor() const override;
    QCoro::Task<> loadMoreErrors() override;
    QCoro::Task<bool> deleteErrorEntry(qint64 id) override;
    QCoro::Task<bool> clearErrorLog() override;
    model::admin::AdminPeriod period() const override;
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) override;

    AdminUsersAccess& users() override { return m_users; }

private:
    AdminCurrencyAccess* m_currencies = nullptr;
    QList<QMetaObject::Connection> inboxLinks(AdminStore* store);

    QPointer<AdminStore> m_store;
    QList<QMetaObject::Connection> m_links;
    AdminGrowthBridge m_growth;
    AdminUsersBridge m_users;
};

}  // namespace pennrook::app::admin
