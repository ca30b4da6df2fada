#include "features/shell/ShellArea.h"

#include "app/interface/AppLockControl.h"
#include "app/AppModel.h"
#include "features/shell/LockScreen.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::shell {

void registerArea(features::Registry& registry)
{
    registry.provide(&features::transactions::FormServices::lockScreen, "lockScreen",
                     [](app::AppModel& model, QWidget* parent) -> QWidget* {
                         return new features::LockScreen(
                             model, model.appLock() ? *model.appLock() : app::AppLockControl::shared(), parent);
                     });
}

}  // namespace pennrook::areas::shell
