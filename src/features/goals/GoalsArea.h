#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::goals {

// The goals page, the goal form (new and edited goals), and the goal detail and money sheets.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::goals
