#pragma once

#include "model/AppData.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// The airline-miles and hotel-points balances the rewards screens list, from the document's
// redemptions and hand-kept balances.
namespace LoyaltyFigures {

struct Row {
    QString id;        // the programme id
    QString name;
    QString subtitle;  // the airline, or the hotel brand
    double amount = 0;
    bool isHotel = false;
    bool hasManualBalance = false;

    bool operator==(const Row&) const = default;
};

// The airline programmes in use (named by some card's miles programmes or by a miles redemption),
// in the order of the airline list; none without a document.
QList<Row> airlineRows(const std::optional<AppData>& data);
// The four hotel programmes, always, in their fixed order (zero balances without a document).
QList<Row> hotelRows(const std::optional<AppData>& data);

struct Totals {
    double airlineMiles = 0;
    double hotelPoints = 0;
};
Totals totals(const QList<Row>& airline, const QList<Row>& hotel);

}  // namespace LoyaltyFigures

// A programme a card's miles can go to: the twelve airline programmes, then the four hotels.
struct LoyaltyProgramChoice {
    QString id;
    QString name;
};
const QList<LoyaltyProgramChoice>& loyaltyProgramChoices();
bool isLoyaltyProgramChoice(const QString& id);

// The name of an airline or hotel programme, else the id itself.
QString loyaltyProgramName(const QString& id);

}  // namespace pennrook::model
