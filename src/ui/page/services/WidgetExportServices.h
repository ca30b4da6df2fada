#pragma once

class QWidget;

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features {

// The widgets page the widget export lends the settings window.
class WidgetExportServices {
public:
    static constexpr const char* kName = "widgetExport";
    static constexpr bool kRequired = true;
    virtual ~WidgetExportServices() = default;

    virtual QWidget* settingsPage(app::AreaContext& app, QWidget* parent) const = 0;
};

}  // namespace pennrook::features
