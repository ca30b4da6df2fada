#include "platform/WidgetExtension.h"

#include <QtCore/QObject>

// The widget extension's entry point, loaded by the widget host. The widgets themselves arrive
// with the snapshot contract; until then it offers none.
class PennrookWidgetsPlugin : public QObject, public pennrook::platform::WidgetExtension {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PennrookWidgetExtension_iid)
    Q_INTERFACES(pennrook::platform::WidgetExtension)
public:
    QStringList widgetKinds() const override { return {}; }
};

#include "PennrookWidgetsPlugin.moc"
