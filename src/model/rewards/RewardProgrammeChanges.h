#pragma once

#include "model/document/AppData.h"
#include "model/document/RewardRedemption.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace pennrook::model::rewards {

// Edits of a card's reward programmes that the card inspector's sheets make.
// Makes the card show `total` points (or base-currency cashback) on `asOf` by rewriting only the
// programme's `adjustment`: what the rules give for the card's purchases then, worked out on the
// document this change runs on, plus the adjustment equals the total. No transaction changes, and
// every other setting of the programme stays as it is in `data`, so an edit of the programme made
// meanwhile is kept. Every line with the id is set; unchanged when none has a programme of that kind.
AppData settingRewardTotal(const AppData& data, const QString& lineId, RewardSource source, double total, QDate asOf);

// The part of a card's total that its rules give (0 without an enabled programme of that kind).
double rulesPart(const CreditLine& line, RewardSource source, QDate asOf);

// The card's miles programmes become `programs` (present, also when empty), and its points
// programme's rupiah value of a point `rupiahPerPoint` (absent clears it); a card without a points
// programme does not gain one.
AppData settingMilesPrograms(const AppData& data, const QString& lineId, const QList<CardMilesProgram>& programs,
                             std::optional<double> rupiahPerPoint);

}  // namespace pennrook::model::rewards
