#include "features/networth/NetWorthArea.h"

#include "interface/AppActions.h"
#include "features/networth/NetWorthPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::networth {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::netWorth, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new features::networth::NetWorthPage(model, store, parent);
    });
}

}  // namespace pennrook::areas::networth
