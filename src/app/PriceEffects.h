#pragma once

#include "app/interface/OutsideEffects.h"

namespace pennrook::store {
class PriceService;
}

namespace pennrook::app {

// Fills the price parts of the document operations' outside effects from a price service: the
// quote refresh, the changed valuations and the review list from its cached quotes, and whether
// its mode applies new prices at once. The service must outlive the effects.
void usePriceService(OutsideEffects& effects, store::PriceService& prices);

}  // namespace pennrook::app
