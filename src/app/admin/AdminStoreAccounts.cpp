// The admin store's work on one account: its detail record and history for the inspector, opening
// an account that is not listed, and the account actions of the users page.

#include "app/admin/AdminStore.h"

#include "model/admin/AdminInbox.h"
#include "model/admin/AdminUserFacts.h"
#include "model/admin/AdminUserOrder.h"
#include "platform/JsonWriter.h"

#include <QtCore/QPointer>

namespace pennrook::app::admin {

using namespace model::admin;

namespace {
const QString kUsersPath = QStringLiteral("/api/console/users/");

// Joins an id to the shared path: 42 gives /api/console/users/42. The detail read and the account
// actions use it as it stands, and the history read adds its own ending.
QString userPath(qint64 id) { return kUsersPath + QString::number(id); }

// Builds a JSON object with a single text field: key username with value mara gives
// {"username":"mara"}. If the writer yields no result, the body is empty.
QByteArray oneTextBody(std::string_view key, const QString& value)
{
    platform::JsonWriter w;
    w.beginObject();
    w.field(key, value);
    w.endObject();
    return w.finish().value_or(QByteArray());
}

// The app is passed in because d is not asked for it, and userKey needs it. A field added to
// AdminUser has to be copied here too, or accounts opened by id will show its default.
AdminUser userFromDetail(const AdminUserDetail& d, const QString& appId)
{
    AdminUser u;
    u.id = d.id;
    u.email = d.email;
    u.username = d.username;
    u.premiumUntil = d.premiumUntil;
    u.isLifetime = d.isLifetime;
    u.trialEndsAt = d.trialEndsAt;
    u.isPremium = d.isPremium;
    u.isAdmin = d.isAdmin;
    u.createdAt = d.createdAt;
    u.isOnline = d.isOnline;
    u.lastSeenAt = d.lastSeenAt;
    u.dataSizeBytes = d.dataSizeBytes;
    u.platform = d.platform;
    u.appID = appId;
    return u;
}
}  // namespace

// Ids are unique only within one app, so the key carries both: app a with id 7 gives a:7, which
// stays apart from b:7. The maps of histories, failures, stamps, reads and opened accounts all use
// this key.
QString AdminStore::userKey(const AdminUser& user) { return user.appID + u':' + QString::number(user.id); }

// The listed rows come first, so an account that is both listed and opened is answered from the
// list. The result is a copy, which stays valid when either container changes.
std::optional<AdminUser> AdminStore::knownUser(const QString& key) const
{
    for (const auto& u : m_users)
        if (userKey(u) == key) return u;
    if (const auto it = m_openedUsers.constFind(key); it != m_openedUsers.cend()) return *it;
    return std::nullopt;
}

// Gives the text to show when the action must not be sent, or nullopt when it may go ahead.
// accountAction asks this before it builds a request.
std::optional<QString> AdminStore::accountActionRefusal(const AdminUser& user)
{
    // The actions go to the product's own server by id: an account of another app with the same id
    // would be a different person.
    if (user.appID != builtInAppId())
        return QStringLiteral("Only accounts of Pennrook's own server can be changed here.");
    if (user.isAdmin) return QStringLiteral("Administrator accounts can't be changed here.");
    return std::nullopt;
}

// Ends the loading state of one account. A load that failed still counts as loaded, since the
// attempt is over; only a cancelled one does not.
void AdminStore::finishDetailLoad(const QString& key, bool cancelled)
{
    if (!cancelled) m_loadedDetails.insert(key);
    m_loadingDetails.remove(key);
    Q_EMIT accountsChanged();
}

// Cancels the reads of all accounts but key and clears their loading marks, since those reads will
// no longer do it themselves. It sends no signal; loadHistory does so once its own read is
// entered.
void AdminStore::supersedeAccountReads(const QString& key)
{
    for (auto it = m_accountReads.begin(); it != m_accountReads.end();) {
        if (it.key() == key) {
            ++it;
            continue;
        }
        it->cancel();
        m_loadingDetails.remove(it.key());
        // erase returns the next entry, so this branch must not step the iterator again.
        it = m_accountReads.erase(it);
    }
}

// A read may write to the store only while its own source is the one entered for the account.
// Asking for the key alone would not do: after a cancel and a new load the key is there again, but
// with another source.
bool AdminStore::isCurrentRead(const QString& key, const platform::CancellationSource& read) const
{
    const auto it = m_accountReads.constFind(key);
    return it != m_accountReads.cend() && *it == read;
}

void AdminStore::finishAccountRead(const QString& key, const platform::CancellationSource& read, bool cancelled)
{
    if (!isCurrentRead(key, read)) return;  // let go of: a newer read owns the account's state
    // Removed before accountsChanged goes out, so that a listener which starts a new read at once
    // does not have its fresh entry taken away here.
    m_accountReads.remove(key);
    finishDetailLoad(key, cancelled);
}

// Lets go of the account's read without waiting for its reply. With no read under way nothing
// changes and no signal is sent.
void AdminStore::cancelHistory(const AdminUser& user)
{
    const QString key = userKey(user);
    const auto it = m_accountReads.find(key);
    if (it == m_accountReads.end()) return;
    it->cancel();
    m_accountReads.erase(it);  // the read, let go of, applies nothing when it comes back
    // finishAccountRead returns early for a read let go of, so the loading mark has to be cleared
    // here or it would block later loads.
    m_loadingDetails.remove(key);
    // Told on the next turn: the view that lets go of it may be on its way out, its page with it.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT accountsChanged(); }, Qt::QueuedConnection);
}

// Reads the history of an account and, for the product's own server, its detail as well. At most
// one read per account runs at a time, and after every wait the coroutine checks that the store
// lives and that its read is still the current one.
QCoro::Task<> AdminStore::loadHistory(AdminUser user, bool force)
{
    const QString key = userKey(user);
    const bool builtIn = user.appID == builtInAppId();
    if (!force) {
        const auto stamp = m_detailUpdated.constFind(key);
        // Fresh needs a recent stamp and the data itself, with no failure noted. Were
        // kFreshSeconds 60, a stamp 59999 ms old would pass and one of 60000 ms would not. The
        // detail is asked for only on the own server, as no other app's detail is kept.
        const bool fresh = stamp != m_detailUpdated.cend() && stamp->msecsTo(now()) < qint64(kFreshSeconds) * 1000
                           && m_histories.contains(key) && !m_historyFailures.contains(key)
                           && (!builtIn || m_details.contains(user.id));
        if (fresh) co_return;
    }
    // This holds for a forced load too: it does not start a second read beside one already running
    // for the same account.
    if (m_loadingDetails.contains(key)) co_return;
    // The account now asked for is the one shown: the reads of others still under way go, so a
    // slow reply of an account left behind never lands after it.
    supersedeAccountReads(key);
    const platform::CancellationSource read;
    m_accountReads.insert(key, read);
    m_loadingDetails.insert(key);
    Q_EMIT accountsChanged();
    // Fixture data needs no request, but the account still passes through finishAccountRead, so
    // its loading mark goes and it counts as loaded.
    if (m_isFixture) {
        finishAccountRead(key, read, false);
        co_return;
    }
    std::optional<AdminApp> app;
    for (const auto& a : m_apps.apps())
        if (a.id == user.appID) {
            // A copy, because the app is still needed for the failure texts after the waits, when
            // the store's own list may have changed.
            app = a;
            break;
        }
    if (!app) {
        finishAccountRead(key, read, false);
        co_return;
    }
    QPointer<AdminStore> self(this);
    // The store's loads end with a change of scope; this read also ends with a read of another
    // account (cancelLoads ends it too).
    const platform::CancellationToken token = m_cancel.token();
    QList<AdminApp> asked{*app};
    auto requesting = co_await requesters(std::move(asked));
    // The order of the two tests matters: isCurrentRead touches members, so the store must first
    // be known to exist.
    if (!self || !isCurrentRead(key, read)) co_return;
    if (requesting.isEmpty() || !requesting.front()) {
        finishAccountRead(key, read, token.isCancelled());
        co_return;
    }
    // Held in the coroutine's own frame, so the requester outlives the waits even if the store
    // lets go of it.
    const std::shared_ptr<AdminRequesting> requester = requesting.front();

    AdminConsoleRequest historyRequest = AdminConsoleRequest::get(userPath(user.id) + QStringLiteral("/history"));
    historyRequest.cancellation = read.token();
    // Other apps are read for their history only. m_details is keyed by the bare id, so another
    // app's account 7 would overwrite the own server's account 7 there.
    if (!builtIn) {
        auto history = co_await requester->request<AdminUserHistory>(std::move(historyRequest));
        if (!self || !isCurrentRead(key, read)) co_return;
        const bool cancelled = token.isCancelled() || read.isCancelled();
        if (history) {
            if (!cancelled) {
                m_histories.insert(key, std::move(*history));
                m_historyFailures.remove(key);
                m_detailUpdated.insert(key, now());
            }
        } else {
            // A cancelled read is no failure, so no text is noted for it. A history read earlier
            // stays in place either way.
            if (!isCancellation(history.error()) && !cancelled) m_historyFailures.insert(key, adminFailureText(history.error(), *app));
            // Without a stamp the next unforced load is not fresh and asks again.
            m_detailUpdated.remove(key);
        }
        finishAccountRead(key, read, cancelled);
        co_return;
    }

    // Both reads go out at once; the detail is awaited first.
    AdminConsoleRequest detailRequest = AdminConsoleRequest::get(userPath(user.id));
    detailRequest.cancellation = read.token();
    // A QCoro task starts when it is called, not when it is awaited. With replies after 300 and
    // 500 ms the wait is about 500 ms, not 800.
    QCoro::Task<std::expected<AdminUserDetail, AdminRequestError>> detailTask =
        requester->request<AdminUserDetail>(std::move(detailRequest));
    QCoro::Task<std::expected<AdminUserHistory, AdminRequestError>> historyTask =
        requester->request<AdminUserHistory>(std::move(historyRequest));
    auto detail = co_await std::move(detailTask);
    auto history = co_await std::move(historyTask);
    if (!self || !isCurrentRead(key, read)) co_return;
    // A cancel drops both replies, even one that arrived whole, and the account is not marked as
    // loaded.
    if (token.isCancelled() || read.isCancelled()) {
        finishAccountRead(key, read, true);
        co_return;
    }
    // The two replies are kept independently: a failed history does not throw away a good detail.
    // A detail failure becomes the store's read error, while a history failure is noted for this
    // account alone.
    if (detail) {
        m_details.insert(user.id, std::move(*detail));
        clearReadError();
    } else if (!isCancellation(detail.error())) {
        setReadError(adminFailureText(detail.error(), *app));
    }
    if (history) {
        m_histories.insert(key, std::move(*history));
        m_historyFailures.remove(key);
    } else if (!isCancellation(history.error())) {
        m_historyFailures.insert(key, adminFailureText(history.error(), *app));
    }
    // Only a full pair gets a stamp. If the detail came and the history failed, the detail is kept
    // but the next load reads both again.
    if (detail && history) m_detailUpdated.insert(key, now());
    else m_detailUpdated.remove(key);
    finishAccountRead(key, read, false);
}

// Finds an account by its row key: from the store if known, otherwise from its app's server. A key
// without a usable id, or one whose app is not found, gives nullopt without a request or an error
// text.
QCoro::Task<std::optional<AdminUser>> AdminStore::openUser(QString rowKey)
{
    if (auto known = knownUser(rowKey)) co_return known;
    if (m_isFixture) co_return std::nullopt;
    const auto id = adminRowKeyId(rowKey);
    const auto app = m_apps.app(adminRowKeyApp(rowKey));
    if (!id || !app) co_return std::nullopt;
    // The account was asked for by name, so one missing from the server is reported, hence true.
    if (app->isBuiltIn()) co_return co_await readBuiltInUser(*id, true);
    co_return co_await readAppUser(*app, *id);
}

// Reads an account of another app and keeps it as opened. The detail itself is not stored, since
// m_details has no place for the app.
QCoro::Task<std::optional<AdminUser>> AdminStore::readAppUser(AdminApp app, qint64 id)
{
    QPointer<AdminStore> self(this);
    const platform::CancellationToken token = m_cancel.token();
    QList<AdminApp> one{app};
    const QList<std::shared_ptr<AdminRequesting>> requesting = co_await requesters(std::move(one));
    // Without a requester for the app the answer is nullopt, and no action error is set here.
    if (!self || token.isCancelled() || requesting.isEmpty() || !requesting.front()) co_return std::nullopt;
    AdminConsoleRequest request = AdminConsoleRequest::get(userPath(id));
    request.cancellation = token;
    const std::shared_ptr<AdminRequesting> requester = requesting.front();
    auto detail = co_await requester->request<AdminUserDetail>(std::move(request));
    if (!self || token.isCancelled()) co_return std::nullopt;
    if (!detail) {
        if (!isCancellation(detail.error())) setActionError(adminFailureText(detail.error(), app));
        co_return std::nullopt;
    }
    const AdminUser user = userFromDetail(*detail, app.id);
    keepOpened(user);
    co_return user;
}

// Keeps an account so that knownUser finds it outside the list. An equal entry is left alone, so
// opening the same account twice signals once.
void AdminStore::keepOpened(const AdminUser& user)
{
    const QString key = userKey(user);
    if (const auto it = m_openedUsers.constFind(key); it != m_openedUsers.cend() && *it == user) return;
    m_openedUsers.insert(key, user);
    Q_EMIT accountsChanged();
}

// Reads an account of the product's own server and stores both its row and its detail.
// missingIsFailure decides only whether a not-found reply sets the action error; the result is
// nullopt in both cases.
QCoro::Task<std::optional<AdminUser>> AdminStore::readBuiltInUser(qint64 id, bool missingIsFailure)
{
    QPointer<AdminStore> self(this);
    const platform::CancellationToken token = m_cancel.token();
    AdminConsoleRequest request = AdminConsoleRequest::get(userPath(id));
    request.cancellation = token;
    const std::shared_ptr<AdminRequesting> requester = m_builtIn;
    auto detail = co_await requester->request<AdminUserDetail>(std::move(request));
    if (!self || token.isCancelled()) co_return std::nullopt;
    if (!detail) {
        if (!isCancellation(detail.error()) && (missingIsFailure || !isAdminNotFound(detail.error())))
            setActionError(adminFailureText(detail.error(), AdminApp::builtIn()));
        co_return std::nullopt;
    }
    // The row must be built before the next line moves the detail away.
    AdminUser user = userFromDetail(*detail, builtInAppId());
    m_details.insert(id, std::move(*detail));
    m_openedUsers.insert(userKey(user), user);
    Q_EMIT accountsChanged();
    co_return user;
}

namespace {
// An empty first text matches nothing, so an account without a username is not taken for the buyer
// of a purchase without a name. Case is ignored: Mara equals mara.
bool sameHandle(const QString& a, const QString& b) { return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0; }

// The purchase's account text without the "@" or "#" it is shown with.
QString buyerHandle(const AdminActivityEvent& event)
{
    // Only one leading mark goes: " @mara" gives mara, "@@mara" gives @mara and a lone "@" gives
    // an empty handle.
    QString handle = trimmedOfSpacesAndTabs(event.account);
    if (handle.startsWith(u'@') || handle.startsWith(u'#')) handle.remove(0, 1);
    return handle;
}

bool isBuyer(const AdminUser& user, const AdminActivityEvent& event, const QString& handle)
{
    // The app is compared first, since an equal id or name in another app is a different account.
    if (user.appID != event.appID) return false;
    if (event.accountId && user.id == *event.accountId) return true;
    // An id that differs does not rule out a match by name or email. The email is also compared
    // with the raw text, because the handle may have lost a leading # that belongs to the address.
    return sameHandle(user.username, handle) || sameHandle(user.email, handle) || sameHandle(user.email, event.account);
}
}  // namespace

// Looks for the account behind a purchase from cheapest to dearest: listed rows, opened accounts,
// then one request to the app's server.
QCoro::Task<std::optional<AdminUser>> AdminStore::findBuyer(AdminActivityEvent event)
{
    const QString handle = buyerHandle(event);
    for (const AdminUser& user : std::as_const(m_users))
        if (isBuyer(user, event, handle)) {
            keepOpened(user);
            co_return user;
        }
    for (const AdminUser& user : std::as_const(m_openedUsers))
        if (isBuyer(user, event, handle)) co_return user;
    if (m_isFixture) co_return std::nullopt;
    std::optional<AdminApp> app;
    for (const AdminApp& a : m_apps.apps())
        if (a.id == event.appID) app = a;
    if (!app) co_return std::nullopt;

    // The product's own server reads an account by its id; a buyer gone from it is no failure.
    if (app->isBuiltIn() && event.accountId) co_return co_await readBuiltInUser(*event.accountId, false);

    // Otherwise the app is searched for the buyer's name (an id alone names nobody elsewhere).
    if (handle.isEmpty()) co_return std::nullopt;
    QPointer<AdminStore> self(this);
    const platform::CancellationToken token = m_cancel.token();
    QList<AdminApp> one;
    one.append(*app);
    const QList<std::shared_ptr<AdminRequesting>> requesting = co_await requesters(std::move(one));
    if (!self || token.isCancelled() || requesting.isEmpty() || !requesting.front()) co_return std::nullopt;
    AdminConsoleRequest request = AdminConsoleRequest::get(
        QStringLiteral("/api/console/users"),
        {{QStringLiteral("q"), adminSearchQuery(handle, kSearchLimit)}, {QStringLiteral("limit"), QStringLiteral("5")}});
    request.cancellation = token;
    const std::shared_ptr<AdminRequesting> requester = requesting.front();
    auto reply = co_await requester->request<AdminUsersResponse>(std::move(request));
    if (!self || token.isCancelled()) co_return std::nullopt;
    if (!reply) {
        if (!isCancellation(reply.error())) setActionError(adminFailureText(reply.error(), *app));
        co_return std::nullopt;
    }
    for (AdminUser& user : reply->users) {
        // Set before the test: isBuyer compares the app, and keepOpened builds its key from it.
        user.appID = app->id;
        // The search may return similar names, so each row has to pass the same test as the local
        // ones. If none of the rows returned passes, the result is nullopt without an error.
        if (!isBuyer(user, event, handle)) continue;
        keepOpened(user);
        co_return user;
    }
    co_return std::nullopt;
}

// True means the server accepted the new name, even if the reading afterwards fails. Nothing
// touches the store after the last wait, so no further check of self is needed.
QCoro::Task<bool> AdminStore::changeUsername(AdminUser user, QString username)
{
    QPointer<AdminStore> self(this);
    const bool done = co_await accountAction(user, QByteArray("PATCH"), oneTextBody("username", username));
    if (!self || !done) co_return false;
    co_await refreshChangedUser(user);
    co_return true;
}

QCoro::Task<bool> AdminStore::setPassword(AdminUser user, QString password)
{
    // The body has to be built first, as the next line overwrites the text with null characters.
    QByteArray body = oneTextBody("password", password);
    password.fill(u'\0');
    const bool done = co_await accountAction(std::move(user), QByteArray("PATCH"), std::move(body));
    co_return done;
}

// Once the server has confirmed, the account is taken out of the store's own lists rather than
// waiting for a new list.
QCoro::Task<bool> AdminStore::deleteUser(AdminUser user)
{
    QPointer<AdminStore> self(this);
    const bool done = co_await accountAction(user, QByteArray("DELETE"), std::nullopt);
    if (!self || !done) co_return false;
    co_await removeDeletedUser(user);
    co_return true;
}

// The common path of the account actions: refusal, request, then the action error set or cleared.
// It changes no account data in the store; its callers do that after a true result.
QCoro::Task<bool> AdminStore::accountAction(AdminUser user, QByteArray method, std::optional<QByteArray> body)
{
    if (auto refusal = accountActionRefusal(user)) {
        setActionError(*refusal);
        co_return false;
    }
    QPointer<AdminStore> self(this);
    const platform::CancellationToken token = m_cancel.token();
    const AdminApp builtIn = AdminApp::builtIn();
    if (token.isCancelled()) {
        setActionError(adminFailureText(AdminRequestError(platform::Cancelled{}), builtIn));
        co_return false;
    }
    AdminConsoleRequest request;
    request.method = std::move(method);
    request.path = userPath(user.id);
    request.body = std::move(body);
    request.cancellation = token;
    auto reply = co_await m_builtIn->request<AdminOK>(std::move(request));
    if (!self) co_return false;
    // A reply that comes after a change of scope counts as cancelled even if it succeeded, so the
    // caller does not go on to refresh.
    if (!reply || token.isCancelled()) {
        setActionError(adminFailureText(reply ? AdminRequestError(platform::Cancelled{}) : reply.error(), builtIn));
        co_return false;
    }
    setActionError(std::nullopt);
    co_return true;
}

QCoro::Task<> AdminStore::refreshChangedUser(AdminUser user)
{
    QPointer<AdminStore> self(this);
    const QString key = userKey(user);
    if (m_openedUsers.contains(key) && user.appID == builtInAppId()) {
        // openUser answers from what the store knows, so the old copy must go first or no request
        // would be made. If the account is listed as well, the list answers and loadUsers below
        // brings the new row.
        m_openedUsers.remove(key);
        (void)co_await openUser(key);
        if (!self) co_return;
    }
    co_await loadUsers(std::nullopt, false);
    if (!self) co_return;
    // Looked up again because user still carries the values from before the change. The load is
    // forced, as a recent stamp would otherwise keep the old detail.
    if (auto known = knownUser(key)) co_await loadHistory(*known, true);
}

QCoro::Task<> AdminStore::removeDeletedUser(AdminUser user)
{
    const QString key = userKey(user);
    const auto before = m_users.size();
    m_users.removeIf([&](const AdminUser& u) { return userKey(u) == key; });
    if (m_users.size() != before) Q_EMIT usersChanged();
    // These pages are kept by app, so inside one the bare id is enough.
    if (auto it = m_userPages.find(user.appID); it != m_userPages.end())
        it->users.removeIf([&](const AdminUser& u) { return u.id == user.id; });
    const bool opened = m_openedUsers.remove(key) > 0;
    // The bare id fits here because accountAction lets through only accounts of the own server,
    // the ones whose details are stored.
    const bool detail = m_details.remove(user.id) > 0;
    if (opened || detail) Q_EMIT accountsChanged();
    co_await loadSummary(false);
}

}  // namespace pennrook::app::admin
