#include "features/goals/GoalsArea.h"

#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalsPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::goals {

void registerArea(features::Registry& registry)
{
    namespace views = features::goals;
    registry.addPage(app::Page::goals, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::GoalsPage(model, store, parent);
    });
    registry.addForm(app::AddForm::goal,
                     [](app::AppActions& model, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         return new views::GoalFormSheet(model, store, std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::goals
