#pragma once

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace pennrook::app {

class SignIn;

// The session as the windows follow it: the check at start that decides between the sign-in screen
// and the document, the refresh of the account when the application comes back to the front, and
// the binding of the application to whoever the session holds. Its changes are signalled by
// `AppEvents` (`isCheckingSessionChanged`, `accountChanged`).
class SessionControl {
public:
    virtual ~SessionControl() = default;

    // True from the start until the first check has answered.
    virtual bool isCheckingSession() const = 0;
    // Asks the server whether the stored session still stands; when the server cannot be reached,
    // the account last confirmed for it stands (offline). Never fails.
    virtual QCoro::Task<> checkSession() = 0;
    // Reads the account once more; signs out when the server no longer accepts the session.
    virtual QCoro::Task<> refreshAccount() = 0;
    // Ties the application to whoever the session says is signed in: a new document for a new
    // account, a refresh for the same one, none for nobody. `directory` overrides the new
    // document's cache folder.
    virtual void bindAccount(std::optional<QString> directory = std::nullopt) = 0;
    // Signing in and up on the session, for the sign-in and lock screens.
    virtual SignIn& signIn() const = 0;
};

}  // namespace pennrook::app
