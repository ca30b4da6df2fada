#include "features/goals/GoalsArea.h"

#include "interface/AppActions.h"
#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalsPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::goals {

void registerArea(features::Registry& registry)
{
    namespace views = features::goals;
    registry.addPage(app::Page::goals, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new views::GoalsPage(model, store, parent);
    });
    registry.addForm(app::AddForm::goal,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         return new views::GoalFormSheet(model, store, std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::goals
