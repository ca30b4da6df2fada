#include "features/rewards/RewardsPageRegistration.h"

#include "interface/AppActions.h"
#include "ui/page/Registry.h"

namespace pennrook::areas::rewards {

void registerRewardsPage(features::Registry& registry) { registerRewardsPage(registry, {}); }

void registerRewardsPage(features::Registry& registry, features::rewards::RewardsSheetOpeners openers)
{
    registry.addPage(app::Page::rewards,
                     [openers = std::move(openers)](app::AreaContext& context, app::DocumentView& store, QWidget* parent) -> QWidget* {
                         auto& model = context.wholeApp();  // TRANSITIONAL
                         return new features::rewards::RewardsPage(model, store, openers, parent);
                     });
}

}  // namespace pennrook::areas::rewards
