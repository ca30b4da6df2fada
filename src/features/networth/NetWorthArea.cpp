/*
 * Hands the registry a factory that makes the net worth page from the context's navigation and
 * events, the document store and the parent.
 */
#include "features/networth/NetWorthArea.h"

#include "interface/AreaContext.h"
#include "features/networth/NetWorthPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::networth {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::netWorth, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::networth::NetWorthPage(context.navigation(), context.events(), store, parent);
    });
}

}  // namespace pennrook::areas::networth
