#pragma once

#include "model/admin/AdminDownloads.h"
#include "model/admin/AdminRetention.h"

#include <QCoro/QCoroTask>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <chrono>
#include <optional>

class QTimer;

namespace pennrook::app::admin {

class AdminStore;
struct AdminRequestError;

// The two reports only the product's own server makes: App Store downloads for a chosen range
// (with the reports of single countries for the country sheet) and retention. Both always come
// from the built-in app, whatever the scope, and both record their failures and freshness in the
// store under "downloads" and "retention".
//
// A downloads reply that says the report is still syncing asks again 12 seconds later; each such
// reply replaces the pending reload, so at most one is ever waiting, and the first reply that is
// not syncing ends the cycle. Not Found from either report marks growth unavailable (the server
// does not offer these reports yet); only a good downloads reply clears that.
class AdminReportsLoader : public QObject {
    Q_OBJECT
public:
    explicit AdminReportsLoader(AdminStore& store);
    ~AdminReportsLoader() override;

    const std::optional<model::admin::AdminDownloads>& downloads() const { return m_downloads; }
    model::admin::AdminDownloadsRange downloadsRange() const { return m_range; }
    const QMap<QString, model::admin::AdminDownloads>& countryDownloads() const { return m_countryDownloads; }
    const std::optional<model::admin::AdminRetention>& retention() const { return m_retention; }
    bool growthUnavailable() const { return m_growthUnavailable; }

    // Choosing the range in use sends nothing; another range forgets the report's freshness and
    // loads it (on sample data only the range changes).
    QCoro::Task<> setDownloadsRange(model::admin::AdminDownloadsRange range);
    QCoro::Task<> loadDownloads(bool ifStale);
    // The report of one country for the current range; a failure shows as the action error and
    // the country's earlier report stays.
    QCoro::Task<> loadCountryDownloads(QString code);
    QCoro::Task<> loadRetention(bool ifStale);

    // The overview shows the last 30 days rather than the report period (kept with the store, so
    // the choice outlives the page).
    bool overviewRolling() const { return m_overviewRolling; }
    void setOverviewRolling(bool rolling);

    bool isReloadPending() const;
    // How long after a syncing reply the report is asked again (tests shorten it).
    void setSyncingReloadDelay(std::chrono::milliseconds delay);
    static constexpr std::chrono::milliseconds kSyncingReloadDelay{12000};

Q_SIGNALS:
    void downloadsChanged();  // the report or its range
    void countryDownloadsChanged();
    void retentionChanged();
    void growthUnavailableChanged();
    void overviewRollingChanged();

private:
    void setGrowthUnavailable(bool unavailable);
    void recordFailure(const QString& resource, const AdminRequestError& error);

    AdminStore& m_store;
    std::optional<model::admin::AdminDownloads> m_downloads;
    model::admin::AdminDownloadsRange m_range = model::admin::AdminDownloadsRange::month;
    QMap<QString, model::admin::AdminDownloads> m_countryDownloads;
    std::optional<model::admin::AdminRetention> m_retention;
    bool m_growthUnavailable = false;
    bool m_overviewRolling = true;
    quint64 m_downloadsLoadId = 0;
    quint64 m_retentionLoadId = 0;
    QTimer* m_reload;
};

}  // namespace pennrook::app::admin
