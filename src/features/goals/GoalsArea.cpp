/*
 * Enters the goals page and the form for a new goal in the registry, as factories that build them
 * under the parent they are given.
 */
#include "features/goals/GoalsArea.h"

#include "interface/AreaContext.h"
#include "features/goals/GoalFormSheet.h"
#include "features/goals/GoalsPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::goals {

void registerArea(features::Registry& registry)
{
    namespace views = features::goals;
    registry.addPage(app::Page::goals, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::GoalsPage(context.goals(), context.navigation(), context.events(), store, context, parent);
    });
    registry.addForm(app::AddForm::goal,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         // The empty goal makes this a new entry; GoalsPage::startEditing() passes
                         // an existing goal to the same form.
                         return new views::GoalFormSheet(context.goals(), store, std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::goals
