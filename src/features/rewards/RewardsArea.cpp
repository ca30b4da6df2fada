#include "features/rewards/RewardsArea.h"

#include "features/rewards/RewardsPageRegistration.h"

namespace pennrook::areas::rewards {

void registerArea(features::Registry& registry) { registerRewardsPage(registry); }

}  // namespace pennrook::areas::rewards
