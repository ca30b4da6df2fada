// The widget host's "Add widget" gallery: the kinds on the left, the chosen kind's live previews
// in every size on the right, drawn by the real widgets from the placeholder sample (in the language
// drawn) at a fixed moment, so the pictures come out the same on every run.

#include "gallery/Gallery.h"

#include "locale/LanguageStore.h"

#include "shared/WidgetExtension.h"
#include "widgethost/AddWidgetGallery.h"
#include "widgethost/WidgetHost.h"
#include "widgets/WidgetKinds.h"
#include "widgets/WidgetLiveView.h"
#include "widgets/WidgetSample.h"

#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace pennrook::gallery::addWidgetGalleryShots {

namespace {

constexpr int kHostGalleryHeight = 580;

QDateTime hostGalleryMoment() { return QDateTime(QDate(2025, 3, 10), QTime(14, 0)); }

// The sample in the language the gallery draws in, as the app writes its snapshot in its own.
shared::WidgetSnapshotReading hostGallerySample(const QString& lang)
{
    return std::make_shared<const shared::WidgetSnapshot>(widgets::makeSampleSnapshot(hostGalleryMoment(), lang));
}

// The extension's widgets as the plug-in offers them, at the gallery's fixed moment; the host hands
// them the sample as its reading of the file.
class SampleWidgetExtension : public QObject, public shared::WidgetExtension {
public:
    QList<platform::WidgetKindInfo> widgetKinds(const shared::WidgetSnapshotReading& snapshot) const override
    {
        return widgets::widgetKindInfos(snapshot ? snapshot->lang : QString());
    }
    QList<platform::WidgetOption> configurationOptions(const QString& kind,
                                                       const shared::WidgetSnapshotReading& snapshot) const override
    {
        return widgets::widgetOptions(kind, snapshot ? std::optional(*snapshot) : std::nullopt);
    }
    QWidget* createView(const QString& kind, platform::WidgetFamily family, const platform::WidgetConfiguration& configuration,
                        platform::WidgetPresentation presentation, const shared::WidgetSnapshotReading& snapshot,
                        QWidget* parent) override
    {
        if (!widgets::offersFamily(kind, family)) return nullptr;
        return new widgets::WidgetLiveView(kind, family, configuration, presentation, snapshot, parent,
                                           [] { return hostGalleryMoment(); });
    }
};

// The gallery window with the host and extension behind it, which live as long as it does.
class HostGalleryShot : public QWidget {
public:
    explicit HostGalleryShot(int row)
    {
        widgethost::WidgetHostSetup setup;
        setup.extension = &m_extension;
        setup.clock = [] { return hostGalleryMoment(); };
        // Read on the host's worker: the language is taken here, on the GUI thread.
        setup.readSnapshot = [lang = locale::LanguageStore::shared().language().code()] { return hostGallerySample(lang); };
        m_host = std::make_unique<widgethost::WidgetHost>(std::move(setup));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* gallery = new widgethost::AddWidgetGallery(*m_host, this);
        gallery->selectKind(row);
        layout->addWidget(gallery);
        // As tall as the window opens, with room for the largest size.
        setMinimumHeight(kHostGalleryHeight);
    }
    ~HostGalleryShot() override
    {
        // The previews go before the host that knows them.
        qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    }

private:
    SampleWidgetExtension m_extension;
    std::unique_ptr<widgethost::WidgetHost> m_host;
};

void addHostGalleryShots(Registry& registry)
{
    const QSize size(1260, kHostGalleryHeight + 40);
    const struct {
        int row;
        const char* state;
    } shown[] = {{0, "next-due"}, {2, "card-limit"}, {4, "net-worth"}, {5, "add-expense"}};
    for (const auto& s : shown) {
        const int row = s.row;
        registry.addScreen(QStringLiteral("widgethost"), QStringLiteral("add-widget"), QString::fromLatin1(s.state), size,
                           [row] { return new HostGalleryShot(row); });
    }
}

const Registration registration(addHostGalleryShots);

}  // namespace

}  // namespace pennrook::gallery::addWidgetGalleryShots
