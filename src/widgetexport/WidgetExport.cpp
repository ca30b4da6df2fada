#include "model/document/KeptResultsOwner.h"
#include "widgetexport/WidgetExport.h"

#include "interface/AppEvents.h"
#include "interface/DocumentView.h"
#include "interface/CardPictures.h"
#include "interface/WidgetSnapshotFeed.h"
#include "model/spending/KeptSpending.h"
#include "shared/WidgetsReload.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>

namespace pennrook::widgetexport {

WidgetSnapshotBuilder::Environment productEnvironment(app::AppEvents& events,
                                                      std::function<const app::DocumentView*()> document)
{
    // The document, while the application that lends it is still there.
    auto bound = [alive = QPointer<app::AppEvents>(&events), document = std::move(document)]() -> const app::DocumentView* {
        return alive ? document() : nullptr;
    };
    WidgetSnapshotBuilder::Environment env;
    env.reload = [] { shared::WidgetsReload::send(QDBusConnection::sessionBus()); };
    env.clock = [bound] {
        const app::DocumentView* document = bound();
        return document ? document->dayClock() : model::calendar::Clock::system();
    };
    env.cardPicture = [](const model::CreditLine& line) { return app::CardPictures::cachedImage(line); };
    // The account's kept list serves when it was made from this very document's records (the same
    // shared lists of entries and cards, not merely equal ones) with these very rates.
    env.keptSpending = [bound](
                           const model::AppData& input, const std::shared_ptr<const currency::FxRates>& rates)
        -> std::optional<QList<model::spending::SpendingDisplayEntry>> {
        const app::DocumentView* document = bound();
        if (!document) return std::nullopt;
        return document->kept().of<model::spending::KeptSpending>().keptDisplay(input, rates);
    };
    return env;
}

bool openWidgetGallery()
{
    // Only the host installed beside this program: nothing from outside names what is started.
    const QString host = QCoreApplication::applicationDirPath() + QStringLiteral("/pennrook-widgets");
    if (!QFileInfo(host).isExecutable()) return false;
    return QProcess::startDetached(host, {});
}

WidgetExportCalls attachWidgetExport(WidgetSnapshotBuilder& builder, app::WidgetSnapshotFeed* feed,
                                     app::AppLockControl* appLock)
{
    QPointer<WidgetSnapshotBuilder> target(&builder);
    if (feed) {
        app::WidgetSnapshotHooks hooks;
        hooks.schedule = [target](const std::optional<model::AppData>& document) {
            if (!target) return;
            target->setInput(document);
            target->schedule();
        };
        hooks.clear = [target] {
            if (target) target->clear();
        };
        feed->setWidgetSnapshotHooks(std::move(hooks));
    }
    WidgetExportCalls calls;
    calls.schedule = [target] {
        if (target) target->schedule();
    };
    calls.clear = [target] {
        if (target) target->clear();
    };
    // Signed out: the widgets show an empty account rather than the sign-in message.
    calls.forgetDocument = [target] {
        if (target) target->setInput(model::AppData::empty());
    };
    builder.followSettings(appLock);
    return calls;
}

}  // namespace pennrook::widgetexport
