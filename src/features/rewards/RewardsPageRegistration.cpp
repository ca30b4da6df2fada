/*
 * Registers the factory by which the page registry builds the rewards page, passing it the
 * services it takes from the area context; the overload without openers registers the page with an
 * empty set.
 */
#include "features/rewards/RewardsPageRegistration.h"

#include "interface/AreaContext.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::rewards {

void registerRewardsPage(features::Registry& registry) { registerRewardsPage(registry, {}); }

void registerRewardsPage(features::Registry& registry, features::rewards::RewardsSheetOpeners openers)
{
    // The closure owns the openers, because the factory runs after this function has returned.
    registry.addPage(app::Page::rewards,
                     [openers = std::move(openers)](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
                         return new features::rewards::RewardsPage(context.rewards(), context.navigation(), context.events(),
                                                                   store, context.services().cards(), openers, parent);
                     });
}

}  // namespace pennrook::areas::rewards
