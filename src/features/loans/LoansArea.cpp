#include "features/loans/LoansArea.h"

#include "features/loans/InstallmentFormSheet.h"
#include "features/loans/InstallmentsPage.h"
#include "features/loans/MortgageViews.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::loans {

void registerArea(features::Registry& registry)
{
    registerMortgageViews(registry);
    namespace views = features::loans;
    registry.addPage(app::Page::installments, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new views::InstallmentsPage(model, store, parent);
    });
    registry.addForm(app::AddForm::installment,
                     [](app::AppActions& model, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         return views::makeInstallmentFormSheet(model, store, std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::loans
