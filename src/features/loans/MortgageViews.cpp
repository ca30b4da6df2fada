#include "features/loans/MortgageViews.h"

#include "interface/AppActions.h"
#include "features/loans/LoansPage.h"
#include "features/loans/MortgageFormSheet.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::loans {

void registerMortgageViews(features::Registry& registry)
{
    namespace ml = features::loans;
    registry.addPage(app::Page::loans, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new ml::LoansPage(model, store, parent);
    });
    registry.addForm(app::AddForm::mortgage,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         return new ml::MortgageFormSheet(model, store, std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::loans
