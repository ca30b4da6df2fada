#include "features/rewards/RewardsArea.h"

#include "features/rewards/RewardSheets.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::rewards {

void registerArea(features::Registry& registry)
{
    namespace r = features::rewards;
    using Kind = app::SheetRoute::Kind;
    registry.addSheet(Kind::redeemMiles, [](app::AppActions& model, app::DocumentView& store,
                                            const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return r::makeRedeemMilesSheet(model, store, sheet.key, parent);
    });
    registry.addSheet(Kind::milesPrograms, [](app::AppActions& model, app::DocumentView& store,
                                              const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return r::makeMilesProgramsSheet(model, store, sheet.key, parent);
    });
    registry.addSheet(Kind::loyaltyBalances, [](app::AppActions& model, app::DocumentView& store,
                                                const app::SheetRoute&, QWidget* parent) -> QDialog* {
        return r::makeLoyaltyBalancesSheet(model, store, parent);
    });
    registry.addSheet(Kind::redemptionHistory, [](app::AppActions& model, app::DocumentView& store,
                                                  const app::SheetRoute&, QWidget* parent) -> QDialog* {
        return r::makeRedemptionHistorySheet(model, store, parent);
    });
}

}  // namespace pennrook::areas::rewards
