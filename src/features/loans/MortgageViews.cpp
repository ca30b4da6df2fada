/*
 * Registers two factories, one for the loans page and one for the add menu's mortgage form, which
 * build their widgets from the area context and the document view passed in when they are called.
 */
#include "features/loans/MortgageViews.h"

#include "interface/AreaContext.h"
#include "features/loans/LoansPage.h"
#include "features/loans/MortgageFormSheet.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::loans {

void registerMortgageViews(features::Registry& registry)
{
    namespace ml = features::loans;
    registry.addPage(app::Page::loans, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new ml::LoansPage(context.loans(), context.navigation(), context.events(), store, context.services().cards(),
                                 parent);
    });
    // Passing std::nullopt as the mortgage makes the sheet open as an add instead of an edit.
    registry.addForm(app::AddForm::mortgage,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         return new ml::MortgageFormSheet(context.loans(), store, context.services().cards(), std::nullopt, parent);
                     });
}

}  // namespace pennrook::areas::loans
