/*
 * Reads the console's resources from one or several app servers and folds the replies into state
 * whose signals fire when a compared value differs. A page refresh starts its loads side by side;
 * a load over several apps sends one request chain per app, gathers the replies in a shared record
 * and applies them in scope order. Loads suspend, so each notes its identity, the apps in scope
 * and a cancellation token first and compares them after waiting, once a QPointer has shown that
 * the store still exists. Failures and load times share the resource keys and together decide
 * whether a later load may be skipped.
 */
#include "app/admin/AdminStore.h"

#include "app/admin/AdminInboxLoader.h"
#include "app/admin/AdminKeyStore.h"
#include "app/admin/AdminReportsLoader.h"
#include "app/admin/AdminTestersLoader.h"
#include "interface/AdminPageTable.h"
#include "model/admin/AdminRevenueFigures.h"
#include "model/admin/AdminRevenueTotals.h"
#include "model/admin/AdminUserOrder.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <vector>

namespace pennrook::app::admin {

using namespace model::admin;

namespace {
// The plain resource names serve as keys of both the failure map and the update times.
const QString kSummary = adminResourceKey(AdminResource::summary);
const QString kUsers = adminResourceKey(AdminResource::users);
const QString kRevenue = adminResourceKey(AdminResource::revenue);
const QString kDaily = adminResourceKey(AdminResource::daily);

// Gives "users:shop" for resource "users" and app id "shop". `isFresh`, `appFailure` and `reload`
// rely on the same colon, so the separator can only change in all of them together.
QString appKey(const QString& resource, const AdminApp& app) { return resource + u':' + app.id; }

const QString kRepeatedPage = QString::fromLatin1(kAdminRepeatedCursorText);
}  // namespace

// Held by shared pointer in the parent load and in its children, so the record lasts as long as
// the last coroutine that still uses it.
template <class Reply>
struct AdminStore::FanOut {
    // The list is compared whole with the scope at the time of a reply, so an app added, removed
    // or moved meanwhile makes the load outdated.
    QList<AdminApp> scopeAtStart;
    QString resource;
    // The callers' functions capture the store as a plain pointer, so this may run only after a
    // QPointer check has passed.
    std::function<bool()> isCurrent;
    platform::CancellationToken token;
    // Pairs of scope position and reply, in the order the replies came; the position lets
    // `loadFromApps` restore the scope order.
    QList<std::pair<qsizetype, std::pair<AdminApp, Reply>>> kept;
};

struct AdminStore::UsersFanOut {
    // Page and error can both be set: an app whose third page failed brings the rows of the first
    // two along with the error.
    struct Result {
        AdminApp app;
        std::optional<AdminUsersResponse> page;
        std::optional<AdminRequestError> error;
    };
    platform::CancellationToken token;
    QList<Result> results;  // in the order the apps finished
};

// Without a clock the current UTC time is used. The three loaders receive the store while it is
// still being built; their fields are declared last, so the rest of the store's fields are already
// initialised by then.
AdminStore::AdminStore(std::shared_ptr<AdminRequesting> builtIn, AdminApps& apps, RemoteRequesterFactory remote,
                       Clock now, QObject* parent)
    : QObject(parent),
      m_builtIn(std::move(builtIn)),
      m_apps(apps),
      m_remote(std::move(remote)),
      m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })),
      m_inbox(std::make_unique<AdminInboxLoader>(*this)),
      m_reports(new AdminReportsLoader(*this)),
      m_testers(new AdminTestersLoader(*this))
{
}

// Loads still waiting hold their own copy of the token and see it cancelled, while their QPointer
// tells them not to touch the store's fields any more.
AdminStore::~AdminStore() { m_cancel.cancel(); }

void AdminStore::cancelLoads()
{
    // A cancelled source stays cancelled, so a new one replaces it for later loads. Loads already
    // running copied the old token when they started and remain cancelled.
    m_cancel.cancel();
    for (const auto& read : std::as_const(m_accountReads)) read.cancel();
    m_cancel = platform::CancellationSource();
}

QCoro::Task<QList<std::shared_ptr<AdminRequesting>>> AdminStore::requesters(QList<AdminApp> apps)
{
    // The result has one entry per app, in the order given, because callers pair it with the scope
    // by index. For the built-in app, A and B with a key found only for B, it is the built-in
    // requester, null, and a remote one for B.
    QStringList remoteIds;
    for (const auto& app : apps)
        if (!app.isBuiltIn()) remoteIds.append(app.id);
    QMap<QString, QString> keys;
    // One call reads the keys of all remote apps; with only the built-in app in the list the key
    // store is not asked.
    if (!remoteIds.isEmpty()) keys = co_await m_apps.keys().readKeys(std::move(remoteIds));
    QList<std::shared_ptr<AdminRequesting>> out;
    out.reserve(apps.size());
    for (const auto& app : apps) {
        if (app.isBuiltIn()) out.append(m_builtIn);
        else if (const auto key = keys.constFind(app.id); key != keys.cend()) out.append(m_remote(app, *key));
        else out.append(nullptr);
    }
    co_return out;
}

// ---- state ---------------------------------------------------------------------------------------

void AdminStore::setUserSearch(const QString& search)
{
    // Only the text is stored and told. The list itself changes when `loadUsers` next runs without
    // a search of its own and picks this text up.
    if (m_userSearch == search) return;
    m_userSearch = search;
    Q_EMIT usersChanged();
}

std::optional<AdminRevenue> AdminStore::revenuePage(const QString& appId) const
{
    const auto it = m_revenuePages.constFind(appId);
    if (it == m_revenuePages.cend()) return std::nullopt;
    return *it;
}

void AdminStore::setActionError(std::optional<QString> text)
{
    // Cleared before the comparison on purpose: when an action fails with the very words a
    // background read left behind, the text stays the same but must no longer vanish by itself
    // once a read succeeds.
    m_actionErrorIsRead = false;
    if (m_actionError == text) return;
    m_actionError = std::move(text);
    Q_EMIT actionErrorChanged();
}

void AdminStore::setReadError(const QString& text)
{
    setActionError(text);
    // Set after the call, since `setActionError` resets the mark.
    m_actionErrorIsRead = true;
}

void AdminStore::clearReadError()
{
    if (m_actionErrorIsRead) setActionError(std::nullopt);
}

void AdminStore::setFixture(bool fixture)
{
    // In fixture mode `refresh` only moves the update time, `selectPeriod` only changes the
    // period, and `loadUsers` returns at once.
    if (m_isFixture == fixture) return;
    m_isFixture = fixture;
    Q_EMIT progressChanged();
}

void AdminStore::setFailure(const QString& key, const QString& text)
{
    const auto it = m_failures.constFind(key);
    // A load that fails again with the same words sends no second signal.
    if (it != m_failures.cend() && *it == text) return;
    m_failures.insert(key, text);
    Q_EMIT failuresChanged();
}

void AdminStore::clearFailure(const QString& key)
{
    const auto it = m_failures.constFind(key);
    if (it == m_failures.cend()) return;
    // Copied before the erase invalidates the iterator, because the text is still compared with
    // the action error below.
    const QString text = *it;
    m_failures.erase(it);
    Q_EMIT failuresChanged();
    // A read that failed for the same reason (the server out of reach) is over once it answers.
    if (m_actionErrorIsRead && m_actionError == text) setActionError(std::nullopt);
}

void AdminStore::setRefreshing(bool refreshing)
{
    if (m_isRefreshing == refreshing) return;
    m_isRefreshing = refreshing;
    Q_EMIT progressChanged();
}

void AdminStore::setLoadingUsers(bool loading)
{
    if (m_isLoadingUsers == loading) return;
    m_isLoadingUsers = loading;
    Q_EMIT progressChanged();
}

bool AdminStore::isFresh(AdminResource kind) const
{
    // A single app's failure makes the whole resource stale: with "users:shop" recorded, the users
    // are read again even if their last complete load was five seconds ago. The colon in the
    // prefix keeps a resource from matching another whose name merely begins with the same
    // letters.
    const QString resource = adminResourceKey(kind);
    const QString prefix = resource + u':';
    for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it)
        if (it.key() == resource || it.key().startsWith(prefix)) return false;
    const auto stamp = m_resourceUpdated.constFind(resource);
    if (stamp == m_resourceUpdated.cend()) return false;
    // The limit itself is already stale: 29,999 ms after the stamp counts as fresh, 30,000 ms does
    // not.
    return stamp->msecsTo(now()) < qint64(kFreshSeconds) * 1000;
}

std::optional<QString> AdminStore::pageFailure(AdminPage page) const
{
    // The outer loop runs over the failures, not the resources, so that key order decides: between
    // "users:a" and "daily:b", both shown on the page, the text of "daily:b" is returned. A
    // failure of an app outside the scope is passed over but stays recorded.
    QStringList resources;
    for (AdminResource resource : adminPageRow(page).shows) resources.append(adminResourceKey(resource));
    const QList<AdminApp> scope = appsInScope();
    for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it) {  // QMap: in key order
        if (resources.contains(it.key())) return it.value();
        for (const auto& app : scope)
            for (const auto& resource : resources)
                if (it.key() == appKey(resource, app)) return it.value();
    }
    return std::nullopt;
}

std::optional<AdminUsersTotals> AdminStore::usersTotals(const QStringList& appIds) const
{
    // Starts as none rather than zero, so that "no figures known" differs from "no accounts". The
    // figures come from `m_accountTotals`, which searches do not write to. Apps without figures
    // are skipped, and an id listed twice counts twice.
    std::optional<AdminUsersTotals> sum;
    for (const QString& id : appIds) {
        const auto it = m_accountTotals.constFind(id);
        if (it == m_accountTotals.cend()) continue;
        sum = sum ? adminUsersTotalsSum(*sum, *it) : *it;
    }
    return sum;
}

std::optional<QString> AdminStore::appFailure(AdminPage page, const QString& appId) const
{
    // Here the page's own resource order decides, unlike in `pageFailure`, and failures under a
    // plain resource key are not considered.
    const QString suffix = u':' + appId;
    for (AdminResource resource : adminPageRow(page).shows)
        if (const auto it = m_failures.constFind(adminResourceKey(resource) + suffix); it != m_failures.cend()) return *it;
    return std::nullopt;
}

bool AdminStore::hasMoreUsers() const
{
    // Looks at the held pages only; an app that has not been read yet counts as having no more.
    for (const auto& app : appsInScope()) {
        const auto it = m_userPages.constFind(app.id);
        if (it != m_userPages.cend() && it->nextCursor) return true;
    }
    return false;
}

bool AdminStore::hasRevenueForAllApps() const
{
    // One app without a report, or with a report that has no series, makes the answer false. An
    // empty scope gives true.
    for (const auto& app : appsInScope()) {
        const auto it = m_revenuePages.constFind(app.id);
        if (it == m_revenuePages.cend() || !it->revenueSeries) return false;
    }
    return true;
}

bool AdminStore::isCurrentPageExpanded() const
{
    // A page without a paged list in the page table counts as not expanded, so timed refreshes
    // load it in full.
    const auto list = adminPageRow(m_currentPage).pagedList;
    return list && isExpanded(*list);
}

bool AdminStore::beginLoadingMore()
{
    // Whoever gets true must call `endLoadingMore` on every way out, or no list of the store can
    // load more afterwards. Whoever gets false must not call it, as that would release the flag of
    // the list that holds it.
    if (m_isLoadingMore) return false;
    m_isLoadingMore = true;
    Q_EMIT progressChanged();
    return true;
}

void AdminStore::endLoadingMore()
{
    if (!m_isLoadingMore) return;
    m_isLoadingMore = false;
    Q_EMIT progressChanged();
}

void AdminStore::setExpanded(AdminResource resource, bool expanded)
{
    // Sends no signal; `isExpanded` is simply asked again when it is needed.
    if (expanded) m_expanded.insert(resource);
    else m_expanded.erase(resource);
}

// ---- refresh, reload, period ---------------------------------------------------------------------

QCoro::Task<> AdminStore::refresh(AdminPage page, bool automatic, bool ifStale)
{
    // Recorded before any early return, because `isCurrentPageExpanded` below has to judge the
    // page asked for and not the one shown before.
    if (m_currentPage != page) {
        m_currentPage = page;
        Q_EMIT progressChanged();
    }
    if (m_isFixture) {
        m_lastUpdated = now();
        Q_EMIT progressChanged();
        co_return;
    }
    const platform::CancellationToken token = m_cancel.token();
    if (token.isCancelled()) co_return;
    // A timed refresh never piles up on a running one, and leaves the pages of a list that was
    // read further than its first page: only the counts are brought up to date.
    if (automatic && m_isRefreshing) co_return;
    // A list grown past its first page stays as the administrator paged it; only the summary moves.
    if (automatic && isCurrentPageExpanded()) {
        co_await loadSummary(false);
        co_return;
    }

    // The store can be destroyed while the loads wait; the pointer then turns null and the code
    // after the awaits leaves the fields alone.
    QPointer<AdminStore> self(this);
    // With two refreshes overlapping, say identities 7 and 9, the end of 7 no longer matches
    // `m_refreshId` and leaves the progress flag to 9.
    const quint64 refreshId = nextLoadId();
    m_refreshId = refreshId;
    setRefreshing(true);
    // A QCoro task starts running when it is called, so both loads are under way before the first
    // await. Awaiting each call directly would run them one after the other.
    QCoro::Task<> summary = loadSummary(ifStale);
    QCoro::Task<> own = loadPage(page, ifStale);
    co_await summary;
    co_await own;
    if (!self) co_return;
    finishRefresh(refreshId, token);
}

QCoro::Task<> AdminStore::loadPage(AdminPage page, bool ifStale)
{
    // First starts them all, then waits for each. The tasks must be kept until they are done, and
    // nothing of the store is used after the waiting, so no check of its life is needed here.
    std::vector<QCoro::Task<>> loads;
    for (AdminResource resource : adminPageRow(page).loads) loads.push_back(load(resource, page, ifStale));
    for (auto& started : loads) co_await started;
}

QCoro::Task<> AdminStore::load(AdminResource resource, AdminPage page, bool ifStale)
{
    using Loader = QCoro::Task<> (*)(AdminStore&, AdminPage, bool);
    // One loader for each resource, in the resources' order.
    static constexpr Loader kLoaders[] = {
        [](AdminStore& s, AdminPage, bool ifStale) { return s.loadSummary(ifStale); },
        // The overview counts every account, whatever the users page searches for.
        [](AdminStore& s, AdminPage page, bool ifStale) {
            // An empty search that is given differs from none given: the first lists all accounts,
            // while none makes `loadUsers` fall back to the text typed on the users page.
            return s.loadUsers(page == AdminPage::overview ? std::optional<QString>(QString()) : std::nullopt, ifStale);
        },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.loadRevenue(ifStale); },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.loadDaily(ifStale); },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.m_reports->loadDownloads(ifStale); },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.m_reports->loadRetention(ifStale); },
        // The alerts are read afresh on every visit: they are what arrived meanwhile.
        [](AdminStore& s, AdminPage, bool) { return s.m_inbox->loadAlerts(false); },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.m_inbox->loadFeedback(ifStale); },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.m_testers->loadTesters(ifStale); },
        [](AdminStore& s, AdminPage, bool ifStale) { return s.m_inbox->loadErrors(ifStale); },
        // The purchases come with the revenue; paging them on is their own operation.
        [](AdminStore& s, AdminPage, bool ifStale) { return s.loadRevenue(ifStale); },
    };
    // The table is indexed by the enum's value and this compares the number of entries only. A new
    // resource needs its loader at the matching position, and the last enumerator has to be the
    // one named here.
    static_assert(std::size(kLoaders) == std::size_t(AdminResource::activity) + 1);
    return kLoaders[std::size_t(resource)](*this, page, ifStale);
}

void AdminStore::finishRefresh(quint64 refreshId, const platform::CancellationToken& token)
{
    if (m_refreshId != refreshId) return;  // a newer refresh owns the progress state
    setRefreshing(false);
    // A cancelled refresh still ends the progress display above, but does not move the time shown.
    if (token.isCancelled()) return;
    // The time shown is the latest stamp of any resource, not only those of this page. With the
    // summary loaded at 10:00:05 and the users at 10:00:02 it becomes 10:00:05. A failed load
    // leaves its stamp alone, so a refresh in which everything failed does not advance the time.
    std::optional<QDateTime> newest;
    for (const auto& stamp : std::as_const(m_resourceUpdated))
        if (!newest || stamp > *newest) newest = stamp;
    if (newest && m_lastUpdated != newest) {
        m_lastUpdated = newest;
        Q_EMIT progressChanged();
    }
}

QCoro::Task<> AdminStore::reload(AdminPage page)
{
    // Without stamps nothing counts as fresh. The summary, the period and the search text are
    // kept; the lists and figures cleared below stay empty until they are loaded again, for a
    // resource this page does not load until another page asks for it.
    m_resourceUpdated.clear();
    m_expanded.clear();
    m_cachedUsersQuery.reset();
    m_cachedRevenuePeriod.reset();
    m_users.clear();
    m_userPages.clear();
    m_accountTotals.clear();
    m_tierCounts.reset();
    m_totalAccounts.reset();
    m_online.reset();
    m_revenuePages.clear();
    m_revenue.reset();
    m_activity.clear();
    setExpanded(AdminResource::activity, false);
    m_revenueByApp.clear();
    m_revenueFigures = {};
    m_daily.clear();
    m_dailyByApp.clear();
    // Sent after all the lists and totals are cleared, so a slot that reads several of them does
    // not meet a mix of old and empty values.
    Q_EMIT usersChanged();
    Q_EMIT revenueChanged();
    Q_EMIT dailyChanged();
    const auto before = m_failures.size();
    // Only the keys of single apps contain a colon. A failure under a plain key such as "summary"
    // stays until that load succeeds.
    m_failures.removeIf([](const auto& entry) { return entry.key().contains(u':'); });
    if (m_failures.size() != before) Q_EMIT failuresChanged();
    // Not automatic, so it goes ahead even while another refresh runs; the newer load identities
    // make the older replies drop out.
    co_await refresh(page, false, false);
}

QCoro::Task<> AdminStore::selectPeriod(AdminPeriod period)
{
    // Choosing the same period again works as a retry once its revenue has gone stale or failed.
    if (period == m_period && isFresh(AdminResource::revenue)) co_return;
    const bool changed = !(period == m_period);
    if (changed) {
        m_period = period;
        Q_EMIT periodChanged();
    }
    if (m_isFixture) co_return;
    QPointer<AdminStore> self(this);
    const quint64 refreshId = nextLoadId();
    // Shares the identity with `refresh`, so whichever of the two started last switches the
    // progress flag off.
    m_refreshId = refreshId;
    // Reports of the old period have to go, or an app that fails for the new one would be added in
    // with figures of the old. For an unchanged period they are kept, and an app that fails now
    // still counts with its last report.
    if (changed) {
        m_revenuePages.clear();
        m_activity.clear();
    }
    setExpanded(AdminResource::activity, false);
    setRefreshing(true);
    // The figures shown are emptied in both cases; `applyRevenuePages` builds them again from the
    // held reports when the load returns, even if no app answered.
    m_revenue.reset();
    m_revenueByApp.clear();
    m_revenueFigures = {};
    Q_EMIT revenueChanged();
    QCoro::Task<> revenue = loadRevenue(false);
    // The daily figures do not depend on the period, so they are read only if stale.
    QCoro::Task<> daily = loadDaily(true);
    co_await revenue;
    co_await daily;
    if (!self) co_return;
    if (m_refreshId == refreshId) setRefreshing(false);
}

// ---- the fan-out ---------------------------------------------------------------------------------

template <class Reply>
QCoro::Task<QList<std::pair<AdminApp, Reply>>> AdminStore::loadFromApps(QString path, QMap<QString, QString> query,
                                                                       QString resource,
                                                                       std::function<bool()> isCurrent)
{
    QPointer<AdminStore> self(this);
    auto state = std::make_shared<FanOut<Reply>>();
    // Everything compared later is noted before the first suspension; taken after it, a change
    // made during the key read would go unnoticed.
    state->scopeAtStart = appsInScope();
    state->resource = resource;
    state->isCurrent = std::move(isCurrent);
    state->token = m_cancel.token();

    QList<std::shared_ptr<AdminRequesting>> requesting = co_await requesters(state->scopeAtStart);
    QList<std::pair<AdminApp, Reply>> replies;
    // The store's life is tested first, because the tests after it use the store. The empty list
    // returned tells the caller nothing by itself: callers repeat the same tests.
    if (!self || appsInScope() != state->scopeAtStart || !state->isCurrent() || state->token.isCancelled())
        co_return replies;

    // Every app's request goes out at once, so the slowest app sets how long the load takes.
    std::vector<QCoro::Task<>> children;
    for (qsizetype position = 0; position < state->scopeAtStart.size(); ++position) {
        const AdminApp& app = state->scopeAtStart[position];
        // An app without a key gets its failure without a request, and the others go on. It adds
        // no reply, so the caller's count stays below the number of apps and the load does not
        // count as complete.
        if (!requesting[position]) {
            setFailure(appKey(resource, app), missingKeyText(app));
            continue;
        }
        AdminConsoleRequest request = AdminConsoleRequest::get(path, query);
        request.cancellation = state->token;
        children.push_back(fanOutChild<Reply>(state, position, app, requesting[position], std::move(request)));
    }
    for (auto& child : children) co_await child;
    if (!self) co_return replies;
    // Puts the replies back from finishing order into scope order. If C (position 2) answered
    // before A (position 0) and B failed, the kept entries 2, 0 become A, C.
    std::stable_sort(state->kept.begin(), state->kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    replies.reserve(state->kept.size());
    for (auto& kept : state->kept) replies.append(std::move(kept.second));
    co_return replies;
}

template <class Reply>
QCoro::Task<> AdminStore::fanOutChild(std::shared_ptr<FanOut<Reply>> state, qsizetype position, AdminApp app,
                                      std::shared_ptr<AdminRequesting> requesting, AdminConsoleRequest request)
{
    // The parameters are taken by value because the coroutine's frame must own them while the
    // request is under way.
    QPointer<AdminStore> self(this);
    auto reply = co_await requesting->template request<Reply>(std::move(request));
    if (!self) co_return;
    // Taken as it comes: a reply for another scope, an overtaken load or a cancelled one is dropped.
    if (appsInScope() != state->scopeAtStart || !state->isCurrent() || state->token.isCancelled()) co_return;
    const QString key = appKey(state->resource, app);
    if (!reply) {
        // A cancelled request is not a fault of the server, so it leaves no failure behind.
        if (!isCancellation(reply.error())) setFailure(key, adminFailureText(reply.error(), app));
        co_return;
    }
    state->kept.append({position, {app, std::move(*reply)}});
    // The failure goes as soon as this app answers, without waiting for slower apps; the reply
    // itself is applied by the caller after all have finished.
    clearFailure(key);
}

// ---- summary, revenue, daily ---------------------------------------------------------------------

QCoro::Task<> AdminStore::loadSummary(bool ifStale)
{
    if (ifStale && isFresh(AdminResource::summary)) co_return;
    QPointer<AdminStore> self(this);
    const quint64 loadId = nextLoadId();
    // A second load overwrites this identity, and the first one, coming back later, sees the
    // difference and drops its reply.
    m_summaryLoadId = loadId;
    const platform::CancellationToken token = m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(QStringLiteral("/api/console/summary"));
    request.cancellation = token;
    auto reply = co_await m_builtIn->request<AdminSummary>(std::move(request));
    if (!self || m_summaryLoadId != loadId || token.isCancelled()) co_return;
    if (!reply) {
        // The text is worded for the first app in the list, which therefore must hold at least one
        // app.
        if (!isCancellation(reply.error()))
            setFailure(kSummary, adminFailureText(reply.error(), m_apps.apps().front()));
        co_return;
    }
    // Comes before the move below, which takes the contents out of the reply. It runs for an
    // unchanged summary too, and while the store still holds the previous one.
    m_inbox->followSummary(*reply);
    if (m_summary != *reply) {
        m_summary = std::move(*reply);
        Q_EMIT summaryChanged();
    }
    clearFailure(kSummary);
    m_resourceUpdated.insert(kSummary, now());
}

QCoro::Task<> AdminStore::loadRevenue(bool ifStale)
{
    // Freshness alone is not enough: the stamp does not say which period it belongs to, so the
    // cached period is compared as well.
    if (ifStale && m_cachedRevenuePeriod && *m_cachedRevenuePeriod == m_period && isFresh(AdminResource::revenue)) co_return;
    QPointer<AdminStore> self(this);
    const quint64 loadId = nextLoadId();
    m_revenueLoadId = loadId;
    // Copied, since `m_period` may change while the load waits; the copy is what the replies
    // belong to.
    const AdminPeriod period = m_period;
    const QList<AdminApp> scope = appsInScope();
    const platform::CancellationToken token = m_cancel.token();
    std::function<bool()> isCurrent = [this, loadId, period] { return m_revenueLoadId == loadId && m_period == period; };
    auto replies = co_await loadFromApps<AdminRevenue>(QStringLiteral("/api/console/revenue"), period.queryParameters(),
                                                       kRevenue, std::move(isCurrent));
    // Tested again after `loadFromApps`, which returns normally even when it was overtaken,
    // possibly with some replies.
    if (!self || m_revenueLoadId != loadId || !(m_period == period) || appsInScope() != scope || token.isCancelled())
        co_return;
    for (const auto& [app, report] : replies) {
        // The same report again keeps the one held, whose texts the purchases shown share.
        AdminRevenue page = tagged(report, app.id, app.name);
        if (const auto held = m_revenuePages.constFind(app.id); held == m_revenuePages.cend() || !(*held == page))
            m_revenuePages.insert(app.id, std::move(page));
    }
    if (!replies.isEmpty()) setExpanded(AdminResource::activity, false);  // the first pages again
    // Runs even without a reply, so that figures emptied by `selectPeriod` come back from the
    // reports still held.
    applyRevenuePages();
    // Only a load that every app answered counts as complete. With two replies for three apps the
    // stamp stays as it was, and the next load reads again.
    if (replies.size() == scope.size()) {
        m_cachedRevenuePeriod = period;
        m_resourceUpdated.insert(kRevenue, now());
    }
}

void AdminStore::applyRevenuePages()
{
    // Both lists grow together, so that index i means the same app in each; the figures are
    // matched to the apps by that index below. Apps without a report are left out of both.
    QList<AdminRevenue> pages;
    QList<AdminApp> apps;
    for (const auto& app : appsInScope()) {
        const auto it = m_revenuePages.constFind(app.id);
        if (it == m_revenuePages.cend()) continue;
        pages.append(*it);
        apps.append(app);
    }
    std::optional<AdminRevenue> revenue;
    // One report is used as it is and merging starts at two; with none the revenue stays unset
    // instead of becoming zero.
    if (pages.size() == 1) revenue = pages.front();
    else if (pages.size() > 1) revenue = merged(pages);
    RevenueFigures figures = model::admin::revenueFigures(revenue, pages, m_period.isAllTime());
    QList<AppFigure> byApp;
    for (qsizetype i = 0; i < apps.size(); ++i) byApp.append({apps[i], figures.apps[i].amount});
    // The purchases by time across the apps, as far as every app has been read.
    QList<AdminActivityEvent> activity;
    // A lone report has not been through `merged`, so its purchases are put newest first here,
    // while those of a merged report are passed on as they are.
    if (revenue)
        activity = adminActivityAcrossApps(pages, pages.size() == 1 ? newestActivityFirst(revenue->recentActivity) : revenue->recentActivity);
    // All four values are compared before any is replaced, so they change together under one
    // signal, and a refresh that brings nothing new is silent.
    if (m_revenue == revenue && m_activity == activity && m_revenueFigures == figures && m_revenueByApp == byApp) return;
    m_revenue = std::move(revenue);
    m_activity = std::move(activity);
    m_revenueFigures = std::move(figures);
    m_revenueByApp = std::move(byApp);
    Q_EMIT revenueChanged();
}

QCoro::Task<> AdminStore::loadDaily(bool ifStale)
{
    if (ifStale && isFresh(AdminResource::daily)) co_return;
    QPointer<AdminStore> self(this);
    const quint64 loadId = nextLoadId();
    m_dailyLoadId = loadId;
    const QList<AdminApp> scope = appsInScope();
    const platform::CancellationToken token = m_cancel.token();
    // No period here, unlike for the revenue: the request carries no parameters, so a change of
    // period does not outdate it.
    std::function<bool()> isCurrent = [this, loadId] { return m_dailyLoadId == loadId; };
    auto replies = co_await loadFromApps<AdminDaily>(QStringLiteral("/api/console/stats/daily"), {}, kDaily,
                                                     std::move(isCurrent));
    if (!self || m_dailyLoadId != loadId || appsInScope() != scope || token.isCancelled()) co_return;
    // Covers the series of single apps as well as the combined one: a change in one app is told
    // even if the sums by date come out the same.
    bool changed = false;
    for (const auto& [app, reply] : replies) {
        const auto it = m_dailyByApp.constFind(app.id);
        if (it != m_dailyByApp.cend() && *it == reply.points) continue;
        m_dailyByApp.insert(app.id, reply.points);
        changed = true;
    }
    // Apps that failed this time keep counting with what they sent last.
    QList<QList<AdminDailyPoint>> series;
    for (const auto& app : scope) {
        const auto it = m_dailyByApp.constFind(app.id);
        if (it != m_dailyByApp.cend()) series.append(*it);
    }
    QList<AdminDailyPoint> combined = AdminDailyPoint::mergedByDate(series);
    if (series.size() == 1)  // one app's series is shown in date order too
        std::stable_sort(combined.begin(), combined.end(),
                         [](const AdminDailyPoint& a, const AdminDailyPoint& b) { return a.date < b.date; });
    if (combined != m_daily) {
        m_daily = std::move(combined);
        changed = true;
    }
    if (changed) Q_EMIT dailyChanged();
    if (replies.size() == scope.size()) m_resourceUpdated.insert(kDaily, now());
}

// ---- users ---------------------------------------------------------------------------------------

QCoro::Task<> AdminStore::loadUsers(std::optional<QString> search, bool ifStale)
{
    if (m_isFixture) co_return;
    const QString trimmed = trimmedOfSpacesAndTabs(search ? *search : m_userSearch);
    // `m_cachedUsersQuery` is unset until a complete load, and an unset value does not equal an
    // empty search, so the first load is not skipped.
    if (ifStale && m_cachedUsersQuery == trimmed && isFresh(AdminResource::users)) co_return;
    QPointer<AdminStore> self(this);
    const quint64 loadId = nextLoadId();
    m_usersLoadId = loadId;
    setLoadingUsers(true);

    QMap<QString, QString> query{{QStringLiteral("limit"), QString::number(kUsersPageLimit)}};
    // Left out altogether for an empty search, which lists all accounts.
    if (!trimmed.isEmpty()) query.insert(QStringLiteral("q"), adminSearchQuery(trimmed, kSearchLimit));
    const QList<AdminApp> scope = appsInScope();
    auto state = std::make_shared<UsersFanOut>();
    state->token = m_cancel.token();
    const QList<std::shared_ptr<AdminRequesting>> requesting = co_await requesters(scope);
    if (!self) co_return;
    QList<AdminApp> withoutKey;
    std::vector<QCoro::Task<>> children;
    // An overtaken load sends no requests but still runs to the end, where the loading flag is
    // cleared if no newer users load has taken over, as after a change of scope.
    if (m_usersLoadId == loadId && appsInScope() == scope && !state->token.isCancelled()) {
        for (qsizetype i = 0; i < scope.size(); ++i) {
            if (!requesting[i]) {
                // Only noted here; the failure is recorded below together with the results, once
                // the load has proved to be still current.
                withoutKey.append(scope[i]);
                continue;
            }
            children.push_back(usersChild(state, scope[i], requesting[i], query));
        }
    }
    for (auto& child : children) co_await child;
    if (!self) co_return;

    // Decided once after the last wait. Nothing suspends from here on, so the results are applied
    // in one go.
    const bool current = m_usersLoadId == loadId && appsInScope() == scope && !state->token.isCancelled();
    if (current) {
        for (const auto& app : withoutKey) setFailure(appKey(kUsers, app), missingKeyText(app));
        bool anyError = false;
        for (auto& result : state->results) {
            const QString key = appKey(kUsers, result.app);
            if (result.page) {
                AdminUsersResponse page = std::move(*result.page);
                // Must happen before the comparison with the held page, whose rows already carry
                // the app's id; otherwise equal lists would look different.
                for (auto& user : page.users) user.appID = result.app.id;
                // The same accounts again keep the page held, whose texts the list shown shares:
                // replacing it would hold a second copy of every account for as long as nothing changes.
                if (trimmed.isEmpty()) {
                    // Has to come before the page is moved into the map. The totals also take the
                    // current time, so they are worked out anew even when the accounts are the
                    // same.
                    const QList<const AdminUsersResponse*> all{&page};
                    m_accountTotals.insert(result.app.id, adminUsersTotals(all, QDateTime::currentDateTimeUtc()));
                }
                if (const auto held = m_userPages.constFind(result.app.id); held == m_userPages.cend() || !(*held == page))
                    m_userPages.insert(result.app.id, std::move(page));
            }
            if (result.error) {
                // Also set for a cancelled request: no failure is shown for it, but the load must
                // not count as complete.
                anyError = true;
                if (!isCancellation(*result.error)) setFailure(key, adminFailureText(*result.error, result.app));
            } else {
                clearFailure(key);
            }
        }
        applyUserPages();
        // An app without a key leaves no result, so the count falls short and neither the query
        // nor the time is recorded.
        if (state->results.size() == scope.size() && !anyError) {
            m_cachedUsersQuery = trimmed;
            m_resourceUpdated.insert(kUsers, now());
        }
    }
    // An overtaken load leaves the flag to the newer one, which is still fetching.
    if (m_usersLoadId == loadId) setLoadingUsers(false);
}

QCoro::Task<> AdminStore::usersChild(std::shared_ptr<UsersFanOut> state, AdminApp app,
                                     std::shared_ptr<AdminRequesting> requesting, QMap<QString, QString> query)
{
    // Every page of the app, one after another (each needs the cursor of the one before); an id
    // seen on an earlier page keeps its first row, and a cursor asked for twice ends the load.
    UsersFanOut::Result result{app, std::nullopt, std::nullopt};
    // Empty until the first page has arrived, which after the loop tells "nothing was read" from
    // "read in part".
    std::optional<AdminUserPageMerge<AdminUsersResponse>> merge;
    std::optional<qint64> cursor;
    while (true) {
        AdminConsoleRequest request = AdminConsoleRequest::get(
            QStringLiteral("/api/console/users"), cursor ? adminUsersPageQuery(query, *cursor) : query);
        request.cancellation = state->token;
        auto page = co_await requesting->request<AdminUsersResponse>(std::move(request));
        // Cancellation goes before whatever the request returned, so that no server error is
        // reported for it.
        if (state->token.isCancelled()) {
            result.error = AdminRequestError(platform::Cancelled{});
            break;
        }
        if (!page) {
            result.error = std::move(page.error());
            break;
        }
        if (!merge) merge.emplace(std::move(*page));
        else merge->append(*page);
        // With cursors 50, 90 and then none, the requests go out without a cursor, with 50 and
        // with 90, and the load is done. Were 50 handed out a second time, the loop would end with
        // an error instead of running on for ever.
        const auto [next, nextCursor] = merge->next();
        if (next == AdminUserPageMerge<AdminUsersResponse>::Next::done) break;
        if (next == AdminUserPageMerge<AdminUsersResponse>::Next::repeatedCursor) {
            result.error = AdminRequestError(AdminRemoteError{AdminRemoteError::Kind::server, kRepeatedPage});
            break;
        }
        cursor = nextCursor;
    }
    // Rows read before an error are handed over too, beside the error.
    if (merge) result.page = merge->merged();
    // Each way out of the loop leads here, so each app asked leaves exactly one result, and
    // `loadUsers` can compare their number with the scope. Only the shared record is written, not
    // the store, so no QPointer is needed.
    state->results.append(std::move(result));
}

void AdminStore::applyUserPages()
{
    // The pointers lead into `m_userPages`, which must not be changed before the rows have been
    // taken over below.
    QList<const AdminUsersResponse*> pages;
    for (const auto& app : appsInScope()) {
        const auto it = m_userPages.constFind(app.id);
        if (it != m_userPages.cend()) pages.append(&*it);
    }
    QList<AdminUser> users;
    // One app's accounts are its page's list itself, shared rather than copied row by row: a list
    // of 10,000 accounts is some 7 MB of rows, held twice and built a third time at every refresh
    // to be compared.
    if (pages.size() == 1) users = pages.front()->users;
    else
        for (const AdminUsersResponse* page : pages) users += page->users;
    // The counts come from the totals of the unsearched lists, not from the rows. If a search
    // leaves 3 rows of an app with 450 accounts, the total stays 450.
    QStringList scopeIds;
    for (const auto& app : appsInScope()) scopeIds.append(app.id);
    const std::optional<AdminUsersTotals> sum = usersTotals(scopeIds);
    std::optional<AdminTierCounts> tiers;
    std::optional<qint64> total;
    std::optional<qint64> online;
    if (sum) {
        tiers = sum->tiers;
        total = sum->total;
        online = sum->online;
    }
    // The rows are compared along with the counts, as either can change alone.
    if (m_users == users && m_tierCounts == tiers && m_totalAccounts == total && m_online == online) return;
    m_users = std::move(users);
    m_tierCounts = tiers;
    m_totalAccounts = total;
    m_online = online;
    Q_EMIT usersChanged();
}

}  // namespace pennrook::app::admin

#include "moc_AdminStore.cpp"
