/*
 * Fetches the alerts, the feedback and the error log through the store's built-in connection and
 * keeps the lists, counts and cursors that the pages read. A load notes an id and a cancellation
 * token before it waits and checks both afterwards, so that an overtaken or cancelled reply
 * changes no list. Feedback and errors share the two paging templates, and their edits go through
 * act(). After a successful edit the store's summary is loaded again, and followSummary() brings
 * moved counts back into the lists' figures.
 */
#include "app/admin/AdminInboxLoader.h"

#include "app/admin/AdminStore.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

namespace pennrook::app::admin {

using namespace model::admin;

namespace {

// The store keeps both the alerts' failure and the time of their last good load under this key.
const QString kAlerts = adminResourceKey(AdminResource::alerts);
const QString kAlertsPath = QStringLiteral("/api/console/alerts");
const QString kFeedbackPath = QStringLiteral("/api/console/feature-requests");
const QString kErrorsPath = QStringLiteral("/api/console/error-log");

// The reply of marking alerts read and of the test alert, with the "ok" flag it must carry: a reply
// without one, or with null, is as unreadable as one that is not JSON.
QCoro::Task<std::expected<bool, AdminRequestError>> acknowledged(std::shared_ptr<AdminRequesting> server,
                                                                  AdminConsoleRequest request)
{
    // The connection is a by-value shared pointer, so this frame keeps it alive across the wait
    // and can still use it to build the error below.
    auto reply = co_await server->request<AdminOK>(std::move(request));
    if (!reply) co_return std::unexpected(reply.error());
    auto flag = reply->required();
    // A missing flag becomes an error, whereas a false flag is a valid value: a caller that tests
    // the result with "!" sees errors, not a false flag.
    if (!flag) co_return std::unexpected(server->unreadable(flag.error()));
    co_return *flag;
}

AdminConsoleRequest requestOf(QByteArray method, QString path, std::optional<QByteArray> body = std::nullopt)
{
    AdminConsoleRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// Builds the JSON by hand, as numbers need no escaping. Ids 3 and 7 give {"ids":[3,7]}, and an
// empty list gives {"ids":[]}.
QByteArray idsBody(const QList<qint64>& ids)
{
    QByteArray body = "{\"ids\":[";
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i) body += ',';
        body += QByteArray::number(ids[i]);
    }
    return body + "]}";
}

// The items of `page` whose id is not loaded yet, in the page's order.
template <class Item>
QList<Item> unseen(const QList<Item>& loaded, const QList<Item>& page)
{
    // A list read by cursor can overlap with what is already loaded. With 9, 8, 7 loaded and a
    // page of 7, 6, only 6 is returned.
    QSet<qint64> ids;
    ids.reserve(loaded.size());
    for (const Item& item : loaded) ids.insert(item.id);
    QList<Item> out;
    for (const Item& item : page)
        if (!ids.contains(item.id)) out.append(item);
    return out;
}

// Picks the list by the field the reply type has, so that one pair of templates serves both
// inboxes. It returns a reference, which lets loadFirstPage move the list out of the reply.
template <class Reply>
auto& itemsOf(Reply& reply)
{
    if constexpr (requires { reply.requests; }) return reply.requests;
    else return reply.errors;
}

}  // namespace

// Holds the store by reference and has no QObject parent, so it must not outlive the store.
AdminInboxLoader::AdminInboxLoader(AdminStore& store) : QObject(nullptr), m_store(store) {}

AdminInboxLoader::~AdminInboxLoader() = default;

// ---- alerts --------------------------------------------------------------------------------------

QCoro::Task<> AdminInboxLoader::loadAlerts(bool more)
{
    if (m_store.isFixture()) co_return;
    // No cursor means that there is no older page or that nothing has been loaded yet.
    if (more && !m_alertsCursor) co_return;
    QPointer<AdminInboxLoader> self(this);
    // Each alerts load, first page or next, takes a new id, and only the newest may write. If load
    // 4 is still waiting when load 5 starts, the reply to 4 is dropped.
    const quint64 loadId = m_store.nextLoadId();
    m_alertsLoadId = loadId;
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(kAlertsPath);
    if (more) request.query.insert(QStringLiteral("cursor"), QString::number(*m_alertsCursor));
    request.cancellation = token;
    auto reply = co_await m_store.m_builtIn->request<AdminAlertsResponse>(std::move(request));
    // The test of self comes first, because members may be read only while this object still
    // exists.
    if (!self || m_alertsLoadId != loadId || token.isCancelled()) co_return;
    if (!reply) {
        // A cancelled request isn't recorded as a failure. After a real one the list, cursor and
        // count stay as they were.
        if (!isCancellation(reply.error()))
            m_store.setFailure(kAlerts, adminFailureText(reply.error(), m_store.apps().apps().front()));
        co_return;
    }
    if (more) m_alerts += unseen(m_alerts, reply->notifications);
    else m_alerts = std::move(reply->notifications);
    m_alertsCursor = reply->nextCursor;
    m_unreadAlerts = reply->unreadCount;
    Q_EMIT alertsChanged();
    m_store.clearFailure(kAlerts);
    m_store.m_resourceUpdated.insert(kAlerts, m_store.now());
}

// Collects the ids first, then sends them batch by batch and marks the local alerts only after the
// server has answered. 120 unread alerts make batches of 50, 50 and 20. Alerts loaded during the
// run aren't included.
QCoro::Task<> AdminInboxLoader::markShownAlertsRead()
{
    if (m_store.isFixture()) co_return;
    QList<qint64> unread;
    for (const AdminAlert& alert : std::as_const(m_alerts))
        if (!alert.read) unread.append(alert.id);
    if (unread.isEmpty()) co_return;
    QPointer<AdminInboxLoader> self(this);
    const platform::CancellationToken token = m_store.m_cancel.token();
    // A copy, so that no reference into the store's app list has to stay valid across the waits.
    const AdminApp builtIn = m_store.apps().apps().front();
    for (qsizetype start = 0; start < unread.size(); start += kMarkReadBatch) {
        const QList<qint64> batch = unread.mid(start, kMarkReadBatch);
        if (token.isCancelled()) {
            m_store.setActionError(adminFailureText(AdminRequestError(platform::Cancelled{}), builtIn));
            co_return;
        }
        AdminConsoleRequest request = requestOf("PATCH", kAlertsPath, idsBody(batch));
        request.cancellation = token;
        auto reply = co_await acknowledged(m_store.m_builtIn, std::move(request));
        if (!self) co_return;
        // An answer that comes in after cancellation is treated as cancelled: the batch stays
        // unread here, though the server may have taken it.
        if (reply && token.isCancelled()) reply = std::unexpected(AdminRequestError(platform::Cancelled{}));
        if (!reply) {
            m_store.setActionError(adminFailureText(reply.error(), builtIn));
            co_return;
        }
        // The list may have been loaded again meanwhile: the batch is found by id.
        const QSet<qint64> ids(batch.cbegin(), batch.cend());
        for (AdminAlert& alert : m_alerts)
            if (ids.contains(alert.id)) alert.read = true;
        // Held at zero, as a reload may have brought a lower count meanwhile: 30 left and a batch
        // of 50 give 0.
        m_unreadAlerts = std::max<qint64>(0, m_unreadAlerts - batch.size());
        Q_EMIT alertsChanged();
    }
}

QCoro::Task<bool> AdminInboxLoader::sendTestAlert()
{
    if (m_store.isFixture()) co_return false;
    QPointer<AdminInboxLoader> self(this);
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request = requestOf("POST", kAlertsPath + QStringLiteral("/test"));
    request.cancellation = token;
    auto reply = co_await acknowledged(m_store.m_builtIn, std::move(request));
    if (!self) co_return false;
    if (reply && token.isCancelled()) reply = std::unexpected(AdminRequestError(platform::Cancelled{}));
    if (!reply) {
        m_store.setActionError(adminFailureText(reply.error(), m_store.apps().apps().front()));
        co_return false;
    }
    // A failure of this reload is recorded under the alerts and doesn't alter the result.
    // Afterwards only the local reply is used, so self needs no second check.
    co_await loadAlerts(false);
    co_return *reply;
}

// ---- the paged lists -----------------------------------------------------------------------------

template <class Reply, class Item, class Stats>
QCoro::Task<> AdminInboxLoader::loadFirstPage(QString path, AdminResource kind, bool ifStale, quint64* loadIdSlot,
                                              QList<Item>* list, std::optional<Stats>* stats,
                                              std::optional<qint64>* cursor, void (AdminInboxLoader::*changed)())
{
    // Only a caller that accepts fresh data stops here; with ifStale false the request goes out
    // regardless.
    if (ifStale && m_store.isFresh(kind)) co_return;
    const QString resource = adminResourceKey(kind);
    QPointer<AdminInboxLoader> self(this);
    // Stored in this list's own slot, the new id outdates the first and next pages still on their
    // way for it, but not those of the other inbox.
    const quint64 loadId = m_store.nextLoadId();
    *loadIdSlot = loadId;
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(path, {{QStringLiteral("limit"), QString::number(kPageLimit)}});
    request.cancellation = token;
    auto reply = co_await m_store.m_builtIn->request<Reply>(std::move(request));
    // The slot, list, stats and cursor pointers lead into this object, so self must be tested
    // before one of them is used.
    if (!self || *loadIdSlot != loadId || token.isCancelled()) co_return;
    if (!reply) {
        if (!isCancellation(reply.error()))
            m_store.setFailure(resource, adminFailureText(reply.error(), m_store.apps().apps().front()));
        co_return;
    }
    // Compared before the moves below empty the reply. An identical page raises no signal but
    // still clears the failure and renews the update time.
    bool differs = *list != itemsOf(*reply) || *stats != reply->stats || *cursor != reply->nextCursor;
    *list = std::move(itemsOf(*reply));
    *stats = std::move(reply->stats);
    *cursor = reply->nextCursor;
    m_store.setExpanded(kind, false);
    if (differs) Q_EMIT(this->*changed)();
    m_store.clearFailure(resource);
    m_store.m_resourceUpdated.insert(resource, m_store.now());
}

// Appends the page after the cursor. It takes no id of its own but notes the one the latest first
// page stored: if another first page starts during the wait, the ids differ and this page is
// dropped. A failure leaves the list and cursor alone, so the same page can be asked for again.
template <class Reply, class Item>
QCoro::Task<> AdminInboxLoader::loadNextPage(QString path, AdminResource kind, const quint64* loadIdSlot,
                                             QList<Item>* list, std::optional<qint64>* cursor,
                                             void (AdminInboxLoader::*changed)())
{
    // The flag belongs to the store, so a load-more running for another list also ends this call,
    // without an error.
    if (m_store.isLoadingMore() || !*cursor) co_return;
    QPointer<AdminInboxLoader> self(this);
    // Guarded separately from self, because the flag has to be handed back to the store after the
    // wait.
    QPointer<AdminStore> store(&m_store);
    const quint64 loadId = *loadIdSlot;
    m_store.beginLoadingMore();
    const platform::CancellationToken token = m_store.m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(
        path, {{QStringLiteral("limit"), QString::number(kPageLimit)}, {QStringLiteral("cursor"), QString::number(**cursor)}});
    request.cancellation = token;
    auto reply = co_await m_store.m_builtIn->request<Reply>(std::move(request));
    if (!self || !store) co_return;
    // The flag goes back whatever happened; a page of an older generation changes nothing else.
    m_store.endLoadingMore();
    if (*loadIdSlot != loadId || token.isCancelled()) co_return;
    if (!reply) {
        if (!isCancellation(reply.error()))
            m_store.setActionError(adminFailureText(reply.error(), m_store.apps().apps().front()));
        co_return;
    }
    *list += unseen(*list, itemsOf(*reply));
    *cursor = reply->nextCursor;
    m_store.setExpanded(kind, true);
    Q_EMIT(this->*changed)();
}

QCoro::Task<bool> AdminInboxLoader::act(QByteArray method, QString path, std::optional<QByteArray> body)
{
    QPointer<AdminInboxLoader> self(this);
    const platform::CancellationToken token = m_store.m_cancel.token();
    const AdminApp builtIn = m_store.apps().apps().front();
    // A token that is already cancelled stops the action before anything is sent. Unlike a
    // cancelled load, it leaves an error text, so the operator's action doesn't vanish silently.
    if (token.isCancelled()) {
        m_store.setActionError(adminFailureText(AdminRequestError(platform::Cancelled{}), builtIn));
        co_return false;
    }
    AdminConsoleRequest request = requestOf(std::move(method), std::move(path), std::move(body));
    request.cancellation = token;
    auto reply = co_await m_store.m_builtIn->request<AdminOK>(std::move(request));
    if (!self) co_return false;
    if (reply && token.isCancelled()) reply = std::unexpected(AdminRequestError(platform::Cancelled{}));
    if (!reply) {
        m_store.setActionError(adminFailureText(reply.error(), builtIn));
        co_return false;
    }
    // Success wipes the error an earlier action left behind.
    m_store.setActionError(std::nullopt);
    co_return true;
}

// A list that was never loaded has no stats and is left alone, and equal counts cause neither a
// signal nor a reload. Only the figures change here; the items stay until the next first page.
void AdminInboxLoader::followSummary(const AdminSummary& summary)
{
    // Counts that moved tell of items the list has not got: it is read again when its page shows.
    if (summary.feedback && m_feedbackStats && *m_feedbackStats != *summary.feedback) {
        m_feedbackStats = summary.feedback;
        m_store.m_resourceUpdated.remove(adminResourceKey(AdminResource::feedback));
        Q_EMIT feedbackChanged();
    }
    if (summary.errors && m_errorStats && *m_errorStats != *summary.errors) {
        m_errorStats = summary.errors;
        m_store.m_resourceUpdated.remove(adminResourceKey(AdminResource::errors));
        Q_EMIT errorsChanged();
    }
}

// ---- feedback ------------------------------------------------------------------------------------

QCoro::Task<> AdminInboxLoader::loadFeedback(bool ifStale)
{
    // Only the reply type is named; Item and Stats follow from the pointers. This is no coroutine
    // itself but hands back the template's task.
    return loadFirstPage<AdminFeedbackResponse>(kFeedbackPath, AdminResource::feedback, ifStale, &m_feedbackLoadId, &m_feedback,
                                                &m_feedbackStats, &m_feedbackCursor, &AdminInboxLoader::feedbackChanged);
}

QCoro::Task<> AdminInboxLoader::loadMoreFeedback()
{
    return loadNextPage<AdminFeedbackResponse>(kFeedbackPath, AdminResource::feedback, &m_feedbackLoadId, &m_feedback,
                                               &m_feedbackCursor, &AdminInboxLoader::feedbackChanged);
}

QCoro::Task<bool> AdminInboxLoader::setFeedbackStatus(qint64 id, bool done)
{
    QPointer<AdminInboxLoader> self(this);
    // Both words are plain ASCII, so they go into the JSON body without escaping.
    const QString status = done ? QStringLiteral("DONE") : QStringLiteral("OPEN");
    const bool ok = co_await act("PATCH", kFeedbackPath + u'/' + QString::number(id),
                                 QByteArray("{\"status\":\"") + status.toLatin1() + "\"}");
    if (!self || !ok) co_return false;
    for (AdminFeedbackItem& item : m_feedback)
        if (item.id == id) {
            item.status = status;
            Q_EMIT feedbackChanged();
            break;
        }
    // The counts follow the change, also for an item no longer listed.
    co_await m_store.loadSummary(false);
    co_return true;
}

QCoro::Task<bool> AdminInboxLoader::deleteFeedback(qint64 id)
{
    QPointer<AdminInboxLoader> self(this);
    const bool ok = co_await act("DELETE", kFeedbackPath + u'/' + QString::number(id), std::nullopt);
    if (!self || !ok) co_return false;
    // The item may be absent from the loaded pages, so the signal goes out only if something was
    // removed.
    if (m_feedback.removeIf([id](const AdminFeedbackItem& item) { return item.id == id; }) > 0) Q_EMIT feedbackChanged();
    co_await m_store.loadSummary(false);
    co_return true;
}

// ---- the error log -------------------------------------------------------------------------------

QCoro::Task<> AdminInboxLoader::loadErrors(bool ifStale)
{
    return loadFirstPage<AdminErrorResponse>(kErrorsPath, AdminResource::errors, ifStale, &m_errorsLoadId, &m_errors, &m_errorStats,
                                             &m_errorsCursor, &AdminInboxLoader::errorsChanged);
}

QCoro::Task<> AdminInboxLoader::loadMoreErrors()
{
    return loadNextPage<AdminErrorResponse>(kErrorsPath, AdminResource::errors, &m_errorsLoadId, &m_errors, &m_errorsCursor,
                                            &AdminInboxLoader::errorsChanged);
}

QCoro::Task<bool> AdminInboxLoader::deleteErrorEntry(qint64 id)
{
    QPointer<AdminInboxLoader> self(this);
    // The id in the path limits the deletion to one entry: 17 gives /api/console/error-log/17. The
    // same method on the bare path is what clearErrorLog sends to delete the whole log.
    const bool ok = co_await act("DELETE", kErrorsPath + u'/' + QString::number(id), std::nullopt);
    if (!self || !ok) co_return false;
    if (m_errors.removeIf([id](const AdminErrorEntry& entry) { return entry.id == id; }) > 0) Q_EMIT errorsChanged();
    co_await m_store.loadSummary(false);
    co_return true;
}

QCoro::Task<bool> AdminInboxLoader::clearErrorLog()
{
    QPointer<AdminInboxLoader> self(this);
    const bool ok = co_await act("DELETE", kErrorsPath, std::nullopt);
    if (!self || !ok) co_return false;
    // The list is not emptied here: the first page the server sends afterwards replaces it.
    co_await loadErrors(false);
    // The server has already cleared the log, so the result is true even if this object went away
    // during the reload.
    if (!self) co_return true;
    co_await m_store.loadSummary(false);
    co_return true;
}

}  // namespace pennrook::app::admin

#include "moc_AdminInboxLoader.cpp"
