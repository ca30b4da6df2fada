#pragma once

// The growth pages' data in a fixed state for the gallery: what the overview, downloads, retention
// and testers pages read, and operations that change nothing.

#include "interface/AdminGrowthAccess.h"
#include "interface/AdminPage.h"

#include <QtWidgets/QWidget>

#include <functional>

namespace pennrook::gallery::adminShots {

class GalleryGrowth final : public app::AdminGrowthAccess {
public:
    std::optional<model::admin::AdminDownloads> downloads() const override { return downloadsReport; }
    model::admin::AdminDownloadsRange downloadsRange() const override { return range; }
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange r) override
    {
        range = r;
        co_return;
    }
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const override
    {
        const auto it = countries.constFind(code);
        if (it == countries.cend()) return std::nullopt;
        return *it;
    }
    QCoro::Task<> loadCountryDownloads(QString) override { co_return; }
    std::optional<model::admin::AdminRetention> retention() const override { return retentionReport; }
    bool growthUnavailable() const override { return unavailable; }

    QMap<QString, QList<model::admin::AdminDailyPoint>> dailyByApp() const override { return daily_; }
    QList<model::admin::AdminDailyPoint> daily() const override
    {
        return model::admin::AdminDailyPoint::mergedByDate(daily_.values());
    }
    std::optional<model::admin::AdminTierCounts> tierCounts() const override { return tiers; }
    std::optional<qint64> totalAccounts() const override { return total; }
    std::optional<qint64> online() const override { return onlineNow; }
    std::optional<model::admin::AdminRevenue> revenuePage(const QString& id) const override
    {
        const auto it = revenue.constFind(id);
        if (it == revenue.cend()) return std::nullopt;
        return *it;
    }
    bool hasRevenueForAllApps() const override { return revenueForAll; }
    bool overviewRolling() const override { return rolling; }
    void setOverviewRolling(bool r) override { rolling = r; }
    model::admin::AdminPeriod period() const override { return reportPeriod; }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod p) override
    {
        reportPeriod = p;
        co_return;
    }

    QList<model::admin::AdminTester> testers() const override { return testerList; }
    std::optional<model::admin::AdminTesterStats> testerStats() const override { return stats; }
    bool hasMoreTesters() const override { return moreTesters; }
    bool isLoadingMoreTesters() const override { return false; }
    QCoro::Task<> loadMoreTesters() override { co_return; }
    QCoro::Task<bool> markTestersAdded(QList<qint64>) override { co_return true; }
    QCoro::Task<bool> sendInstallEmail(QList<qint64>) override { co_return true; }
    QCoro::Task<bool> deleteTester(qint64) override { co_return true; }

    std::optional<model::admin::AdminDownloads> downloadsReport;
    model::admin::AdminDownloadsRange range = model::admin::AdminDownloadsRange::month;
    QMap<QString, model::admin::AdminDownloads> countries;
    std::optional<model::admin::AdminRetention> retentionReport;
    bool unavailable = false;
    QMap<QString, QList<model::admin::AdminDailyPoint>> daily_;
    std::optional<model::admin::AdminTierCounts> tiers;
    std::optional<qint64> total;
    std::optional<qint64> onlineNow;
    QMap<QString, model::admin::AdminRevenue> revenue;
    bool revenueForAll = false;
    std::optional<model::admin::AdminRevenue> combinedRevenue;  // what the console's revenue() gives
    bool rolling = true;
    model::admin::AdminPeriod reportPeriod;
    QList<model::admin::AdminTester> testerList;
    std::optional<model::admin::AdminTesterStats> stats;
    bool moreTesters = false;
};

// The console (sidebar and page) on `page` with `apps` apps (1 to 3) and the scope, its growth data
// filled in.
QWidget* consoleWithGrowth(app::AdminPage page, int apps, const QString& scope, const std::function<void(GalleryGrowth&)>& fill);

}  // namespace pennrook::gallery::adminShots
