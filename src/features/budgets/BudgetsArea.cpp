/*
 * Hands the registry two factories, so nothing is built at registration. The lambdas capture
 * nothing: each takes its services from the context it is called with, plus the store and the
 * parent. The sheet factory also passes the route's key, which picks the category.
 */
#include "features/budgets/BudgetsArea.h"

#include "interface/AreaContext.h"
#include "features/budgets/BudgetCategoryDetail.h"
#include "features/budgets/BudgetPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::budgets {

void registerArea(features::Registry& registry)
{
    namespace b = features::budgets;
    registry.addPage(app::Page::budget, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new b::BudgetPage(context.budgets(), context.navigation(), context.events(), store, parent);
    });
    registry.addSheet(app::SheetRoute::Kind::budgetCategory, [](app::AreaContext& context, app::DocumentView& store,
                                                              const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return b::makeBudgetCategorySheet(parent, context.navigation(), context.events(), store, sheet.key);
    });
}

}  // namespace pennrook::areas::budgets
