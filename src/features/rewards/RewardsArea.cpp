/*
 * Connects the rewards sheets and page to the main window's registry. Four sheet routes get a
 * factory that takes its services from the area context at the time the sheet is asked for. The
 * page receives three of the same factories as openers, so a sheet is built alike whichever way it
 * is reached. The miles programmes have no opener, since the page asks for them through their
 * route.
 */
#include "features/rewards/RewardsArea.h"

#include "interface/AreaContext.h"
#include "features/rewards/RewardSheets.h"
#include "features/rewards/RewardsPageRegistration.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::rewards {

void registerArea(features::Registry& registry)
{
    namespace r = features::rewards;
    using Kind = app::SheetRoute::Kind;
    // The factory captures nothing and takes all it needs as arguments, so it stays valid after
    // registerArea() returns. The route's key is the card id to start from.
    registry.addSheet(Kind::redeemMiles, [](app::AreaContext& context, app::DocumentView& store,
                                            const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return r::makeRedeemMilesSheet(context.rewards(), context.events(), store, context.services().cards(), sheet.key,
                                       parent);
    });
    // Here the key names the card whose programmes are shown; an id not in the document leads to
    // the notice.
    registry.addSheet(Kind::milesPrograms, [](app::AreaContext& context, app::DocumentView& store,
                                              const app::SheetRoute& sheet, QWidget* parent) -> QDialog* {
        return r::makeMilesProgramsSheet(context.rewards(), context.events(), store, context.services().cards(), sheet.key,
                                         parent);
    });
    // The route parameter is unnamed because this sheet is not about one card, so any key is
    // ignored.
    registry.addSheet(Kind::loyaltyBalances, [](app::AreaContext& context, app::DocumentView& store,
                                                const app::SheetRoute&, QWidget* parent) -> QDialog* {
        return r::makeLoyaltyBalancesSheet(context.rewards(), context.events(), store, parent);
    });
    registry.addSheet(Kind::redemptionHistory, [](app::AreaContext& context, app::DocumentView& store,
                                                  const app::SheetRoute&, QWidget* parent) -> QDialog* {
        return r::makeRedemptionHistorySheet(context.rewards(), context.events(), store, parent);
    });

    // The page's rows open the same sheets; the loyalty and history sheets cover every card.
    r::RewardsSheetOpeners openers;
    // This function already has the opener's exact signature, so it is stored directly; the two
    // below need a lambda to drop the card services and the card id.
    openers.redeemMiles = &r::makeRedeemMilesSheet;
    openers.loyaltyBalances = [](app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                                 const features::CardServices*, const QString&, QWidget* parent) {
        return r::makeLoyaltyBalancesSheet(rewards, events, store, parent);
    };
    openers.redemptionHistory = [](app::RewardActions& rewards, app::AppEvents& events, app::DocumentView& store,
                                   const features::CardServices*, const QString&, QWidget* parent) {
        return r::makeRedemptionHistorySheet(rewards, events, store, parent);
    };
    // The openers are moved into the registration, so they must be complete by this point.
    registerRewardsPage(registry, std::move(openers));
}

}  // namespace pennrook::areas::rewards
