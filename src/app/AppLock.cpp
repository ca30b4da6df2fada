/*
 * Holds the app's locked state and asks the device's owner to authenticate before unlocking or
 * changing the lock setting. The prompts are coroutines, so the state can change while one waits.
 * A serial shows whether a prompt is still the current one; the lock version and the account
 * generation show whether its answer may still be acted on.
 */
#include "app/AppLock.h"

#include "platform/AccountGeneration.h"
#include "locale/Localize.h"

#include <QtCore/QPointer>

namespace pennrook::app {

AppLock::AppLock(platform::DeviceOwnerAuth& auth, SecureCardPasteboard& pasteboard,
                 platform::UserDefaults& defaults, QObject* parent)
    : AppLockControl(parent),
      m_auth(auth),
      m_pasteboard(pasteboard),
      m_defaults(defaults),
      m_enabled(defaults.boolValue(kEnabledKey, false))
{
}

AppLock& AppLock::shared()
{
    // Made on first use and never deleted, so it stays valid while the program shuts down.
    static AppLock* lock = new AppLock(platform::DeviceOwnerAuth::shared(), SecureCardPasteboard::shared(),
                                       platform::UserDefaults::standard());
    return *lock;
}

AppLockControl& AppLockControl::shared() { return AppLock::shared(); }

void AppLock::setLocked(bool locked)
{
    if (m_isLocked == locked) return;
    m_isLocked = locked;
    Q_EMIT isLockedChanged(locked);
}

void AppLock::setAuthenticating(bool value)
{
    if (m_authenticating == value) return;
    m_authenticating = value;
    Q_EMIT authenticatingChanged(value);
}

void AppLock::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message) return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

QCoro::Task<bool> AppLock::authenticate()
{
    // A second request during a prompt gets false at once and leaves the first one alone.
    if (m_authenticating) co_return false;
    // If this request is number 4 and `lock()` ends it, the serial becomes 5, and the late answer
    // is dropped because 4 no longer matches.
    const quint64 serial = ++m_authSerial;
    setAuthenticating(true);
    setErrorMessage(std::nullopt);
    QPointer<AppLock> self(this);
    const auto outcome = co_await m_auth.authenticate();
    // Ended by lock() or reset() meanwhile: they have set the state already, and another request
    // may be under way.
    if (!self || serial != m_authSerial) co_return false;
    setAuthenticating(false);
    using Outcome = platform::DeviceOwnerAuth::Outcome;
    switch (outcome) {
    case Outcome::authorized: co_return true;
    case Outcome::unavailable: setErrorMessage(locale::localize(u"mac.lockUnavailable")); co_return false;
    case Outcome::refused:
    case Outcome::cancelled: setErrorMessage(locale::localize(u"mac.lockFailed")); co_return false;
    }
    co_return false;
}

void AppLock::endAuthentication(std::optional<QString> message)
{
    if (!m_authenticating) return;
    // The serial moves before the cancel, so a waiting `authenticate()` finds itself outdated even
    // if the cancel resumes it at once.
    ++m_authSerial;
    m_auth.cancel();
    setAuthenticating(false);
    setErrorMessage(std::move(message));
}

void AppLock::lock()
{
    // Raised even when the lock is switched off, so that a `setEnabled` still waiting is dropped
    // as well.
    ++m_lockVersion;
    endAuthentication(locale::localize(u"mac.lockFailed"));
    m_pasteboard.clearIfStillCopied();
    if (m_enabled) setLocked(true);
}

QCoro::Task<> AppLock::unlock()
{
    const quint64 generation = platform::currentAccountGeneration();
    const qint64 version = m_lockVersion;
    if (!m_isLocked) co_return;
    QPointer<AppLock> self(this);
    const bool ok = co_await authenticate();
    if (!self) co_return;
    // A successful answer counts only if neither the account nor the lock version changed during
    // the wait.
    if (ok && generation == platform::currentAccountGeneration() && version == m_lockVersion && m_isLocked)
        setLocked(false);
}

QCoro::Task<> AppLock::setEnabled(bool on)
{
    const quint64 generation = platform::currentAccountGeneration();
    const qint64 version = m_lockVersion;
    if (on == m_enabled) co_return;
    QPointer<AppLock> self(this);
    const bool ok = co_await authenticate();
    if (!self) co_return;
    if (!ok || generation != platform::currentAccountGeneration() || version != m_lockVersion) co_return;
    // Switching on does not lock now, and switching off leaves the lock as it is: the next trigger
    // decides.
    m_enabled = on;
    m_defaults.setBool(kEnabledKey, on);
    Q_EMIT enabledChanged(on);
}

void AppLock::reset()
{
    ++m_lockVersion;
    endAuthentication(std::nullopt);
    setLocked(false);
    // Needed besides the call above, which returns early when no prompt is running and would leave
    // an older message standing.
    setErrorMessage(std::nullopt);
}

}  // namespace pennrook::app

#include "moc_AppLock.cpp"
