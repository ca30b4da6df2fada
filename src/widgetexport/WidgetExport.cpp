#include "widgetexport/WidgetExport.h"

#include "app/AppStoreEffects.h"
#include "app/cardart/CardArtCache.h"
#include "shared/WidgetsReload.h"

#include <QtCore/QPointer>
#include <QtDBus/QDBusConnection>

namespace pennrook::widgetexport {

WidgetSnapshotBuilder::Environment productEnvironment(app::AppModel& model)
{
    WidgetSnapshotBuilder::Environment env;
    env.reload = [] { shared::WidgetsReload::send(QDBusConnection::sessionBus()); };
    env.clock = [model = QPointer<app::AppModel>(&model)] {
        const app::DocumentView* document = model ? model->document() : nullptr;
        return document ? document->dayClock() : model::Clock::system();
    };
    env.cardPicture = [](const model::CreditLine& line) { return app::CardArtCache::cachedImage(line); };
    // The store's list serves when it was made from this very document's records: the same shared
    // lists of entries and cards, not merely equal ones.
    env.keptSpending = [model = QPointer<app::AppModel>(&model)](
                           const model::AppData& input, const std::shared_ptr<const currency::FxRates>& rates)
        -> std::optional<QList<model::SpendingDisplayEntry>> {
        const app::DocumentView* document = model ? model->document() : nullptr;
        if (!document || !document->state()) return std::nullopt;
        const model::AppData& current = *document->state();
        if (!current.spendingEntries.isSharedWith(input.spendingEntries) ||
            !current.creditLines.isSharedWith(input.creditLines))
            return std::nullopt;
        return document->keptSpendingDisplay(rates);
    };
    return env;
}

void attachWidgetExport(WidgetSnapshotBuilder& builder, app::AppModel& model, app::AppModel::ShellServices& services)
{
    QPointer<WidgetSnapshotBuilder> target(&builder);
    if (auto effects = std::dynamic_pointer_cast<app::AppStoreEffects>(model.storeEffects())) {
        app::WidgetSnapshotHooks hooks;
        hooks.schedule = [target](const std::optional<model::AppData>& document) {
            if (!target) return;
            target->setInput(document);
            target->schedule();
        };
        hooks.clear = [target] {
            if (target) target->clear();
        };
        effects->setWidgetSnapshotHooks(std::move(hooks));
    }
    services.scheduleWidgetSnapshot = [target] {
        if (target) target->schedule();
    };
    services.clearWidgetSnapshot = [target] {
        if (target) target->clear();
    };
    // Signed out: the widgets show an empty account rather than the sign-in message.
    services.forgetWidgetDocument = [target] {
        if (target) target->setInput(model::AppData::empty());
    };
    builder.followSettings(model.appLock());
}

}  // namespace pennrook::widgetexport
