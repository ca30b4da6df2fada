#include "features/rewards/RewardsPageRegistration.h"

#include "ui/page/Registry.h"

namespace pennrook::areas::rewards {

void registerRewardsPage(features::Registry& registry) { registerRewardsPage(registry, {}); }

void registerRewardsPage(features::Registry& registry, features::rewards::RewardsSheetOpeners openers)
{
    registry.addPage(app::Page::rewards,
                     [openers = std::move(openers)](app::AppActions& model, app::DocumentView& store, QWidget* parent) -> QWidget* {
                         return new features::rewards::RewardsPage(model, store, openers, parent);
                     });
}

}  // namespace pennrook::areas::rewards
