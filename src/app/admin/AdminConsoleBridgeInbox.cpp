// The console bridge's inboxes: the alerts, the feedback and the error log of the store's loader.
#include "app/admin/AdminConsoleBridge.h"

#include "app/admin/AdminInboxLoader.h"
#include "app/admin/AdminStore.h"
#include "app/admin/AdminTestersLoader.h"

namespace pennrook::app::admin {

using namespace model::admin;

// Makes the store's signals come out of the bridge. The store must not be null, as it is read at
// once. The connections are kept nowhere here: the caller gets them all in the returned list and
// needs it to cut them.
QList<QMetaObject::Connection> AdminConsoleBridge::inboxLinks(AdminStore* store)
{
    AdminInboxLoader& inbox = store->inbox();
    QList<QMetaObject::Connection> links;
    // The pairs stand in one braced list, so the signals on each side must have the same
    // signature.
    for (auto [from, to] : {std::pair{&AdminInboxLoader::alertsChanged, &AdminConsoleAccess::alertsChanged},
                            std::pair{&AdminInboxLoader::feedbackChanged, &AdminConsoleAccess::feedbackChanged},
                            std::pair{&AdminInboxLoader::errorsChanged, &AdminConsoleAccess::errorsChanged}}) {
        // The particular signal is connected before the general one, and Qt calls in the order of
        // connection: a change of the feedback comes out as feedbackChanged, then dataChanged.
        links.append(connect(&inbox, from, this, to));
        links.append(connect(&inbox, from, this, &AdminConsoleAccess::dataChanged));
    }
    links.append(connect(store, &AdminStore::periodChanged, this, &AdminConsoleAccess::periodChanged));
    return links;
}

// Gathers the figures of two loaders, the inbox and the testers. With no store they all keep their
// defaults, so a view can draw the result without a check.
AdminQueueStats AdminConsoleBridge::queueStats() const
{
    AdminQueueStats stats;
    if (!m_store) return stats;
    const AdminInboxLoader& inbox = m_store->inbox();
    stats.feedback = inbox.feedbackStats();
    stats.errors = inbox.errorStats();
    stats.unreadAlerts = inbox.unreadAlerts();
    stats.testers = m_store->testers().stats();
    return stats;
}


QList<AdminAlert> AdminConsoleBridge::alerts() const { return m_store ? m_store->inbox().alerts() : QList<AdminAlert>(); }

// Empty both with no store and when the loader has no cursor; the caller cannot tell the two
// apart.
std::optional<qint64> AdminConsoleBridge::alertsCursor() const
{
    return m_store ? m_store->inbox().alertsCursor() : std::nullopt;
}

QCoro::Task<> AdminConsoleBridge::loadOlderAlerts()
{
    if (m_store) co_await m_store->inbox().loadAlerts(true);
}

// The store is checked once, before the wait, and nothing of the bridge is read after it.
QCoro::Task<> AdminConsoleBridge::markShownAlertsRead()
{
    if (m_store) co_await m_store->inbox().markShownAlertsRead();
}

// False stands for a closed console as well as for a failure the loader reports.
QCoro::Task<bool> AdminConsoleBridge::sendTestAlert()
{
    if (!m_store) co_return false;
    co_return co_await m_store->inbox().sendTestAlert();
}

QList<AdminFeedbackItem> AdminConsoleBridge::feedback() const
{
    return m_store ? m_store->inbox().feedback() : QList<AdminFeedbackItem>();
}

// The same figures that queueStats passes on, so the two agree when read together.
std::optional<AdminFeedbackStats> AdminConsoleBridge::feedbackStats() const
{
    return m_store ? m_store->inbox().feedbackStats() : std::nullopt;
}

std::optional<qint64> AdminConsoleBridge::feedbackCursor() const
{
    return m_store ? m_store->inbox().feedbackCursor() : std::nullopt;
}

QCoro::Task<> AdminConsoleBridge::loadMoreFeedback()
{
    if (m_store) co_await m_store->inbox().loadMoreFeedback();
}

QCoro::Task<bool> AdminConsoleBridge::setFeedbackStatus(qint64 id, bool done)
{
    if (!m_store) co_return false;
    co_return co_await m_store->inbox().setFeedbackStatus(id, done);
}

QCoro::Task<bool> AdminConsoleBridge::deleteFeedback(qint64 id)
{
    if (!m_store) co_return false;
    co_return co_await m_store->inbox().deleteFeedback(id);
}

QList<AdminErrorEntry> AdminConsoleBridge::errors() const
{
    return m_store ? m_store->inbox().errors() : QList<AdminErrorEntry>();
}

std::optional<AdminErrorStats> AdminConsoleBridge::errorStats() const
{
    return m_store ? m_store->inbox().errorStats() : std::nullopt;
}

std::optional<qint64> AdminConsoleBridge::errorsCursor() const
{
    return m_store ? m_store->inbox().errorsCursor() : std::nullopt;
}

QCoro::Task<> AdminConsoleBridge::loadMoreErrors()
{
    if (m_store) co_await m_store->inbox().loadMoreErrors();
}

QCoro::Task<bool> AdminConsoleBridge::deleteErrorEntry(qint64 id)
{
    if (!m_store) co_return false;
    co_return co_await m_store->inbox().deleteErrorEntry(id);
}

// With no store nothing is asked and the answer is false, so a caller does not take the log for
// cleared.
QCoro::Task<bool> AdminConsoleBridge::clearErrorLog()
{
    if (!m_store) co_return false;
    co_return co_await m_store->inbox().clearErrorLog();
}

}  // namespace pennrook::app::admin
