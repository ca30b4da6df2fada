#pragma once

#include "interface/OutsideEffects.h"

#include <functional>

namespace pennrook::store {
class PriceService;
}

namespace pennrook::app {
class SecureCardDetailsStore;
}

namespace pennrook::app {

// Fills the price parts of the document operations' outside effects from a price service: the
// quote refresh, the changed valuations and the review list from its cached quotes, and whether
// its mode applies new prices at once. `prices` is asked for the service only when an effect runs,
// so the price cache is not read at start; the service must outlive the effects.
void usePriceService(OutsideEffects& effects, std::function<store::PriceService&()> prices);

// The effects of the running app: a deleted card's details leave the keyring, and the price parts
// come from the price service (see above).
void useDesktopEffects(OutsideEffects& effects, SecureCardDetailsStore& cardDetails,
                       std::function<store::PriceService&()> prices);

// Lets the document's holding changes value a holding from the service's cached prices (a lot
// saved or removed, a fund price typed) and registers the holdings' side of deleted card
// transactions and lines. Called once at start, before any document change; `prices` is asked for
// the service only when a holding is valued, so the price cache is not read at start.
void useAssetValuation(std::function<store::PriceService&()> prices);

}  // namespace pennrook::app
