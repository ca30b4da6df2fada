/*
 * Registers a service that builds the widgets settings page on request, wired to the application's
 * events, its document and the gallery opener.
 */
#include "widgetexport/WidgetExportArea.h"

#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "ui/page/services/WidgetExportServices.h"
#include "widgetexport/WidgetExport.h"
#include "widgetexport/WidgetsSettingsPage.h"

namespace pennrook::widgetexport {

namespace {

class WidgetExportArea final : public features::WidgetExportServices {
public:
    QWidget* settingsPage(app::AreaContext& app, QWidget* parent) const override
    {
        // The document is looked up at each call, not captured, so `app` must stay alive while the
        // page can ask.
        return new WidgetsSettingsPage(app.events(), [&app] { return app.document(); }, openWidgetGallery, parent);
    }
};

}  // namespace

void registerArea(features::Registry& registry)
{
    registry.provide<features::WidgetExportServices>(std::make_shared<WidgetExportArea>());
}

}  // namespace pennrook::widgetexport
