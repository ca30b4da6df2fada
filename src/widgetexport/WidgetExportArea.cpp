#include "widgetexport/WidgetExportArea.h"

#include "interface/AppActions.h"
#include "widgetexport/WidgetsSettingsPage.h"

namespace pennrook::widgetexport {

void registerArea(features::Registry& registry)
{
    registry.provide(&features::transactions::FormServices::widgetsSettings, "widgetsSettings",
                     [](app::AppActions& model, QWidget* parent) -> QWidget* {
                         return new WidgetsSettingsPage(model, [&model] { return model.document(); }, parent);
                     });
}

}  // namespace pennrook::widgetexport
