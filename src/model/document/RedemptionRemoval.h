#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/document/RewardRedemption.h"

#include <QtCore/QString>

namespace pennrook::model::rewards {

// The category of the transactions a redemption writes onto its card.
inline const QString redemptionCategory = QStringLiteral("reward_redemption");

// The index of the card line `lineId` in the document, -1 when it holds none.
qsizetype lineIndex(const AppData& data, const QString& lineId);

// A copy whose programme of `source` has its adjustment moved by `delta`; a line without that
// programme is returned as it is.
CreditLine adjustedLine(const CreditLine& line, RewardSource source, double delta);

// Deletes a redemption: its reward goes back to the card and a payment's settling credit leaves it.
AppData removingRedemption(const RewardRedemption& redemption, const AppData& data);

}  // namespace pennrook::model::rewards
