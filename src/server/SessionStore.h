#pragma once

#include "platform/SecretStore.h"
#include "platform/SharedTask.h"
#include "server/APIClient.h"
#include "server/Account.h"
#include "server/AuthService.h"
#include "server/SessionError.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QVariantMap>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>

namespace pennrook::server {

// The reply of "/api/heartbeat"; nobody reads it.
using HeartbeatResponse = OkResponse;

// The application's one record of who is signed in: the account the server last confirmed for the
// stored session token, whether the launch check still runs, the sign-in and registration, the
// refresh, the reaction to a rejected session, the heartbeat, and the local sign-out that returns
// the whole application to the signed-out state. The token itself is never held here: it is read
// from the keychain each time it is needed.
//
// Lives on the GUI thread; every asynchronous step re-reads the token after each wait and drops
// its result when the session changed meanwhile.
class SessionStore : public QObject {
    Q_OBJECT
public:
    // What the store asks of the parts above this layer when an account is signed out, beyond the
    // stores that follow the active account by themselves (platform/ActiveAccount.h). Each may be
    // left empty.
    struct Hooks {
        std::function<void()> resetCardArtCache;       // without removing its files
        std::function<void()> clearWidgetData;         // snapshot file and picture folders
        std::function<void()> clearCardDetails;        // and the pasteboard when it holds them
        std::function<void()> resetReminders;          // pending and delivered notifications
        std::function<QCoro::Task<>()> registerPush;   // this computer's push registration
        AuthService::PushUnregister unregisterPush;    // used by the sign-outs this store starts
    };

    explicit SessionStore(APIClient& client, Hooks hooks = {}, QObject* parent = nullptr);
    ~SessionStore() override;

    const std::optional<Account>& account() const { return m_account; }
    bool isCheckingSession() const { return m_isCheckingSession; }
    bool justRegistered() const { return m_justRegistered; }
    APIClient& client() const { return m_client; }
    const platform::SharedTask<>& heartbeatTask() const { return m_heartbeat; }
    // Set when the system keyring could not be reached or refused: the application shows it
    // instead of treating the keyring's silence as a signed-out state.
    const std::optional<platform::SecretStoreError>& keyringError() const { return m_keyringError; }

    // The launch check: up to three status calls 0.7 and 1.4 s apart; when the server cannot be
    // reached, the account last verified for the same token is published (offline). Never fails.
    QCoro::Task<> checkSession();
    QCoro::Task<std::expected<void, SessionError>> login(QString email, QString password);
    QCoro::Task<std::expected<void, SessionError>> registerAccount(QString email, QString username,
                                                                   QString password);
    // Re-reads the account once; signs out when the server no longer accepts the session.
    QCoro::Task<> refreshAccount();
    // Returns every per-account part of the application to the signed-out state. The keychain is
    // not touched: the token was deleted before (sign-out call or the 401 rule).
    void signOutLocally();
    // Verifies the stored token: three passes; within a pass network failures are retried while
    // `maxWait` allows.
    QCoro::Task<std::expected<Account, SessionError>> loadAccount(std::chrono::milliseconds maxWait);

    // The heartbeat loop: heartbeat, refresh, wait; started when an account appears.
    void startHeartbeat();
    QCoro::Task<> sendHeartbeat();
    // 60 s in the application; tests shorten it.
    void setHeartbeatInterval(std::chrono::milliseconds interval) { m_heartbeatInterval = interval; }

    // Whether the published account is an administrator (GUI thread). A store keeps it for the
    // process, so tests put it back after a store signed in.
    static bool currentAccountIsAdmin();
    static void setCurrentAccountIsAdminForTesting(bool admin);

Q_SIGNALS:
    // Emitted only when the account really changed, after the account's folder and stores switched.
    void accountChanged();
    void isCheckingSessionChanged(bool checking);
    void justRegisteredChanged(bool justRegistered);
    void heartbeatTaskChanged();
    void keyringErrorChanged();

private:
    void assignAccount(std::optional<Account> account);
    void setCheckingSession(bool checking);
    void setJustRegistered(bool value);
    void setKeyringError(std::optional<platform::SecretStoreError> error);
    void onSessionExpired();
    QCoro::Task<std::expected<void, SessionError>> finishSignIn();
    platform::SessionKeychain& keychain() const { return m_client.keychain(); }

    APIClient& m_client;
    Hooks m_hooks;
    std::optional<Account> m_account;
    bool m_isCheckingSession = true;
    bool m_justRegistered = false;
    platform::SharedTask<> m_heartbeat;
    std::chrono::milliseconds m_heartbeatInterval{60'000};
    std::optional<platform::SecretStoreError> m_keyringError;
};

// How the notification delegate treats an administrator alert (user info "adminEvent" = true)
// that arrives while the application is in front: shown (sound, list, banner) when an
// administrator is signed in and "mac.adminAlertsEnabled" is not false; otherwise not shown.
enum class AdminAlertPresentation { notAnAdminAlert, show, hide };
AdminAlertPresentation adminAlertPresentation(const QVariantMap& userInfo);

}  // namespace pennrook::server
