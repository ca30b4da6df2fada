#pragma once

namespace pennrook::model::cards {

// A payment card's width to its height, as real cards are cut: the card faces the views draw and
// the card photos the app crops share it.
inline constexpr double kPaymentCardAspect = 1.586;

}  // namespace pennrook::model::cards
