#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::assets {

// Registers the assets area's pages, sheets and the services it lends the other areas.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::assets
