#include "interface/AdminConsoleAccess.h"

#include "interface/AdminGrowthAccess.h"
#include "interface/AdminUsersAccess.h"
#include "model/admin/AdminRevenueTotals.h"

namespace pennrook::app {

namespace {

// No console behind it: every list is empty and every action fails.
class ClosedAdminUsers final : public AdminUsersAccess {
public:
    bool isOpen() const override { return false; }
    QList<model::admin::AdminUser> users() const override { return {}; }
    bool isLoadingUsers() const override { return false; }
    bool hasPendingUserPages() const override { return false; }
    QString userSearch() const override { return {}; }
    void setUserSearch(const QString&) override {}
    QCoro::Task<> reloadUsers() override { co_return; }
    std::optional<model::admin::AdminUser> knownUser(const QString&) const override { return std::nullopt; }
    std::optional<model::admin::AdminUserDetail> detail(qint64) const override { return std::nullopt; }
    std::optional<model::admin::AdminUserHistory> history(const QString&) const override { return std::nullopt; }
    std::optional<QString> historyFailure(const QString&) const override { return std::nullopt; }
    bool isLoadingDetail(const QString&) const override { return false; }
    bool hasLoadedDetail(const QString&) const override { return false; }
    QCoro::Task<> loadHistory(model::admin::AdminUser, bool) override { co_return; }
    QCoro::Task<> openUser(qint64) override { co_return; }
    QCoro::Task<std::optional<model::admin::AdminUser>> findAccount(model::admin::AdminActivityEvent) override
    {
        co_return std::nullopt;
    }
    bool canChange(const model::admin::AdminUser&) const override { return false; }
    QCoro::Task<bool> changeUsername(model::admin::AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> setPassword(model::admin::AdminUser, QString) override { co_return false; }
    QCoro::Task<bool> deleteUser(model::admin::AdminUser) override { co_return false; }
};

// No console behind it: no reports, figures or testers, and operations that do nothing.
class ClosedAdminGrowth final : public AdminGrowthAccess {
public:
    std::optional<model::admin::AdminDownloads> downloads() const override { return std::nullopt; }
    model::admin::AdminDownloadsRange downloadsRange() const override { return model::admin::AdminDownloadsRange::month; }
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange) override { co_return; }
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString&) const override { return std::nullopt; }
    QCoro::Task<> loadCountryDownloads(QString) override { co_return; }
    std::optional<model::admin::AdminRetention> retention() const override { return std::nullopt; }
    bool growthUnavailable() const override { return false; }
    QMap<QString, QList<model::admin::AdminDailyPoint>> dailyByApp() const override { return {}; }
    QList<model::admin::AdminDailyPoint> daily() const override { return {}; }
    std::optional<model::admin::AdminTierCounts> tierCounts() const override { return std::nullopt; }
    std::optional<qint64> totalAccounts() const override { return std::nullopt; }
    std::optional<qint64> online() const override { return std::nullopt; }
    std::optional<model::admin::AdminRevenue> revenuePage(const QString&) const override { return std::nullopt; }
    bool hasRevenueForAllApps() const override { return false; }
    bool overviewRolling() const override { return true; }
    void setOverviewRolling(bool) override {}
    model::admin::AdminPeriod period() const override { return model::admin::AdminPeriod::allTime(); }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod) override { co_return; }
    QList<model::admin::AdminTester> testers() const override { return {}; }
    std::optional<model::admin::AdminTesterStats> testerStats() const override { return std::nullopt; }
    bool hasMoreTesters() const override { return false; }
    bool isLoadingMoreTesters() const override { return false; }
    QCoro::Task<> loadMoreTesters() override { co_return; }
    QCoro::Task<bool> markTestersAdded(QList<qint64>) override { co_return false; }
    QCoro::Task<bool> sendInstallEmail(QList<qint64>) override { co_return false; }
    QCoro::Task<bool> deleteTester(qint64) override { co_return false; }
};

}  // namespace

AdminGrowthAccess& AdminConsoleAccess::growth()
{
    static ClosedAdminGrowth closed;
    return closed;
}

AdminUsersAccess& AdminConsoleAccess::users()
{
    static ClosedAdminUsers closed;
    return closed;
}

model::admin::RevenueFigures AdminConsoleAccess::revenueFigures() const
{
    const auto report = revenue();
    QList<double> amounts;
    for (const AppRevenue& app : revenueByApp()) amounts.append(app.amount);
    return model::admin::revenueFigures(report ? model::admin::periodTotal(*report, period().isAllTime()) : std::nullopt,
                                        amounts);
}

}  // namespace pennrook::app

#include "moc_AdminConsoleAccess.cpp"
