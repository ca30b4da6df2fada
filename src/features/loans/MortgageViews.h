#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::loans {

// The mortgage side of the loans area: the loans page and the mortgage form of the add menu.
void registerMortgageViews(features::Registry& registry);

}  // namespace pennrook::areas::loans
