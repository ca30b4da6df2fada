/*
 * Hands the registry the factories that build the assets and portfolio pages, the add and edit
 * forms and the holding's detail sheet, so the caller of registerArea needs none of their classes.
 * Each factory runs when its page, form or sheet is asked for and receives the context and the
 * parent at that moment. Other areas reach the lot and transfer forms through the AssetServices
 * interface, which a small object in this file implements without state of its own.
 */
#include "features/assets/AssetsArea.h"

#include "interface/AreaContext.h"
#include "interface/AssetActions.h"
#include "features/assets/AssetDetailSheet.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetPageParts.h"
#include "features/assets/AssetsPage.h"
#include "features/assets/LotFormSheet.h"
#include "features/assets/PlainAssetTransferSheet.h"
#include "features/assets/PortfolioPage.h"

#include "interface/PriceQuotes.h"
#include "model/assets/AssetFigures.h"
#include "model/assets/AssetTexts.h"
#include "ui/page/SheetHost.h"
#include "ui/page/Registry.h"
#include "ui/page/services/AssetServices.h"
#include "locale/Localize.h"

namespace pennrook::areas::assets {

namespace {

class AssetsArea final : public features::AssetServices {
public:
    QDialog* lotForm(app::AreaContext& app, app::DocumentView& store, const model::Asset& asset,
                     const model::AssetLot& lot, QWidget* parent) const override
    {
        return features::assets::makeLotForm(app.assets(), store, asset, lot, parent);
    }
    QDialog* plainAssetTransferForm(app::AreaContext& app, const model::CreditLine& line,
                                    const model::Transaction& transaction, const model::Asset& asset,
                                    QWidget* parent) const override
    {
        return new features::assets::PlainAssetTransferSheet(app, line, transaction, asset, parent);
    }
};

}  // namespace

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::assets, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        return new features::assets::AssetsPage(context, store, parent);
    });
    registry.addPage(app::Page::portfolio, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        // The portfolio is given the shared quotes here, while AssetsPage picks the same shared
        // object in its three-argument constructor, so both pages follow one source of prices.
        return new features::assets::PortfolioPage(context, store, app::PriceQuotes::shared(), parent);
    });
    registry.addForm(app::AddForm::asset,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                                          // The first empty value means there is no asset to edit
                                          // yet, so the form starts a new one; false leaves the
                                          // keyboard focus where the form puts it.
                                          return new features::assets::AssetFormSheet(context, store, std::nullopt, std::nullopt, false, parent);
                     });
    registry.addEditAssetSheet([](app::AreaContext& context, const model::Asset& asset, QWidget* parent) -> QDialog* {
        // This factory is handed no document, so it asks the context for the open one. Without a
        // document there is nothing to edit against, and a placeholder titled with the asset's
        // name comes up instead.
        if (app::DocumentView* store = context.document())
            return new features::assets::AssetFormSheet(context, *store, asset, std::nullopt, false, parent);
        return features::makePlaceholderSheet(asset.name, parent);
    });
    registry.addSheet(app::SheetRoute::Kind::asset,
                      [](app::AreaContext& context, app::DocumentView& store, const app::SheetRoute& route,
                         QWidget* parent) -> QDialog* {
                                            return new features::assets::AssetDetailSheet(context, store, route.key, parent);
                      });
    // Stored under the interface type, which is the key other areas ask with; AssetsArea itself
    // stays private to this file.
    registry.provide<features::AssetServices>(std::make_shared<AssetsArea>());
}

}  // namespace pennrook::areas::assets
