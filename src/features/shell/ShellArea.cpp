#include "features/shell/ShellArea.h"

#include "interface/AppLockControl.h"
#include "features/shell/LockScreen.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::shell {

void registerArea(features::Registry& registry)
{
    registry.provide(&features::transactions::FormServices::lockScreen, "lockScreen",
                     [](app::SignIn& signIn, app::AppLockControl& lock, QWidget* parent) -> QWidget* {
                         return new features::LockScreen(signIn, lock, parent);
                     });
}

}  // namespace pennrook::areas::shell
