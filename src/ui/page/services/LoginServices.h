#pragma once

class QWidget;

namespace pennrook::app {
class SignIn;
}

namespace pennrook::features {

// The sign-in screen the login area lends the shell.
class LoginServices {
public:
    static constexpr const char* kName = "login";
    static constexpr bool kRequired = true;
    virtual ~LoginServices() = default;

    // The sign-in screen over the session, made afresh each time.
    virtual QWidget* loginScreen(app::SignIn& signIn, QWidget* parent) const = 0;
};

}  // namespace pennrook::features
