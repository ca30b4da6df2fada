/*
 * Hooks the administration console into the shell by handing the registry two factories, one for
 * the sidebar and one for the page area, both fed from an area context.
 */
#include "features/admin/AdminArea.h"

#include "features/admin/AdminContainer.h"
#include "features/admin/AdminPages.h"
#include "features/admin/AdminSidebar.h"
#include "interface/AreaContext.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::admin {

void registerArea(features::Registry& registry)
{
    // The factories capture nothing: what a view needs comes from the context and parent given at
    // the call.
    registry.addConsole(
        [](app::AreaContext& context, QWidget* parent) -> QWidget* {
            return new features::admin::AdminSidebarView(context.adminConsole(), context.navigation(), context.events(),
                                                         context.session(), parent);
        },
        [](app::AreaContext& context, QWidget* parent) -> QWidget* {
            return new features::admin::AdminContainer(context.adminConsole(), context.navigation(), context.events(),
                                                       context.session(), &features::admin::makeAdminPageView, parent);
        });
}

}  // namespace pennrook::areas::admin
