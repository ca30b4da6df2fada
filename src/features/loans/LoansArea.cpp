#include "features/loans/LoansArea.h"

#include "features/loans/MortgageViews.h"

namespace pennrook::areas::loans {

void registerArea(features::Registry& registry) { registerMortgageViews(registry); }

}  // namespace pennrook::areas::loans
