#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::bills {

// Registers the bills page and the bill form.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::bills
