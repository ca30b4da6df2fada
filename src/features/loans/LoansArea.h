#pragma once

namespace pennrook::features {
class Registry;
}

namespace pennrook::areas::loans {

// Registers the loans area's pages and sheets: the loans page, the mortgage detail and its sheets,
// the installments page and the installment form.
void registerArea(features::Registry& registry);

}  // namespace pennrook::areas::loans
