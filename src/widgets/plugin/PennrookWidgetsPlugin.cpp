#include "platform/WidgetExtension.h"

#include <QtCore/QObject>

// The widget extension's entry point, loaded by the widget host. The widgets themselves arrive
// with the snapshot contract; until then it offers none.
class PennrookWidgetsPlugin : public QObject, public pennrook::platform::WidgetExtension {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PennrookWidgetExtension_iid)
    Q_INTERFACES(pennrook::platform::WidgetExtension)
public:
    QList<pennrook::platform::WidgetKindInfo> widgetKinds() const override { return {}; }
    QList<pennrook::platform::WidgetOption> configurationOptions(const QString&) const override { return {}; }
    QWidget* createView(const QString&, pennrook::platform::WidgetFamily, const pennrook::platform::WidgetConfiguration&,
                        pennrook::platform::WidgetPresentation, QWidget*) override
    {
        return nullptr;
    }
};

#include "PennrookWidgetsPlugin.moc"
