#pragma once

#include "features/rewards/RewardsPage.h"

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::rewards {

// The rewards page of the main window; the sheets it opens without a route come in `openers`.
void registerRewardsPage(features::Registry& registry);
void registerRewardsPage(features::Registry& registry, features::rewards::RewardsSheetOpeners openers);

}  // namespace pennrook::areas::rewards
