#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::rewards {

void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::rewards
