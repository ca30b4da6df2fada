#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::admin {

// Registers the administration console: its sidebar and its page area.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::admin
