#include "features/rewards/RewardsArea.h"

#include "interface/AppActions.h"
#include "features/rewards/RewardSheets.h"
#include "features/rewards/RewardsPageRegistration.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::rewards {

void registerArea(features::Registry& registry)
{
    namespace r = features::rewards;
    using Kind = app::SheetRoute::Kind;
    registry.addSheet(Kind::redeemMiles, [](app::AreaContext& context, app::DocumentView& store,
                                            const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return r::makeRedeemMilesSheet(model, store, sheet.key, parent);
    });
    registry.addSheet(Kind::milesPrograms, [](app::AreaContext& context, app::DocumentView& store,
                                              const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return r::makeMilesProgramsSheet(model, store, sheet.key, parent);
    });
    registry.addSheet(Kind::loyaltyBalances, [](app::AreaContext& context, app::DocumentView& store,
                                                const app::SheetRoute&, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return r::makeLoyaltyBalancesSheet(model, store, parent);
    });
    registry.addSheet(Kind::redemptionHistory, [](app::AreaContext& context, app::DocumentView& store,
                                                  const app::SheetRoute&, QWidget* parent) -> QDialog* {
        auto& model = context.wholeApp();  // TRANSITIONAL
        return r::makeRedemptionHistorySheet(model, store, parent);
    });

    // The page's rows open the same sheets; the loyalty and history sheets cover every card.
    r::RewardsSheetOpeners openers;
    openers.redeemMiles = &r::makeRedeemMilesSheet;
    openers.loyaltyBalances = [](app::AppActions& model, app::DocumentView& store, const QString&,
                                 QWidget* parent) { return r::makeLoyaltyBalancesSheet(model, store, parent); };
    openers.redemptionHistory = [](app::AppActions& model, app::DocumentView& store, const QString&,
                                   QWidget* parent) { return r::makeRedemptionHistorySheet(model, store, parent); };
    registerRewardsPage(registry, std::move(openers));
}

}  // namespace pennrook::areas::rewards
