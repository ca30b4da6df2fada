#include "features/loans/LoansArea.h"

#include "interface/AppActions.h"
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
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new views::InstallmentsPage(model, store, parent);
    });
    registry.addForm(app::AddForm::installment,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         return views::makeInstallmentFormSheet(model, store, std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::loans
