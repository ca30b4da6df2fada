/*
 * Formats reward figures and resolves loyalty programme ids to names, looking in the airline list
 * before the hotel list.
 */
#include "model/rewards/RewardAmountText.h"

#include "currency/MoneyText.h"
#include "model/rewards/HotelLoyaltyProgram.h"
#include "model/rewards/LoyaltyFigures.h"
#include "model/rewards/MilesProgramOption.h"

#include <algorithm>
#include <cmath>

namespace pennrook::model::rewards {

QString rewardFigureText(double value)
{
    // Tested first because an infinite value equals its own truncation and would pass for a whole
    // number below. So 12345 gets no decimals and 12.5 gets one.
    if (!std::isfinite(value) || std::abs(value) > 1e18) return QStringLiteral("-");
    return pennrook::currency::MoneyNumberFormatters::format(value, value == std::trunc(value) ? 0 : 1);
}

QString loyaltyProgramName(const QString& id)
{
    if (const MilesProgramOption* airline = MilesProgramOption::find(id)) return airline->name;
    if (const HotelLoyaltyProgram* hotel = HotelLoyaltyProgram::find(id)) return hotel->name;
    // An id in neither list still gives a readable label instead of an empty one.
    return id;
}

bool isLoyaltyProgramChoice(const QString& id)
{
    const auto& choices = loyaltyProgramChoices();
    return std::any_of(choices.cbegin(), choices.cend(), [&](const LoyaltyProgramChoice& c) { return c.id == id; });
}

}  // namespace pennrook::model::rewards
