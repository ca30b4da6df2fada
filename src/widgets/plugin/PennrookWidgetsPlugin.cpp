#include "platform/WidgetExtension.h"
#include "widgets/SnapshotTimeline.h"
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetLiveView.h"

#include <QtCore/QObject>

// The widget extension's entry point, loaded by the widget host: the five widgets, their settings
// and their live views, all drawn from the snapshot file alone.
class PennrookWidgetsPlugin : public QObject, public pennrook::platform::WidgetExtension {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PennrookWidgetExtension_iid)
    Q_INTERFACES(pennrook::platform::WidgetExtension)
public:
    QList<pennrook::platform::WidgetKindInfo> widgetKinds() const override
    {
        return pennrook::widgets::widgetKindInfos();
    }

    QList<pennrook::platform::WidgetOption> configurationOptions(const QString& kind) const override
    {
        return pennrook::widgets::widgetOptions(kind, pennrook::widgets::readWidgetSnapshot());
    }

    QWidget* createView(const QString& kind, pennrook::platform::WidgetFamily family,
                        const pennrook::platform::WidgetConfiguration& configuration,
                        pennrook::platform::WidgetPresentation presentation, QWidget* parent) override
    {
        if (!pennrook::widgets::offersFamily(kind, family)) return nullptr;
        return new pennrook::widgets::WidgetLiveView(kind, family, configuration, presentation, parent);
    }
};

#include "PennrookWidgetsPlugin.moc"
