#pragma once

#include <QtCore/QString>

#include <optional>

// The number texts of the rewards screens: points, miles and cashback figures without a currency,
// what the user is typing into a reward amount field, and a card's conversion rate into miles.
namespace pennrook::model {

// A reward figure rounded (halves away from zero) to `digits` decimals, grouped with "," and with
// trailing zeros and a trailing "." dropped; "-" beyond 1e18, empty when the value is not finite.
QString formatRewardAmount(int digits, double value);

// A figure with one decimal when it is not whole and none when it is; "-" when not finite or
// beyond 1e18 (miles, points balances, rates).
QString rewardFigureText(double value);

// What a reward amount field shows for the typed text: digits of any script as ASCII, at most 15
// whole digits and `maxFractionDigits` decimals, one ".", leading zeros dropped, grouped with ",".
// Empty when nothing usable was typed.
QString formatTypedRewardAmount(const QString& text, int maxFractionDigits);

// "1 point = 1 mile", "{units} points = 1 mile", or for a rate in rupiah "{units} = 1 mile" with
// the units as display money.
QString milesRateText(bool isPoints, double unitsPerMile);

// A typed number read strictly: the whole text is a decimal number with "." as its point (no
// blanks, no grouping, an optional leading sign). Nothing otherwise; infinities and NaN read as
// they are written, callers check.
std::optional<double> readStrictDecimal(const QString& text);

}  // namespace pennrook::model
