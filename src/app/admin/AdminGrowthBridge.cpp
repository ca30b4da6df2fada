/*
 * Forwards the growth pages' reads and actions to whichever store is attached, and turns the
 * change signals of that store, its reports loader and its testers loader into four signals of its
 * own: downloads, retention, figures and testers. attach() sets the store and the signal links
 * together. Each getter asks the store afresh and falls back to a fixed value when there is none,
 * so a page can read before a store exists. The asynchronous calls end at once in that case, with
 * false where a result is expected.
 */
#include "app/admin/AdminGrowthBridge.h"

#include "app/admin/AdminReportsLoader.h"
#include "app/admin/AdminStore.h"
#include "app/admin/AdminTestersLoader.h"

namespace pennrook::app::admin {

using namespace model::admin;

AdminGrowthBridge::AdminGrowthBridge(QObject* parent) : AdminGrowthAccess(parent) {}

// Moves the bridge to another store, or to none with a null pointer. Attaching the store it
// already has returns early, so no link is made twice and no signal goes out.
void AdminGrowthBridge::attach(AdminStore* store)
{
    if (store == m_store.data()) return;
    // The old links go first. Otherwise a former store that lives on would keep signalling
    // listeners that now read from the new one.
    for (const auto& link : m_links) disconnect(link);
    m_links.clear();
    m_store = store;
    if (store) {
        AdminReportsLoader& reports = store->reports();
        AdminTestersLoader& testers = store->testers();
        // Several sources share one signal, so a listener has to reread the whole group.
        // growthUnavailableChanged is linked twice because it bears on downloads and retention
        // alike, and the testers' loading-more flag arrives as testersChanged.
        m_links = {
            connect(&reports, &AdminReportsLoader::downloadsChanged, this, &AdminGrowthAccess::downloadsChanged),
            connect(&reports, &AdminReportsLoader::countryDownloadsChanged, this, &AdminGrowthAccess::downloadsChanged),
            connect(&reports, &AdminReportsLoader::growthUnavailableChanged, this, &AdminGrowthAccess::downloadsChanged),
            connect(&reports, &AdminReportsLoader::growthUnavailableChanged, this, &AdminGrowthAccess::retentionChanged),
            connect(&reports, &AdminReportsLoader::retentionChanged, this, &AdminGrowthAccess::retentionChanged),
            connect(store, &AdminStore::dailyChanged, this, &AdminGrowthAccess::figuresChanged),
            connect(store, &AdminStore::usersChanged, this, &AdminGrowthAccess::figuresChanged),
            connect(store, &AdminStore::revenueChanged, this, &AdminGrowthAccess::figuresChanged),
            connect(store, &AdminStore::periodChanged, this, &AdminGrowthAccess::figuresChanged),
            connect(&reports, &AdminReportsLoader::overviewRollingChanged, this, &AdminGrowthAccess::figuresChanged),
            connect(&testers, &AdminTestersLoader::testersChanged, this, &AdminGrowthAccess::testersChanged),
            connect(&testers, &AdminTestersLoader::loadingMoreChanged, this, &AdminGrowthAccess::testersChanged),
        };
    }
    // Sent after m_store is set, and also when it became null, so that a slot reading back through
    // the getters gets the new store's values or the empty defaults.
    Q_EMIT downloadsChanged();
    Q_EMIT retentionChanged();
    Q_EMIT figuresChanged();
    Q_EMIT testersChanged();
}

std::optional<AdminDownloads> AdminGrowthBridge::downloads() const
{
    return m_store ? m_store->reports().downloads() : std::nullopt;
}

AdminDownloadsRange AdminGrowthBridge::downloadsRange() const
{
    // Without a store the range reads as month, since this return type has no way to say "none".
    return m_store ? m_store->reports().downloadsRange() : AdminDownloadsRange::month;
}

QCoro::Task<> AdminGrowthBridge::setDownloadsRange(AdminDownloadsRange range)
{
    // The store is held in a local because m_store may change while the coroutine waits. Nothing
    // of this object is touched after the co_await; the other coroutines here follow the same
    // pattern.
    QPointer<AdminStore> store = m_store;
    if (!store) co_return;
    co_await store->reports().setDownloadsRange(range);
}

// Reads the map the reports loader holds and starts no load: a code that isn't in it gives
// nullopt, the same answer as without a store.
std::optional<AdminDownloads> AdminGrowthBridge::countryDownloads(const QString& code) const
{
    if (!m_store) return std::nullopt;
    const auto& all = m_store->reports().countryDownloads();
    const auto it = all.constFind(code);
    if (it == all.cend()) return std::nullopt;
    return *it;
}

// The code is taken by value, since a reference could dangle once the coroutine suspends.
QCoro::Task<> AdminGrowthBridge::loadCountryDownloads(QString code)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return;
    co_await store->reports().loadCountryDownloads(std::move(code));
}

std::optional<AdminRetention> AdminGrowthBridge::retention() const
{
    return m_store ? m_store->reports().retention() : std::nullopt;
}

bool AdminGrowthBridge::growthUnavailable() const { return m_store && m_store->reports().growthUnavailable(); }

QMap<QString, QList<AdminDailyPoint>> AdminGrowthBridge::dailyByApp() const
{
    return m_store ? m_store->dailyByApp() : QMap<QString, QList<AdminDailyPoint>>();
}

QList<AdminDailyPoint> AdminGrowthBridge::daily() const { return m_store ? m_store->daily() : QList<AdminDailyPoint>(); }

std::optional<AdminTierCounts> AdminGrowthBridge::tierCounts() const
{
    return m_store ? m_store->tierCounts() : std::nullopt;
}

std::optional<qint64> AdminGrowthBridge::totalAccounts() const { return m_store ? m_store->totalAccounts() : std::nullopt; }

std::optional<qint64> AdminGrowthBridge::online() const { return m_store ? m_store->online() : std::nullopt; }
std::optional<model::admin::AdminUsersTotals> AdminGrowthBridge::usersTotals(const QStringList& appIds) const
{
    return m_store ? m_store->usersTotals(appIds) : std::nullopt;
}

std::optional<AdminRevenue> AdminGrowthBridge::revenuePage(const QString& appId) const
{
    return m_store ? m_store->revenuePage(appId) : std::nullopt;
}

bool AdminGrowthBridge::hasRevenueForAllApps() const { return m_store && m_store->hasRevenueForAllApps(); }

// The one flag here that is true without a store; growthUnavailable, hasRevenueForAllApps,
// hasMoreTesters and isLoadingMoreTesters are false then.
bool AdminGrowthBridge::overviewRolling() const { return !m_store || m_store->reports().overviewRolling(); }

// Without a store the choice is dropped and not remembered for one attached later.
void AdminGrowthBridge::setOverviewRolling(bool rolling)
{
    if (m_store) m_store->reports().setOverviewRolling(rolling);
}

AdminPeriod AdminGrowthBridge::period() const { return m_store ? m_store->period() : AdminPeriod::allTime(); }

QCoro::Task<> AdminGrowthBridge::selectPeriod(AdminPeriod period)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return;
    co_await store->selectPeriod(period);
}

QList<AdminTester> AdminGrowthBridge::testers() const
{
    return m_store ? m_store->testers().testers() : QList<AdminTester>();
}

std::optional<AdminTesterStats> AdminGrowthBridge::testerStats() const
{
    return m_store ? m_store->testers().stats() : std::nullopt;
}

bool AdminGrowthBridge::hasMoreTesters() const { return m_store && m_store->testers().hasMore(); }

bool AdminGrowthBridge::isLoadingMoreTesters() const { return m_store && m_store->testers().isLoadingMore(); }

QCoro::Task<> AdminGrowthBridge::loadMoreTesters()
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return;
    co_await store->testers().loadMoreTesters();
}

// False covers the missing store as well as a false from the testers loader, so the result alone
// doesn't tell the two apart.
QCoro::Task<bool> AdminGrowthBridge::markTestersAdded(QList<qint64> ids)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return false;
    co_return co_await store->testers().markTestersAdded(std::move(ids));
}

QCoro::Task<bool> AdminGrowthBridge::sendInstallEmail(QList<qint64> ids)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return false;
    co_return co_await store->testers().sendInstallEmail(std::move(ids));
}

QCoro::Task<bool> AdminGrowthBridge::deleteTester(qint64 id)
{
    QPointer<AdminStore> store = m_store;
    if (!store) co_return false;
    co_return co_await store->testers().deleteTester(id);
}

}  // namespace pennrook::app::admin

#include "moc_AdminGrowthBridge.cpp"
