#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/document/RewardRedemption.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::rewards {

// What the redemption history lists: the redemptions (without the hand-kept balances) by day,
// newest day first, their totals and the texts of each row.
QList<RewardRedemption> visibleRedemptions(const std::optional<AppData>& data);

struct RedemptionDayGroup {
    QString date;  // "yyyy-MM-dd"
    QList<RewardRedemption> items;
    bool operator==(const RedemptionDayGroup&) const = default;
};
// One group per day, newest first; within a day the document's order.
QList<RedemptionDayGroup> redemptionDayGroups(const QList<RewardRedemption>& redemptions);

struct RedemptionTotals {
    double miles = 0;  // of the miles redemptions
    double paid = 0;   // covered by payments with rewards
};
RedemptionTotals redemptionTotals(const QList<RewardRedemption>& redemptions);

const CreditLine* redemptionLine(const AppData& data, const RewardRedemption& redemption);

QString redemptionTitleText(const RewardRedemption& redemption);
QString redemptionValueText(const RewardRedemption& redemption);
QString redemptionSpentText(const RewardRedemption& redemption);
// The row's symbol: a building for a hotel programme, an aeroplane for other miles, else a card.
QString redemptionSymbol(const RewardRedemption& redemption);
// What the confirmation says will be given back.
QString redemptionUndoMessage(const AppData& data, const RewardRedemption& redemption);

}  // namespace pennrook::model::rewards
