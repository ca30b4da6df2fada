#include "features/assets/AssetsArea.h"

#include "features/assets/AssetsPage.h"
#include "features/assets/PortfolioPage.h"

#include "app/interface/PriceQuotes.h"

#include "ui/page/SheetHost.h"
#include "ui/page/Registry.h"
#include "locale/Localize.h"

namespace pennrook::areas::assets {

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::assets, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::assets::AssetsPage(model, store, parent);
    });
    registry.addPage(app::Page::portfolio, [](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::assets::PortfolioPage(model, store, app::PriceQuotes::shared(), parent);
    });
    using features::transactions::FormServices;
    // The asset forms are still to come: until then the edit sheet of a lot or of a transfer to an
    // asset says so over the asset's name.
    registry.provide(&FormServices::lotForm, "lotForm",
                     [](app::AppActions&, app::DocumentView&, const model::Asset& asset, const model::AssetLot&,
                        QWidget* parent) -> QDialog* {
                         return features::makePlaceholderSheet(
                             asset.name, parent, locale::localize(u"mac.transactionsFormUnavailable"));
                     });
    registry.provide(&FormServices::plainAssetTransferForm, "plainAssetTransferForm",
                     [](app::AppActions&, const model::CreditLine&, const model::Transaction&, const model::Asset& asset,
                        QWidget* parent) -> QDialog* {
                         return features::makePlaceholderSheet(
                             asset.name, parent, locale::localize(u"mac.transactionsFormUnavailable"));
                     });
}

}  // namespace pennrook::areas::assets
