#pragma once

#include <QtCore/QString>

#include <optional>

namespace pennrook::server {

// The amount a user typed, as a number in the base currency: commas are thousands separators and
// are dropped, "." is the decimal point, and the whole text must read as one number (no leading
// white space, nothing left over). The value is divided by `divisor`, the rate of the currency it
// was typed in. Nothing for text that is not a number, a value that is not finite, or a result
// beyond 1e15 in magnitude (a zero divisor therefore always gives nothing).
std::optional<double> parseAmountInput(const QString& text, double divisor);

}  // namespace pennrook::server
