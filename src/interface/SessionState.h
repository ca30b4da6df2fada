#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

namespace pennrook::app {

class AppLockControl;

// The account the session holds, as the views show it (who recorded an entry, whether the
// account's own details may be shown).
struct SignedInAccount {
    bool authenticated = false;
    std::optional<qint64> id;
    std::optional<QString> email;
    std::optional<QString> username;
    std::optional<bool> hasPassword;
    std::optional<bool> isAdmin;
    bool operator==(const SignedInAccount&) const = default;
};

// Who may edit now: demonstration mode, the signed-in account, its administrator flags and the app
// lock. Its changes are signalled by `AppEvents` (`isDemoChanged`, `isLockedChanged`,
// `accountChanged`, `demoAdminChanged`).
class SessionState {
public:
    virtual ~SessionState() = default;

    virtual bool isDemo() const = 0;
    virtual void setDemo(bool demo) = 0;
    // The app lock; while locked, nothing may change the document.
    virtual bool isLocked() const = 0;
    virtual void setLocked(bool locked) = 0;
    // Whether the document may change now: someone is signed in (or demonstration data are shown)
    // and, outside demonstration mode, the app lock is open.
    virtual bool canEdit() const = 0;
    // Signed in: demonstration mode, or an authenticated account on the session.
    virtual bool isSignedIn() const = 0;
    // The account the session holds (none when signed out).
    virtual std::optional<SignedInAccount> signedInAccount() const = 0;
    // The administrator flag of the account (or the demonstration flag for it).
    virtual bool isAdminUser() const = 0;
    virtual bool demoAdmin() const = 0;
    virtual void setDemoAdmin(bool value) = 0;

    // The app lock. It locks only while enabled (it is switched on in the security settings); the
    // reset opens it.
    virtual bool isLockEnabled() const = 0;
    // The application's lock, once attached (none in tests that use the plain flag).
    virtual AppLockControl* appLock() const = 0;
    virtual void lockApp() = 0;
    virtual void resetLock() = 0;
    // Locks now (outside demonstration mode) and closes what is open when the lock engaged.
    virtual void applyLockState() = 0;
};

}  // namespace pennrook::app
