#include "features/categories/CategoryViewSupport.h"

#include "interface/AppEvents.h"
#include "interface/AreaContext.h"
#include "interface/DocumentView.h"
#include "model/categories/CategoryIconChoices.h"
#include "model/categories/CategoryLabels.h"
#include "model/categories/CategoryOverrideStores.h"
#include "ui/Theme.h"

namespace pennrook::features::categories {

ui::AdaptiveColor colorOf(const model::categories::AdaptiveHex& hex) { return ui::adaptiveHexColor(hex.light, hex.dark); }

ui::AdaptiveColor paletteColor(qint64 index)
{
    return colorOf(model::categories::categoryPalette().at(model::categories::clampedPaletteIndex(index)));
}

CategoryViewParts categoryViewParts(app::AreaContext& context)
{
    return CategoryViewParts{&context.categories(), &context.events(), [&context] { return context.document(); }};
}

void followCategoryChanges(QWidget* owner, const CategoryViewParts& parts, std::function<void()> refresh)
{
    // One redraw for any number of changes, after the event that caused them: a switch or an arrow
    // whose press changed the document is rebuilt away only once its own handler has returned.
    struct Pending {
        std::function<void()> refresh;
        bool queued = false;
    };
    auto pending = std::make_shared<Pending>(Pending{std::move(refresh)});
    QPointer<QWidget> guard(owner);
    const auto call = [pending, guard] {
        if (pending->queued || !guard) return;
        pending->queued = true;
        QMetaObject::invokeMethod(
            guard,
            [pending] {
                pending->queued = false;
                pending->refresh();
            },
            Qt::QueuedConnection);
    };
    // The store is replaced on every account binding: follow whichever is bound now.
    auto storeConnection = std::make_shared<QMetaObject::Connection>();
    const auto bindStore = [owner, parts, storeConnection, call] {
        QObject::disconnect(*storeConnection);
        if (app::DocumentView* store = parts.store())
            *storeConnection = QObject::connect(store, &app::DocumentView::stateChanged, owner, call);
    };
    if (parts.events) {
        QObject::connect(parts.events, &app::AppEvents::storeChanged, owner, [bindStore, call] {
            bindStore();
            call();
        });
        QObject::connect(parts.events, &app::AppEvents::isDemoChanged, owner, call);
    }
    bindStore();
    QObject::connect(&model::categories::CategoryOverridesStore::shared(), &model::categories::CategoryOverridesStore::overridesChanged, owner, call);
    QObject::connect(&model::categories::CategoryIconStore::shared(), &model::categories::CategoryIconStore::overridesChanged, owner, call);
    QObject::connect(&model::categories::CategoryColorStore::shared(), &model::categories::CategoryColorStore::overridesChanged, owner, call);
    QObject::connect(&ui::Theme::shared(), &ui::Theme::changed, owner, call);
}

void runDetached(QCoro::Task<bool> operation)
{
    // A QCoro task starts at once and, once its handle is gone, runs on to its end by itself.
    (void)operation;
}

QCoro::Task<bool> refusedOperation() { co_return false; }

QCoro::Task<app::RecordSaveResult> refusedSave() { co_return app::RecordSaveResult{}; }

QCoro::Task<app::RecordSaveResult> asSheetSave(QCoro::Task<bool> operation)
{
    const bool saved = co_await std::move(operation);
    co_return app::RecordSaveResult{saved, std::nullopt};
}

}  // namespace pennrook::features::categories
