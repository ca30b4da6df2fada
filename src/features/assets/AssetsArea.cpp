#include "features/assets/AssetsArea.h"

#include "interface/AppActions.h"
#include "features/assets/AssetDetailSheet.h"
#include "features/assets/AssetFormSheet.h"
#include "features/assets/AssetsPage.h"
#include "features/assets/LotFormSheet.h"
#include "features/assets/PlainAssetTransferSheet.h"
#include "features/assets/PortfolioPage.h"

#include "interface/PriceQuotes.h"
#include "model/assets/AssetTexts.h"
#include "ui/page/SheetHost.h"
#include "ui/page/Registry.h"
#include "locale/Localize.h"

namespace pennrook::areas::assets {

namespace {

// The lot form for a lot that another sheet opens (a transaction paid for a lot): it saves and
// deletes through the app like the holding's own sheet does.
QDialog* makeLotFormFor(app::AppActions& model, app::DocumentView& store, const model::Asset& asset,
                        const model::AssetLot& lot, QWidget* parent)
{
    using features::assets::LotFormSheet;
    app::PriceQuotes& prices = app::PriceQuotes::shared();
    LotFormSheet::Inputs inputs;
    inputs.asset = asset;
    inputs.currentPrice = model::assets::lotOfferedPrice(asset, model::assets::quoteForAsset(asset, prices.quotes()));
    inputs.currency = asset.priceCurrency();
    inputs.lot = lot;
    if (const auto& document = store.state()) {
        for (const model::CreditLine& line : document->creditLines)
            if (line.type == model::CreditLineType::debitCard) inputs.debitCards.append(line);
    }
    if (const auto valuation = prices.valuation(asset)) inputs.valuationRate = valuation->fxRate;
    app::AppActions* actions = &model;
    const QString assetId = asset.id;
    const QString lotId = lot.id;
    inputs.onSave = [actions, assetId](model::AssetLot built) { return actions->saveLot(std::move(built), assetId); };
    inputs.onDelete = [actions, lotId, assetId]() { return actions->deleteLot(lotId, assetId); };
    return new LotFormSheet(std::move(inputs), store.dayClock(), parent);
}

}  // namespace

void registerArea(features::Registry& registry)
{
    registry.addPage(app::Page::assets, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new features::assets::AssetsPage(model, store, parent);
    });
    registry.addPage(app::Page::portfolio, [](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return new features::assets::PortfolioPage(model, store, app::PriceQuotes::shared(), parent);
    });
    registry.addForm(app::AddForm::asset,
                     [](app::AreaContext& context, app::DocumentView& store, app::AddForm, QWidget* parent) -> QDialog* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         return new features::assets::AssetFormSheet(model, store, std::nullopt, std::nullopt, false, parent);
                     });
    registry.addEditAssetSheet([](app::AreaContext& context, const model::Asset& asset, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        if (app::DocumentView* store = model.document())
            return new features::assets::AssetFormSheet(model, *store, asset, std::nullopt, false, parent);
        return features::makePlaceholderSheet(asset.name, parent);
    });
    registry.addSheet(app::SheetRoute::Kind::asset,
                      [](app::AreaContext& context, app::DocumentView& store, const app::SheetRoute& route,
                         QWidget* parent) -> QDialog* {
                          auto& model = context.wholeApp();  // TRANSITIONAL
                          return new features::assets::AssetDetailSheet(model, store, route.key, parent);
                      });
    using features::transactions::FormServices;
    registry.provide(&FormServices::lotForm, "lotForm", makeLotFormFor);
    registry.provide(&FormServices::plainAssetTransferForm, "plainAssetTransferForm",
                     [](app::AppActions& model, const model::CreditLine& line, const model::Transaction& transaction,
                        const model::Asset& asset, QWidget* parent) -> QDialog* {
                         return new features::assets::PlainAssetTransferSheet(model, line, transaction, asset, parent);
                     });
}

}  // namespace pennrook::areas::assets
