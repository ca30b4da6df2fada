#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::statistics {

// Registers the statistics page.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::statistics
