#include "features/bills/BillsArea.h"

#include "interface/AppActions.h"
#include "features/bills/BillFormSheet.h"
#include "features/bills/BillsPage.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::bills {

void registerArea(features::Registry& registry)
{
    namespace fb = features::bills;
    registry.addPage(app::Page::bills, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new fb::BillsPage(model, store, parent);
    });
    // The add menu's bill: the form in add mode.
    registry.addForm(app::AddForm::bill,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         return fb::makeBillFormSheet(parent, model, store, std::nullopt);
                     });
}

}  // namespace pennrook::areas::bills
