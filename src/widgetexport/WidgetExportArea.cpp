#include "widgetexport/WidgetExportArea.h"

#include "widgetexport/WidgetsSettingsPage.h"

namespace pennrook::widgetexport {

void registerArea(features::Registry& registry)
{
    registry.provide(&features::transactions::FormServices::widgetsSettings, "widgetsSettings",
                     [](app::AppActions& model, QWidget* parent) -> QWidget* {
                         return new WidgetsSettingsPage(model, parent);
                     });
}

}  // namespace pennrook::widgetexport
