#pragma once

class QWidget;

namespace pennrook::app {
class AppLockControl;
class SignIn;
}  // namespace pennrook::app

namespace pennrook::features {

// The lock screen the shell lends settings.
class ShellServices {
public:
    static constexpr const char* kName = "shell";
    static constexpr bool kRequired = true;
    virtual ~ShellServices() = default;

    // The app lock's screen, asking for the owner's confirmation as soon as it shows.
    virtual QWidget* lockScreen(app::SignIn& signIn, app::AppLockControl& lock, QWidget* parent) const = 0;
};

}  // namespace pennrook::features
