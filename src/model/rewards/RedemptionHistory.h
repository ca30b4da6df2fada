#pragma once

#include "model/document/AppData.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// What the redemption history lists: the redemptions (without the hand-kept balances) by day,
// newest day first, their totals and the texts of each row.
namespace RedemptionHistory {

QList<RewardRedemption> visibleRedemptions(const std::optional<AppData>& data);

struct DayGroup {
    QString date;  // "yyyy-MM-dd"
    QList<RewardRedemption> items;
    bool operator==(const DayGroup&) const = default;
};
// One group per day, newest first; within a day the document's order.
QList<DayGroup> dayGroups(const QList<RewardRedemption>& redemptions);

struct Totals {
    double miles = 0;  // of the miles redemptions
    double paid = 0;   // covered by payments with rewards
};
Totals totals(const QList<RewardRedemption>& redemptions);

const CreditLine* line(const AppData& data, const RewardRedemption& redemption);

QString titleText(const RewardRedemption& redemption);
QString valueText(const RewardRedemption& redemption);
QString spentText(const RewardRedemption& redemption);
// The row's symbol: a building for a hotel programme, an aeroplane for other miles, else a card.
QString symbol(const RewardRedemption& redemption);
// What the confirmation says will be given back.
QString undoMessage(const AppData& data, const RewardRedemption& redemption);

}  // namespace RedemptionHistory

}  // namespace pennrook::model
