#pragma once

#include <QtCore/QString>

#include <optional>

// Number texts and names the rewards sheets share beyond the loyalty figures' own.
namespace pennrook::model::rewards {

// A figure with one decimal when it is not whole and none when it is; "-" when not finite or
// beyond 1e18 (miles, points balances, rates).
QString rewardFigureText(double value);

// The name of an airline or hotel programme, else the id itself.
QString loyaltyProgramName(const QString& id);
// Whether the id is one of the programmes a card's miles can go to.
bool isLoyaltyProgramChoice(const QString& id);

}  // namespace pennrook::model::rewards
