/*
 * Hooks the loans area into the registry by handing it factories, so registering builds no
 * installments page or form yet. The two factories written out here capture nothing and draw what
 * they need from the context, store and parent passed when they run. The mortgage views are
 * registered through a function of their own.
 */
#include "features/loans/LoansArea.h"

#include "interface/AreaContext.h"
#include "features/loans/InstallmentFormSheet.h"
#include "features/loans/InstallmentsPage.h"
#include "features/loans/MortgageViews.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::loans {

void registerArea(features::Registry& registry)
{
    registerMortgageViews(registry);
    namespace views = features::loans;
    registry.addPage(app::Page::installments, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::InstallmentsPage(context.loans(), context.navigation(), context.events(), store,
                                           context.services().cards(), parent);
    });
    registry.addForm(app::AddForm::installment,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         return views::makeInstallmentFormSheet(context.loans(), store, context.services().cards(), std::nullopt,
                                                                parent);
                     });
}

}  // namespace pennrook::areas::loans
