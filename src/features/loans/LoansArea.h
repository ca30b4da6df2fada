#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::loans {

// Registers the loans area's pages and sheets.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::loans
