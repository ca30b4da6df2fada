/*
 * Declares the object that passes calls on to the attached store and holds nothing of its own but
 * a guarded pointer to it and the list of signal links. attach() changes both together. The
 * overrides read through the pointer, so their answers change as soon as another store is
 * attached.
 */
#pragma once

#include "interface/AdminGrowthAccess.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

namespace pennrook::app::admin {

class AdminStore;

// The growth pages' way to the store's reports and testers; follows the console like the console
// bridge that owns it.
class AdminGrowthBridge final : public AdminGrowthAccess {
    Q_OBJECT
public:
    explicit AdminGrowthBridge(QObject* parent = nullptr);
    // Null detaches. The store isn't owned: it may be destroyed while attached, and the getters
    // then return the values they give without a store.
    void attach(AdminStore* store);

    std::optional<model::admin::AdminDownloads> downloads() const override;
    model::admin::AdminDownloadsRange downloadsRange() const override;
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange range) override;
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const override;
    QCoro::Task<> loadCountryDownloads(QString code) override;
    std::optional<model::admin::AdminRetention> retention() const override;
    bool growthUnavailable() const override;

    QMap<QString, QList<model::admin::AdminDailyPoint>> dailyByApp() const override;
    QList<model::admin::AdminDailyPoint> daily() const override;
    std::optional<model::admin::AdminTierCounts> tierCounts() const override;
    std::optional<qint64> totalAccounts() const override;
    std::optional<qint64> online() const override;
    std::optional<model::admin::AdminUsersTotals> usersTotals(const QStringList& appIds) const override;
    std::optional<model::admin::AdminRevenue> revenuePage(const QString& appId) const override;
    bool hasRevenueForAllApps() const override;
    bool overviewRolling() const override;
    void setOverviewRolling(bool rolling) override;
    model::admin::AdminPeriod period() const override;
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) override;

    QList<model::admin::AdminTester> testers() const override;
    std::optional<model::admin::AdminTesterStats> testerStats() const override;
    bool hasMoreTesters() const override;
    bool isLoadingMoreTesters() const override;
    QCoro::Task<> loadMoreTesters() override;
    // The ids come by value so that the coroutine's frame holds them for as long as it needs them.
    QCoro::Task<bool> markTestersAdded(QList<qint64> ids) override;
    QCoro::Task<bool> sendInstallEmail(QList<qint64> ids) override;
    QCoro::Task<bool> deleteTester(qint64 id) override;

private:
    QPointer<AdminStore> m_store;
    // Kept so that attach() can cut exactly the links it made and leave other connections of the
    // store alone.
    QList<QMetaObject::Connection> m_links;
};

}  // namespace pennrook::app::admin
