#include "features/statistics/StatisticsArea.h"

#include "features/statistics/StatisticsPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::statistics {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::statistics, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::statistics::StatisticsPage(model, store, parent);
    });
}

}  // namespace pennrook::areas::statistics
