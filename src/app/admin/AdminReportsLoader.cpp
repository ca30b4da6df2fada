/*
 * Loads the downloads and retention reports from the built-in app and tells listeners by signal
 * when what it holds changes. Each load notes what it needs before it waits, and afterwards checks
 * that the loader still exists and the store has not cancelled; the two main reports also drop a
 * reply that a newer load has overtaken. Results stay here, while failures and freshness times go
 * into the store.
 */
#include "app/admin/AdminReportsLoader.h"

#include "app/admin/AdminStore.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace pennrook::app::admin {

using namespace model::admin;

namespace {
const QString kDownloads = adminResourceKey(AdminResource::downloads);
const QString kRetention = adminResourceKey(AdminResource::retention);
// The full report and those of single countries share this path; only the added country item tells
// them apart.
const QString kDownloadsPath = QStringLiteral("/api/console/downloads");
}  // namespace

AdminReportsLoader::AdminReportsLoader(AdminStore& store) : QObject(&store), m_store(store), m_reload(new QTimer(this))
{
    // One shot, so asking stops unless a reply starts the timer again. The timeout loads with
    // ifStale false because the syncing reply has already marked the report fresh.
    m_reload->setSingleShot(true);
    m_reload->setInterval(kSyncingReloadDelay);
    // The timer dies with the loader, so a reload never outlives the store.
    connect(m_reload, &QTimer::timeout, this, [this] { (void)loadDownloads(false); });
}

AdminReportsLoader::~AdminReportsLoader() = default;

bool AdminReportsLoader::isReloadPending() const { return m_reload->isActive(); }

// On a waiting timer this starts the wait again with the new delay; on an idle one it starts
// nothing.
void AdminReportsLoader::setSyncingReloadDelay(std::chrono::milliseconds delay) { m_reload->setInterval(delay); }

void AdminReportsLoader::setOverviewRolling(bool rolling)
{
    if (m_overviewRolling == rolling) return;
    m_overviewRolling = rolling;
    Q_EMIT overviewRollingChanged();
}

void AdminReportsLoader::setGrowthUnavailable(bool unavailable)
{
    if (m_growthUnavailable == unavailable) return;
    m_growthUnavailable = unavailable;
    Q_EMIT growthUnavailableChanged();
}

// Not Found says the server does not offer the reports yet: no failure, growth unavailable.
void AdminReportsLoader::recordFailure(const QString& resource, const AdminRequestError& error)
{
    // A cancelled request says nothing about the server, so an earlier failure stays as it was.
    if (isCancellation(error)) return;
    if (isAdminNotFound(error)) {
        setGrowthUnavailable(true);
        m_store.clearFailure(resource);
        return;
    }
    m_store.setFailure(resource, adminFailureText(error, AdminApp::builtIn()));
}

QCoro::Task<> AdminReportsLoader::setDownloadsRange(AdminDownloadsRange range)
{
    if (range == m_range) co_return;
    m_range = range;
    // Without this, the old range's time could make an ifStale load skip the new range, for
    // example after the load below fails.
    m_store.m_resourceUpdated.remove(kDownloads);
    Q_EMIT downloadsChanged();
    if (m_store.isFixture()) co_return;
    co_await loadDownloads(false);
}

QCoro::Task<> AdminReportsLoader::loadDownloads(bool ifStale)
{
    if (m_store.isFixture()) co_return;
    if (ifStale && m_store.isFresh(AdminResource::downloads)) co_return;
    QPointer<AdminReportsLoader> self(this);
    // The latest load wins. If load 7 is waiting when a range change starts load 8, the reply to 7
    // finds 8 in m_downloadsLoadId and is dropped.
    const quint64 loadId = m_store.nextLoadId();
    m_downloadsLoadId = loadId;
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request =
        AdminConsoleRequest::get(kDownloadsPath, {{QStringLiteral("days"), adminDownloadsDaysQuery(m_range)}});
    request.cancellation = token;
    // This copy keeps the requester alive through the wait, even if the store goes.
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    auto reply = co_await builtIn->request<AdminDownloads>(std::move(request));
    // self is tested first, since the load id is a member and cannot be read once the loader is
    // gone.
    if (!self || m_downloadsLoadId != loadId) co_return;
    if (!reply) {
        if (!token.isCancelled()) recordFailure(kDownloads, reply.error());
        co_return;
    }
    if (token.isCancelled()) co_return;
    // Read before the report is moved out of the reply below.
    const bool syncing = reply->syncing;
    if (m_downloads != *reply) {
        m_downloads = std::move(*reply);
        Q_EMIT downloadsChanged();
    }
    setGrowthUnavailable(false);
    m_store.clearFailure(kDownloads);
    m_store.m_resourceUpdated.insert(kDownloads, m_store.now());
    // Restarting the timer is the old reload's cancellation: one reload waits, 12 s after this reply.
    if (syncing) m_reload->start();
}

QCoro::Task<> AdminReportsLoader::loadCountryDownloads(QString code)
{
    if (m_store.isFixture()) co_return;
    QPointer<AdminReportsLoader> self(this);
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(
        kDownloadsPath, {{QStringLiteral("days"), adminDownloadsDaysQuery(m_range)}, {QStringLiteral("country"), code}});
    request.cancellation = token;
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    auto reply = co_await builtIn->request<AdminDownloads>(std::move(request));
    if (!self || token.isCancelled()) co_return;
    if (!reply) {
        // This bypasses recordFailure, so Not Found for one country does not mark growth
        // unavailable.
        if (!isCancellation(reply.error())) m_store.setActionError(adminFailureText(reply.error(), AdminApp::builtIn()));
        co_return;
    }
    // No load identity: of two loads of one country, the last to finish wins.
    m_countryDownloads.insert(code, std::move(*reply));
    Q_EMIT countryDownloadsChanged();
}

QCoro::Task<> AdminReportsLoader::loadRetention(bool ifStale)
{
    if (m_store.isFixture()) co_return;
    if (ifStale && m_store.isFresh(AdminResource::retention)) co_return;
    QPointer<AdminReportsLoader> self(this);
    const quint64 loadId = m_store.nextLoadId();
    // Retention has its own id, so a downloads load never makes a retention reply look outdated.
    m_retentionLoadId = loadId;
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(QStringLiteral("/api/console/retention"));
    request.cancellation = token;
    std::shared_ptr<AdminRequesting> builtIn = m_store.m_builtIn;
    auto reply = co_await builtIn->request<AdminRetention>(std::move(request));
    if (!self || m_retentionLoadId != loadId) co_return;
    if (!reply) {
        if (!token.isCancelled()) recordFailure(kRetention, reply.error());
        co_return;
    }
    if (token.isCancelled()) co_return;
    if (m_retention != *reply) {
        m_retention = std::move(*reply);
        Q_EMIT retentionChanged();
    }
    // growthUnavailable is left alone: if downloads answered Not Found, a good retention reply
    // does not undo that.
    m_store.clearFailure(kRetention);
    m_store.m_resourceUpdated.insert(kRetention, m_store.now());
}

}  // namespace pennrook::app::admin

#include "moc_AdminReportsLoader.cpp"
