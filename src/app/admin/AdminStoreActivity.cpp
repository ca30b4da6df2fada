// The purchase list's further pages: every app in scope with a cursor, one after another.

#include "app/admin/AdminStore.h"

#include <QtCore/QPointer>

namespace pennrook::app::admin {

using namespace model::admin;

// True while at least one app in scope has a loaded page with a cursor. An app whose page is not
// loaded does not count.
bool AdminStore::hasMoreActivity() const
{
    for (const AdminApp& app : appsInScope()) {
        const auto it = m_revenuePages.constFind(app.id);
        if (it != m_revenuePages.cend() && it->activityNextCursor) return true;
    }
    return false;
}

// Ids are only added here, so a changed size shows that something new came in: {a, b} with {b, c}
// grows from 2 to 3 and signals, with {a} it stays at 2 and does not.
void AdminStore::dismissPendingPayments(const QSet<QString>& ids)
{
    const auto before = m_dismissedPending.size();
    m_dismissedPending.unite(ids);
    if (m_dismissedPending.size() != before) Q_EMIT revenueChanged();
}

QCoro::Task<> AdminStore::loadMoreActivity()
{
    if (m_isLoadingMore) co_return;
    QPointer<AdminStore> self(this);
    // Taken before the first wait, so stillCurrent can tell whether a newer revenue load, another
    // period or another scope has come in between.
    const quint64 revenueLoadId = m_revenueLoadId;
    const AdminPeriod period = m_period;
    const QList<AdminApp> scope = appsInScope();
    const platform::CancellationToken token = m_cancel.token();
    m_isLoadingMore = true;
    Q_EMIT progressChanged();
    // Reads members through this, so it may be called only after self has been checked.
    const auto stillCurrent = [&] {
        return m_revenueLoadId == revenueLoadId && m_period == period && appsInScope() == scope && !token.isCancelled();
    };

    bool overtaken = false;
    for (const AdminApp& app : scope) {
        const auto page = m_revenuePages.constFind(app.id);
        if (page == m_revenuePages.cend() || !page->activityNextCursor) continue;
        // Copied, because the iterator may not be used after a wait: the map can change meanwhile.
        const QString cursor = *page->activityNextCursor;
        QList<AdminApp> one;  // (a braced list inside co_await trips the compiler)
        one.append(app);
        const QList<std::shared_ptr<AdminRequesting>> requesting = co_await requesters(std::move(one));
        if (!self) co_return;
        if (!stillCurrent()) {
            overtaken = true;
            break;
        }
        // An app without its key is passed over; the revenue load already says so.
        if (requesting.isEmpty() || !requesting.front()) continue;
        QMap<QString, QString> query = period.queryParameters();
        query.insert(QStringLiteral("cursor"), cursor);
        AdminConsoleRequest request = AdminConsoleRequest::get(QStringLiteral("/api/console/activity"), std::move(query));
        request.cancellation = token;
        const std::shared_ptr<AdminRequesting> requester = requesting.front();
        auto reply = co_await requester->request<AdminActivityPage>(std::move(request));
        if (!self) co_return;
        if (!stillCurrent()) {
            overtaken = true;
            break;
        }
        if (!reply) {
            if (!isCancellation(reply.error())) setActionError(adminFailureText(reply.error(), app));
            // The failed app keeps its cursor, so the next call asks for the same page again, and
            // the other apps still get their turn.
            continue;
        }
        // Fetched again after the waits, then grown as a copy and put back whole.
        AdminRevenue grown = m_revenuePages.value(app.id);
        QSet<QString> known;
        for (const AdminActivityEvent& e : std::as_const(grown.recentActivity)) known.insert(e.id);
        for (AdminActivityEvent& e : reply->events) {
            // Pages can overlap: with e1 and e2 held, a reply of e2 and e3 adds only e3.
            if (known.contains(e.id)) continue;
            e.appID = app.id;
            e.appName = app.name;
            grown.recentActivity.append(std::move(e));
        }
        // A reply without a cursor ends the list for this app, which the loop and hasMoreActivity
        // then pass over.
        grown.activityNextCursor = reply->nextCursor;
        m_revenuePages.insert(app.id, std::move(grown));
        setExpanded(AdminResource::activity, true);
    }
    // When overtaken, the pages are not applied from here, but the loading flag below must still
    // be cleared or no later call would get past the first line.
    if (!overtaken) applyRevenuePages();
    m_isLoadingMore = false;
    Q_EMIT progressChanged();
}

}  // namespace pennrook::app::admin
