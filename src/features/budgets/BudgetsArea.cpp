#include "features/budgets/BudgetsArea.h"

#include "interface/AppActions.h"
#include "features/budgets/BudgetCategoryDetail.h"
#include "features/budgets/BudgetPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::budgets {

void registerArea(features::Registry& registry)
{
    namespace b = features::budgets;
    registry.addPage(app::Page::budget, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new b::BudgetPage(model, store, parent);
    });
    registry.addSheet(app::SheetRoute::Kind::budgetCategory, [](app::AreaContext& context, app::DocumentView& store,
                                                              const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return b::makeBudgetCategorySheet(parent, model, store, sheet.key);
    });
}

}  // namespace pennrook::areas::budgets
