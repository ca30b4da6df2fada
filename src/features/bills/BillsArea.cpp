/*
 * Hands the registry two factories, one for the page and one for the add form, so neither widget
 * is built until its factory is called.
 */
#include "features/bills/BillsArea.h"

#include "interface/AreaContext.h"
#include "features/bills/BillFormSheet.h"
#include "features/bills/BillsPage.h"
#include "model/bills/BillBrand.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::bills {

void registerArea(features::Registry& registry)
{
    namespace fb = features::bills;
    registry.addPage(app::Page::bills, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        // The lambda captures nothing: all it needs arrives with the call, so it can outlive this
        // function.
        return new fb::BillsPage(context.bills(), context.loans(), context.navigation(), context.events(), store,
                                 context.services().cards(), parent);
    });
    // The add menu's bill: the form in add mode.
    registry.addForm(app::AddForm::bill,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         // The empty optional is what selects adding; a bill passed here would be
                         // edited instead.
                         return fb::makeBillFormSheet(parent, context.bills(), store, context.services().cards(), std::nullopt);
                     });
}

}  // namespace pennrook::areas::bills
