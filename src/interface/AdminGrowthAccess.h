#pragma once

#include "model/admin/AdminAccounts.h"
#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminInbox.h"
#include "model/admin/AdminPeriod.h"
#include "model/admin/AdminRetention.h"
#include "model/admin/AdminRevenue.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace pennrook::app {

// What the overview, downloads, retention and testers pages of the console read and start: the
// downloads and retention reports of the product's own server, the closed-test sign-ups, and the
// per-app figures the overview adds up. Empty while the console is closed; the operations then do
// nothing.
class AdminGrowthAccess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // ---- downloads and retention -----------------------------------------------------------------
    virtual std::optional<model::admin::AdminDownloads> downloads() const = 0;
    virtual model::admin::AdminDownloadsRange downloadsRange() const = 0;
    virtual QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange range) = 0;
    virtual std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const = 0;
    virtual QCoro::Task<> loadCountryDownloads(QString code) = 0;
    virtual std::optional<model::admin::AdminRetention> retention() const = 0;
    // The server answered that it does not offer these reports (yet).
    virtual bool growthUnavailable() const = 0;

    // ---- the overview's figures of the apps in scope ---------------------------------------------
    virtual QMap<QString, QList<model::admin::AdminDailyPoint>> dailyByApp() const = 0;
    virtual QList<model::admin::AdminDailyPoint> daily() const = 0;
    virtual std::optional<model::admin::AdminTierCounts> tierCounts() const = 0;
    virtual std::optional<qint64> totalAccounts() const = 0;
    virtual std::optional<qint64> online() const = 0;
    // The account figures of some of the apps in scope only; none when none of them has any.
    virtual std::optional<model::admin::AdminUsersTotals> usersTotals(const QStringList& appIds) const
    {
        (void)appIds;
        return std::nullopt;
    }
    virtual std::optional<model::admin::AdminRevenue> revenuePage(const QString& appId) const = 0;
    virtual bool hasRevenueForAllApps() const = 0;
    // What the overview covers: the last 30 days (rolling), else the report period.
    virtual bool overviewRolling() const = 0;
    virtual void setOverviewRolling(bool rolling) = 0;
    virtual model::admin::AdminPeriod period() const = 0;
    virtual QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) = 0;

    // ---- closed-test testers ---------------------------------------------------------------------
    virtual QList<model::admin::AdminTester> testers() const = 0;
    virtual std::optional<model::admin::AdminTesterStats> testerStats() const = 0;
    virtual bool hasMoreTesters() const = 0;
    virtual bool isLoadingMoreTesters() const = 0;
    virtual QCoro::Task<> loadMoreTesters() = 0;
    virtual QCoro::Task<bool> markTestersAdded(QList<qint64> ids) = 0;
    virtual QCoro::Task<bool> sendInstallEmail(QList<qint64> ids) = 0;
    virtual QCoro::Task<bool> deleteTester(qint64 id) = 0;

Q_SIGNALS:
    void downloadsChanged();  // the report, its range, a country's report, growth unavailable
    void retentionChanged();
    void figuresChanged();  // the daily series, users and revenue behind the overview
    void testersChanged();  // the list, its counts, paging
};

}  // namespace pennrook::app
