#pragma once

#include "interface/AdminConsoleValues.h"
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
// nothing. Its values (`AdminConsoleValues.h`) are read through its readers.
class AdminGrowthAccess : public QObject, public AdminGrowthValues {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange range) = 0;
    virtual std::optional<model::admin::AdminDownloads> countryDownloads(const QString& code) const = 0;
    virtual QCoro::Task<> loadCountryDownloads(QString code) = 0;

    // The account figures of some of the apps in scope only; none when none of them has any.
    virtual std::optional<model::admin::AdminUsersTotals> usersTotals(const QStringList& appIds) const
    {
        (void)appIds;
        return std::nullopt;
    }
    virtual std::optional<model::admin::AdminRevenue> revenuePage(const QString& appId) const = 0;
    virtual void setOverviewRolling(bool rolling) = 0;
    virtual QCoro::Task<> selectPeriod(model::admin::AdminPeriod period) = 0;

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
