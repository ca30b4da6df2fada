#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::budgets {

// Registers the budget page and the detail sheet of one category's budget.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::budgets
