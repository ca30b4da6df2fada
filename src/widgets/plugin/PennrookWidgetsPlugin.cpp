#include "shared/WidgetExtension.h"
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetLiveView.h"
#include "widgets/WidgetTexts.h"

#include <QtCore/QObject>

// The widget extension's entry point, loaded by the widget host: the five widgets, their settings
// and their live views, all drawn from the snapshot the host read.
class PennrookWidgetsPlugin : public QObject, public pennrook::shared::WidgetExtension {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PennrookWidgetExtension_iid)
    Q_INTERFACES(pennrook::shared::WidgetExtension)
public:
    QList<pennrook::platform::WidgetKindInfo> widgetKinds(const pennrook::shared::WidgetSnapshotReading& snapshot) const override
    {
        // Without a snapshot the previews show the sample, which speaks the system's language.
        return pennrook::widgets::widgetKindInfos(snapshot ? snapshot->lang : pennrook::widgets::systemWidgetLanguage());
    }

    QList<pennrook::platform::WidgetOption> configurationOptions(
        const QString& kind, const pennrook::shared::WidgetSnapshotReading& snapshot) const override
    {
        return pennrook::widgets::widgetOptions(kind, snapshot ? std::optional(*snapshot) : std::nullopt);
    }

    QWidget* createView(const QString& kind, pennrook::platform::WidgetFamily family,
                        const pennrook::platform::WidgetConfiguration& configuration,
                        pennrook::platform::WidgetPresentation presentation,
                        const pennrook::shared::WidgetSnapshotReading& snapshot, QWidget* parent) override
    {
        if (!pennrook::widgets::offersFamily(kind, family)) return nullptr;
        return new pennrook::widgets::WidgetLiveView(kind, family, configuration, presentation, snapshot, parent);
    }
};

#include "PennrookWidgetsPlugin.moc"
