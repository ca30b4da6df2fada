#pragma once

#include "app/SecureCardPasteboard.h"
#include "interface/AppLockControl.h"
#include "platform/DeviceOwnerAuth.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

// The app lock: hides the application behind the computer owner's authentication while the user
// has it switched on. Engaged at start, on another account, on sleep, a locked or left session and
// the screen saver, and by "lock now"; opened only by a successful authentication (or, with nobody
// signed in, by `reset`). While it is locked nothing may change the document and card details can
// be neither read, written nor copied.
//
// Whatever the lock does while an authentication is in flight (a sleep, an account switch) moves
// `lockVersion` on or the account generation; the late answer then changes nothing. One instance
// per process (`shared`); tests make their own. GUI thread only.
class AppLock : public AppLockControl {
    Q_OBJECT
public:
    AppLock(platform::DeviceOwnerAuth& auth, SecureCardPasteboard& pasteboard, platform::UserDefaults& defaults,
            QObject* parent = nullptr);
    static AppLock& shared();

    bool enabled() const override { return m_enabled; }
    bool isLocked() const override { return m_isLocked; }
    bool authenticating() const override { return m_authenticating; }
    // The localised text of the last failed authentication ("mac.lockFailed", "mac.lockUnavailable").
    const std::optional<QString>& errorMessage() const override { return m_errorMessage; }
    qint64 lockVersion() const override { return m_lockVersion; }

    // Always moves the version on, ends an authentication in flight and wipes copied card details;
    // locks when enabled.
    void lock() override;
    // Asks for authentication and opens when it succeeds and nothing moved on meanwhile.
    QCoro::Task<> unlock() override;
    // Switching either way needs authentication; without an authority or agent the lock cannot be
    // switched on.
    QCoro::Task<> setEnabled(bool on) override;
    // Opens without authentication (nobody is signed in any more); an authentication in flight
    // ends without a message.
    void reset() override;
    // One authentication; a second while one is in flight fails at once without a message.
    QCoro::Task<bool> authenticate() override;

private:
    void setLocked(bool locked);
    void setAuthenticating(bool value);
    void setErrorMessage(std::optional<QString> message);
    // Ends the authentication in flight now (the prompt is taken down), leaving `message`.
    void endAuthentication(std::optional<QString> message);

    platform::DeviceOwnerAuth& m_auth;
    SecureCardPasteboard& m_pasteboard;
    platform::UserDefaults& m_defaults;
    bool m_enabled = false;
    bool m_isLocked = false;
    bool m_authenticating = false;
    std::optional<QString> m_errorMessage;
    qint64 m_lockVersion = 0;
    quint64 m_authSerial = 0;
};

}  // namespace pennrook::app
