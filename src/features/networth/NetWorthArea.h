#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::networth {

// Registers the net worth page.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::networth
