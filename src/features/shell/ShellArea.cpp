/*
 * Offers the app lock's screen through the registry, so that other areas can ask for one by
 * interface.
 */
#include "features/shell/ShellArea.h"

#include "interface/AppLockControl.h"
#include "features/shell/LockScreen.h"
#include "ui/page/Registry.h"
#include "ui/page/services/ShellServices.h"

namespace pennrook::areas::shell {

namespace {

class ShellArea final : public features::ShellServices {
public:
    // Each call makes a new screen and keeps no reference to it; the parent is passed on.
    QWidget* lockScreen(app::SignIn& signIn, app::AppLockControl& lock, QWidget* parent) const override
    {
        return new features::LockScreen(signIn, lock, parent);
    }
};

}  // namespace

void registerArea(features::Registry& registry) { registry.provide<features::ShellServices>(std::make_shared<ShellArea>()); }

}  // namespace pennrook::areas::shell
