#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::shell {

// Registers what the shell lends the other windows: the app lock's screen.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::shell
