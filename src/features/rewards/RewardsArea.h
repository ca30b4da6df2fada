#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::rewards {

// Registers the rewards page and the rewards sheets the main window presents by their routes:
// redeeming miles, a card's miles programmes, the loyalty balances and the redemption history.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::rewards
