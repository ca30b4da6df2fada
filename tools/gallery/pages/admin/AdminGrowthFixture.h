/*
 * Feeds the console's growth pages from plain public fields. A caller's fill function sets the
 * fields, and the pages get them back through the reader functions and the lookup methods, which
 * look at the fields at the moment of the call. The downloads range, the rolling switch and the
 * period can be changed and are remembered, while the loading and tester operations finish at once
 * and leave the fields as they are.
 */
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
    GalleryGrowth()
    {
        // The readers hold `this` and not copies, so a field set after construction shows in the
        // next call, and no reader may be called once this object is gone.
        m_readers.downloads = [this] { return downloadsReport; };
        m_readers.downloadsRange = [this] { return range; };
        m_readers.retention = [this] { return retentionReport; };
        m_readers.growthUnavailable = [this] { return unavailable; };
        m_readers.dailyByApp = [this] { return daily_; };
        // Merged anew on each call from the lists of all apps in daily_, so the combined series
        // can't drift from the per-app ones.
        m_readers.daily = [this] {
            return model::admin::AdminDailyPoint::mergedByDate(daily_.values());
        };
        m_readers.tierCounts = [this] { return tiers; };
        m_readers.totalAccounts = [this] { return total; };
        m_readers.online = [this] { return onlineNow; };
        m_readers.hasRevenueForAllApps = [this] { return revenueForAll; };
        m_readers.overviewRolling = [this] { return rolling; };
        m_readers.period = [this] { return reportPeriod; };
        m_readers.testers = [this] { return testerList; };
        m_readers.testerStats = [this] { return stats; };
        m_readers.hasMoreTesters = [this] { return moreTesters; };
    }
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange r) override
    {
        range = r;
        co_return;
    }
    std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const override
    {
        // A country the fill left out gives nullopt, and the load below doesn't add it.
        const auto it = countries.constFind(code);
        if (it == countries.cend()) return std::nullopt;
        return *it;
    }
    QCoro::Task<> loadCountryDownloads(QString) override { co_return; }

    std::optional<model::admin::AdminRevenue> revenuePage(const QString& id) const override
    {
        const auto it = revenue.constFind(id);
        if (it == revenue.cend()) return std::nullopt;
        return *it;
    }
    void setOverviewRolling(bool r) override { rolling = r; }
    QCoro::Task<> selectPeriod(model::admin::AdminPeriod p) override
    {
        reportPeriod = p;
        co_return;
    }

    QCoro::Task<> loadMoreTesters() override { co_return; }
    // These three report success without touching testerList or stats, so a tester marked or
    // deleted stays listed as before.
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
    // Neither the readers nor revenuePage() return this, and it isn't summed from `revenue`, so a
    // fill has to set a matching amount itself.
    std::optional<model::admin::AdminRevenue> combinedRevenue;  // what the console's revenue() gives
    bool rolling = true;
    model::admin::AdminPeriod reportPeriod;
    QList<model::admin::AdminTester> testerList;
    std::optional<model::admin::AdminTesterStats> stats;
    bool moreTesters = false;

    const app::AdminGrowthReaders& readers() const override { return m_readers; }
    app::AdminGrowthReaders m_readers;
};

// The console (sidebar and page) on `page` with `apps` apps (1 to 3) and the scope, its growth data
// filled in.
QWidget* consoleWithGrowth(app::AdminPage page, int apps, const QString& scope, const std::function<void(GalleryGrowth&)>& fill);

}  // namespace pennrook::gallery::adminShots
