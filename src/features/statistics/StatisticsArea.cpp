/*
 * Hands the page registry a factory that creates the statistics page when called, from the
 * window's navigation and events, the document store and the given parent.
 */
#include "features/statistics/StatisticsArea.h"

#include "interface/AreaContext.h"
#include "features/statistics/StatisticsPage.h"
#include "features/statistics/StatisticsPageData.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::statistics {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::statistics, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::statistics::StatisticsPage(context.navigation(), context.events(), store, parent);
    });
}

}  // namespace pennrook::areas::statistics
