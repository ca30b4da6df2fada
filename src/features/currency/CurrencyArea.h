#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::currency {

// Registers the currency area's pages, sheets and the services it lends the other areas.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::currency
