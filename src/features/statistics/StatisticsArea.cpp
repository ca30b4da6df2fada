#include "features/statistics/StatisticsArea.h"

#include "interface/AppActions.h"
#include "features/statistics/StatisticsPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::statistics {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::statistics, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new features::statistics::StatisticsPage(model, store, parent);
    });
}

}  // namespace pennrook::areas::statistics
