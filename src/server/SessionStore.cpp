/*
 * Keeps the published account in step with the stored session token. The launch check, sign-in,
 * registration and refresh ask the server for the account and, while the token is unchanged, pass
 * it to assignAccount(), which switches the per-account storage, starts or stops the heartbeat and
 * then signals the change. The heartbeat loop in turn calls the refresh. A lost session ends in
 * signOutLocally(), reached from the launch check, the refresh or the queued expiry notification.
 */
#include "server/SessionStore.h"

#include "platform/AccountGeneration.h"
#include "platform/AsyncSleep.h"
#include "platform/JsonReader.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"
#include "server/SessionNotifications.h"
#include "locale/Localize.h"

#include <QtCore/QPointer>

namespace pennrook::server {

using namespace std::chrono_literals;
using platform::SessionKeychain;

namespace {

// Kept outside the object so that adminAlertPresentation() can ask without having a store.
// assignAccount() rewrites it at every assignment, and a missing admin flag counts as false.
bool g_currentAccountIsAdmin = false;

void call(const std::function<void()>& hook)
{
    if (hook) hook();
}

}  // namespace

bool SessionStore::currentAccountIsAdmin() { return g_currentAccountIsAdmin; }

void SessionStore::setCurrentAccountIsAdminForTesting(bool admin) { g_currentAccountIsAdmin = admin; }

SessionStore::SessionStore(APIClient& client, Hooks hooks, QObject* parent)
    : QObject(parent), m_client(client), m_hooks(std::move(hooks))
{
    // Posted from whatever thread finished the request; handled here, on this store's thread.
    connect(&SessionNotifications::shared(), &SessionNotifications::sessionExpired, this,
            &SessionStore::onSessionExpired, Qt::QueuedConnection);
}

SessionStore::~SessionStore() { m_heartbeat.cancel(); }

// ---- state -----------------------------------------------------------------------------------------

void SessionStore::setCheckingSession(bool checking)
{
    if (m_isCheckingSession == checking) return;
    m_isCheckingSession = checking;
    Q_EMIT isCheckingSessionChanged(checking);
}

void SessionStore::setJustRegistered(bool value)
{
    if (m_justRegistered == value) return;
    m_justRegistered = value;
    Q_EMIT justRegisteredChanged(value);
}

void SessionStore::setKeyringError(std::optional<platform::SecretStoreError> error)
{
    if (m_keyringError == error) return;
    m_keyringError = std::move(error);
    Q_EMIT keyringErrorChanged();
}

void SessionStore::assignAccount(std::optional<Account> account)
{
    // Copied before m_account is overwritten, because the steps below depend on the transition.
    // Empty to A starts the heartbeat and push registration, A to B or to a refreshed A leaves the
    // running loop alone, and A to empty cancels it.
    const std::optional<Account> previous = m_account;
    const bool changed = previous != account;
    m_account = std::move(account);

    // The observer runs after every assignment, changed or not.
    g_currentAccountIsAdmin = m_account && m_account->isAdmin.value_or(false);
    if (m_account) {
        if (const auto token = keychain().sessionToken()) {
            // A change of the active account reaches the stores that follow it from here.
            LocalAccountStorage::activate(*m_account, false, keychain());
            LocalAccountStorage::rememberVerifiedAccount(*m_account, *token);
        }
    }
    if (m_account && !previous) {
        startHeartbeat();
        if (m_hooks.registerPush) m_hooks.registerPush();  // not kept: it runs on by itself
    }
    if (!m_account && previous && m_heartbeat.isValid()) {
        m_heartbeat.cancel();
        m_heartbeat = {};
        Q_EMIT heartbeatTaskChanged();
    }
    // Last, so that a listener finds the admin flag, the storage and the heartbeat already
    // matching the new account.
    if (changed) Q_EMIT accountChanged();
}

// ---- verifying the session -------------------------------------------------------------------------

QCoro::Task<std::expected<Account, SessionError>> SessionStore::loadAccount(std::chrono::milliseconds maxWait)
{
    // Three outcomes are kept apart: an unreadable keyring is an error, an empty one counts as
    // unauthorized, and only a token leads to a request. The double dereference opens the
    // expected, then the optional.
    const auto stored = keychain().sessionTokenChecked();
    if (!stored) co_return std::unexpected(SessionError(stored.error()));
    if (!*stored) co_return std::unexpected(SessionError(APIError::unauthorized()));
    const QString token = **stored;

    // Each pass has its own clock and retry count. A server error in all three passes gives waits
    // of 700 and 1400 ms between them, and pass 2 returns the error without a further wait.
    for (int pass = 0;; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        int retries = 0;
        std::optional<SessionError> failure;
        while (!failure) {
            auto reply = co_await AuthService::status(m_client, token);
            if (!reply && reply.error().kind() == APIError::Kind::transport) {
                ++retries;
                const auto elapsed =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
                if (const auto delay = AuthService::nextRetryDelay(retries, elapsed, maxWait)) {
                    co_await platform::sleepFor(*delay);
                    continue;
                }
                failure = SessionError(reply.error());
            } else if (!reply) {
                failure = SessionError(reply.error());
            } else {
                // The session changed while the server was asked: nothing is published.
                if (keychain().sessionToken() != token) co_return std::unexpected(SessionError(platform::Cancelled{}));
                if (reply->authenticated) co_return std::move(*reply);
                // A reply that is not authenticated yet is treated as a server error, which is not
                // final, so the next pass asks again.
                failure = SessionError(APIError::server(locale::localize(u"auth.sessionNotReady")));
            }
        }
        // A rejected session or a cancellation is not asked about again. A network error ends the
        // call only when maxWait is positive, since the retries inside the pass have then been
        // used up; with zero it goes on to the next pass.
        const bool final = failure->isApi(APIError::Kind::unauthorized) || failure->isCancelled() ||
                           (maxWait > 0ms && failure->isApi(APIError::Kind::transport));
        if (final || pass == 2) co_return std::unexpected(std::move(*failure));
        co_await platform::sleepFor(std::chrono::milliseconds(700 * (pass + 1)));
    }
}

// The checking flag starts as true, and each exit clears it after the outcome is in place, so a
// listener reacting to it finds the account or the keyring error already set.
QCoro::Task<> SessionStore::checkSession()
{
    const auto stored = keychain().sessionTokenChecked();
    if (!stored) {
        setKeyringError(stored.error());
        setCheckingSession(false);
        co_return;
    }
    if (!*stored) {
        setCheckingSession(false);
        co_return;
    }
    const QString token = **stored;
    auto result = co_await loadAccount(0ms);
    if (result) {
        if (keychain().sessionToken() == token) {
            LocalAccountStorage::activate(*result, true, keychain());
            assignAccount(std::move(*result));
        }
    } else if (result.error().isApi(APIError::Kind::transport)) {
        // Offline: the account last confirmed for this very token.
        if (keychain().sessionToken() == token) {
            if (auto cached = LocalAccountStorage::cachedAccount(token)) assignAccount(std::move(*cached));
        }
    } else if (result.error().isApi(APIError::Kind::unauthorized)) {
        // The rejected token may have been replaced meanwhile, so the keyring decides: unreadable
        // records an error, empty signs out, and a token still there leaves everything as it is.
        const auto now = keychain().sessionTokenChecked();
        if (!now) setKeyringError(now.error());
        else if (!*now) signOutLocally();
    } else if (const auto* keyring = result.error().keyring()) {
        setKeyringError(*keyring);
    }
    setCheckingSession(false);
}

QCoro::Task<std::expected<void, SessionError>> SessionStore::finishSignIn()
{
    // Remembered before the wait so that a sign-out or a second sign-in during it is noticed
    // afterwards. The account is then dropped and the caller gets Cancelled.
    const auto token = keychain().sessionToken();
    auto account = co_await loadAccount(20s);
    if (!account) co_return std::unexpected(account.error());
    if (keychain().sessionToken() != token) co_return std::unexpected(SessionError(platform::Cancelled{}));
    setKeyringError(std::nullopt);
    assignAccount(std::move(*account));
    co_return std::expected<void, SessionError>();
}

QCoro::Task<std::expected<void, SessionError>> SessionStore::login(QString email, QString password)
{
    auto signedIn = co_await AuthService::login(m_client, email, password);
    if (!signedIn) co_return std::unexpected(signedIn.error());
    co_return co_await finishSignIn();
}

QCoro::Task<std::expected<void, SessionError>> SessionStore::registerAccount(QString email, QString username,
                                                                             QString password)
{
    auto registered = co_await AuthService::registerAccount(m_client, email, username, password);
    if (!registered) co_return std::unexpected(registered.error());
    auto finished = co_await finishSignIn();
    if (finished) setJustRegistered(true);
    co_return finished;
}

QCoro::Task<> SessionStore::refreshAccount()
{
    const auto token = keychain().sessionToken();
    if (!token) co_return;
    auto reply = co_await AuthService::status(m_client, *token);
    if (reply) {
        if (keychain().sessionToken() != token) co_return;  // a newer session's business
        if (reply->authenticated) {
            assignAccount(std::move(*reply));
        } else {
            AuthService::logout(m_client, m_hooks.unregisterPush);
            signOutLocally();
        }
        co_return;
    }
    // Network, server and decoding failures pass by here and keep the published account, so a
    // failed refresh alone signs nobody out.
    if (reply.error().kind() == APIError::Kind::unauthorized) {
        const auto now = keychain().sessionTokenChecked();
        if (!now) setKeyringError(now.error());
        else if (!*now) signOutLocally();
    }
}

// The notification is queued, so a new sign-in may have stored its token before this runs; a token
// that is present therefore means there is nothing to do.
void SessionStore::onSessionExpired()
{
    const auto stored = keychain().sessionTokenChecked();
    if (!stored) {
        setKeyringError(stored.error());
        return;
    }
    if (!*stored) signOutLocally();
}

// ---- signing out -----------------------------------------------------------------------------------

void SessionStore::signOutLocally()
{
    // Storage is deactivated and the hooks are called before the account is cleared, so
    // accountChanged reaches its listeners after those steps. Calling this again while signed out
    // repeats the clean-up but emits no account change.
    platform::advanceAccountGeneration();
    // Every store that follows the active account reads the signed-out state now (the capture
    // inbox, the category symbols, colours and names among them).
    LocalAccountStorage::deactivate();
    call(m_hooks.resetCardArtCache);
    call(m_hooks.clearWidgetData);
    platform::UserDefaults::standard().remove(LocalAccountStorage::kVerifiedAccountKey);
    call(m_hooks.clearCardDetails);
    call(m_hooks.resetReminders);
    assignAccount(std::nullopt);
    setJustRegistered(false);
}

// ---- heartbeat -------------------------------------------------------------------------------------

void SessionStore::startHeartbeat()
{
    if (m_heartbeat.isValid()) m_heartbeat.cancel();
    // The interval is copied here, so a new value takes effect at the next start. The first
    // heartbeat goes out without waiting. The pointer is checked again after it because the store
    // may be gone by then, and a false result from the sleep ends the loop.
    m_heartbeat = platform::SharedTask<>::start(
        [self = QPointer<SessionStore>(this),
         interval = m_heartbeatInterval](platform::CancellationToken cancel) -> QCoro::Task<> {
            for (;;) {
                if (!self || cancel.isCancelled()) co_return;
                co_await self->sendHeartbeat();
                if (!self) co_return;
                co_await self->refreshAccount();
                if (!co_await platform::sleepFor(interval, cancel)) co_return;
            }
        });
    Q_EMIT heartbeatTaskChanged();
}

QCoro::Task<> SessionStore::sendHeartbeat()
{
    const auto token = keychain().sessionToken();
    if (!token || !m_account) co_return;
    // The reply and any failure are ignored; a 401 still runs the request frame's rule.
    co_await m_client.request<HeartbeatResponse>(APIRequest::post(QStringLiteral("/api/heartbeat")).withToken(*token));
}

// ---- administrator alerts ---------------------------------------------------------------------------

AdminAlertPresentation adminAlertPresentation(const QVariantMap& userInfo)
{
    const QVariant event = userInfo.value(QStringLiteral("adminEvent"));
    // The value must be a real boolean: true passes, while 1, "true" or a missing key is not an
    // administrator alert, and the preference is not consulted.
    if (event.typeId() != QMetaType::Bool || !event.toBool()) return AdminAlertPresentation::notAnAdminAlert;
    const bool enabled = platform::UserDefaults::standard().boolValue(QStringLiteral("mac.adminAlertsEnabled"), true);
    return SessionStore::currentAccountIsAdmin() && enabled ? AdminAlertPresentation::show
                                                             : AdminAlertPresentation::hide;
}

}  // namespace pennrook::server

#include "moc_SessionStore.cpp"
