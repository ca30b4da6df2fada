#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace pennrook::model::rewards {

// The airline-miles and hotel-points balances the rewards screens show, worked out from the
// document's redemptions and hand-kept balances. An airline programme is listed only once a card
// points at it or miles were moved into it; the four hotel programmes are always listed.
struct LoyaltyRow {
    QString id;
    QString name;
    QString subtitle;  // the airline, or the hotel brand
    double amount = 0;
    bool isHotel = false;
    bool hasManualBalance = false;
    bool operator==(const LoyaltyRow&) const = default;
};

QList<LoyaltyRow> airlineRows(const AppData* data);
QList<LoyaltyRow> hotelRows(const AppData* data);
// (airline miles, hotel points), each summed in row order.
std::pair<double, double> loyaltyTotals(const AppData* data);

// Every programme a card's miles programme can point at: the airlines, then the hotels.
struct LoyaltyProgramChoice {
    QString id;
    QString name;
    bool operator==(const LoyaltyProgramChoice&) const = default;
};
const QList<LoyaltyProgramChoice>& loyaltyProgramChoices();

// The square badge of a programme: its short code and the index of its colour in the shared
// eight-colour palette (none for an unknown programme, which is drawn in the neutral ink).
QString loyaltyBadgeText(const QString& programId);
std::optional<int> loyaltyBadgeColorIndex(const QString& programId);
// Three-letter codes are set smaller than two-letter ones so that both fit the same square.
double loyaltyBadgeTextFactor(const QString& text);
// A points, miles or cashback number without currency: halves away from zero to `digits`
// decimals, "," groups, trailing zeros dropped; "" for no number, "-" past 1e18.
QString formatRewardAmount(int digits, double value);
// A card's rate of conversion into miles: points per mile, or money per mile for cashback.
QString milesRateText(bool isPoints, double value);

}  // namespace pennrook::model::rewards
