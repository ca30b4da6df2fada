#include "features/assets/AssetsArea.h"

#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetsPage.h"
#include "features/assets/PlainAssetTransferSheet.h"

#include "ui/page/SheetHost.h"
#include "ui/page/Registry.h"
#include "locale/Localize.h"

namespace pennrook::areas::assets {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::assets, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::assets::AssetsPage(model, store, parent);
    });
    registry.addForm(app::AddForm::asset,
                     [](app::AppActions& model, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         return new features::assets::AssetFormSheet(model, store, std::nullopt, std::nullopt, false, parent);
                     });
    registry.addEditAssetSheet([](app::AppActions& model, const model::Asset& asset, QWidget* parent) -> QDialog* {
        if (app::DocumentView* store = model.document())
            return new features::assets::AssetFormSheet(model, *store, asset, std::nullopt, false, parent);
        return features::makePlaceholderSheet(asset.name, parent);
    });
    using features::transactions::FormServices;
    // The lot form is still to come: until then the edit sheet of a lot says so over the asset's name.
    registry.provide(&FormServices::lotForm, "lotForm",
                     [](app::AppActions&, app::DocumentView&, const model::Asset& asset, const model::AssetLot&,
                        QWidget* parent) -> QDialog* {
                         return features::makePlaceholderSheet(
                             asset.name, parent, locale::localize(u"mac.transactionsFormUnavailable"));
                     });
    registry.provide(&FormServices::plainAssetTransferForm, "plainAssetTransferForm",
                     [](app::AppActions& model, const model::CreditLine& line, const model::Transaction& transaction,
                        const model::Asset& asset, QWidget* parent) -> QDialog* {
                         return new features::assets::PlainAssetTransferSheet(model, line, transaction, asset, parent);
                     });
}

}  // namespace pennrook::areas::assets
