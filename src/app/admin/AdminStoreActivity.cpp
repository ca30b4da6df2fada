// The purchase list's further pages: every app in scope with a cursor, one after another.

#include "app/admin/AdminStore.h"

#include <QtCore/QPointer>

namespace pennrook::app::admin {

using namespace model::admin;

bool AdminStore::hasMoreActivity() const
{
    for (const AdminApp& app : appsInScope()) {
        const auto it = m_revenuePages.constFind(app.id);
        if (it != m_revenuePages.cend() && it->activityNextCursor) return true;
    }
    return false;
}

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
    const quint64 revenueLoadId = m_revenueLoadId;
    const AdminPeriod period = m_period;
    const QList<AdminApp> scope = appsInScope();
    const platform::CancellationToken token = m_cancel.token();
    m_isLoadingMore = true;
    Q_EMIT progressChanged();
    const auto stillCurrent = [&] {
        return m_revenueLoadId == revenueLoadId && m_period == period && appsInScope() == scope && !token.isCancelled();
    };

    bool overtaken = false;
    for (const AdminApp& app : scope) {
        const auto page = m_revenuePages.constFind(app.id);
        if (page == m_revenuePages.cend() || !page->activityNextCursor) continue;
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
            continue;
        }
        AdminRevenue grown = m_revenuePages.value(app.id);
        QSet<QString> known;
        for (const AdminActivityEvent& e : std::as_const(grown.recentActivity)) known.insert(e.id);
        for (AdminActivityEvent& e : reply->events) {
            if (known.contains(e.id)) continue;
            e.appID = app.id;
            e.appName = app.name;
            grown.recentActivity.append(std::move(e));
        }
        grown.activityNextCursor = reply->nextCursor;
        m_revenuePages.insert(app.id, std::move(grown));
        setExpanded(QStringLiteral("activity"), true);
    }
    if (!overtaken) applyRevenuePages();
    m_isLoadingMore = false;
    Q_EMIT progressChanged();
}

namespace {
bool sameHandle(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

bool isBuyer(const AdminUser& user, const AdminActivityEvent& event)
{
    if (user.appID != event.appID) return false;
    if (event.accountId && user.id == *event.accountId) return true;
    return sameHandle(user.username, event.account) || sameHandle(user.email, event.account);
}

// At most `limit` characters, never splitting a pair of surrogates.
QString firstCodePoints(const QString& text, int limit)
{
    qsizetype units = 0;
    for (int n = 0; n < limit && units < text.size(); ++n) units += text[units].isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return text.left(units);
}
}  // namespace

QCoro::Task<std::optional<AdminUser>> AdminStore::findBuyer(AdminActivityEvent event)
{
    for (const AdminUser& user : std::as_const(m_users))
        if (isBuyer(user, event)) co_return user;
    QPointer<AdminStore> self(this);
    const platform::CancellationToken token = m_cancel.token();
    std::optional<AdminApp> app;
    for (const AdminApp& a : m_apps.apps())
        if (a.id == event.appID) app = a;
    if (!app) co_return std::nullopt;

    if (app->isBuiltIn()) {
        if (!event.accountId) co_return std::nullopt;
        AdminConsoleRequest request =
            AdminConsoleRequest::get(QStringLiteral("/api/console/users/") + QString::number(*event.accountId));
        request.cancellation = token;
        const std::shared_ptr<AdminRequesting> requester = m_builtIn;
        auto reply = co_await requester->request<AdminUserDetail>(std::move(request));
        if (!self || token.isCancelled()) co_return std::nullopt;
        if (!reply) {
            if (!isCancellation(reply.error()) && !isAdminNotFound(reply.error()))
                setActionError(adminFailureText(reply.error(), *app));
            co_return std::nullopt;
        }
        AdminUser user;
        user.id = reply->id;
        user.email = reply->email;
        user.username = reply->username;
        user.isAdmin = reply->isAdmin;
        user.isPremium = reply->isPremium;
        user.isLifetime = reply->isLifetime;
        user.createdAt = reply->createdAt;
        user.appID = app->id;
        // Kept as an opened account, so that the users page can show the buyer it is handed.
        m_openedUsers.insert(userKey(user), user);
        Q_EMIT accountsChanged();
        co_return user;
    }

    const QString handle = firstCodePoints(trimmedOfSpacesAndTabs(event.account), kSearchLimit);
    if (handle.isEmpty()) co_return std::nullopt;
    QList<AdminApp> one;
    one.append(*app);
    const QList<std::shared_ptr<AdminRequesting>> requesting = co_await requesters(std::move(one));
    if (!self || requesting.isEmpty() || !requesting.front()) co_return std::nullopt;
    AdminConsoleRequest request = AdminConsoleRequest::get(
        QStringLiteral("/api/console/users"), {{QStringLiteral("q"), handle}, {QStringLiteral("limit"), QStringLiteral("5")}});
    request.cancellation = token;
    const std::shared_ptr<AdminRequesting> requester = requesting.front();
    auto reply = co_await requester->request<AdminUsersResponse>(std::move(request));
    if (!self || token.isCancelled()) co_return std::nullopt;
    if (!reply) {
        if (!isCancellation(reply.error())) setActionError(adminFailureText(reply.error(), *app));
        co_return std::nullopt;
    }
    for (AdminUser& user : reply->users) {
        user.appID = app->id;
        if (!isBuyer(user, event)) continue;
        m_openedUsers.insert(userKey(user), user);
        Q_EMIT accountsChanged();
        co_return user;
    }
    co_return std::nullopt;
}

}  // namespace pennrook::app::admin
