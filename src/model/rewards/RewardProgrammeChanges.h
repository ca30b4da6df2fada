#pragma once

#include "model/document/AppDataFwd.h"
#include "model/document/CreditLine.h"
#include "model/document/RewardRedemption.h"
#include "model/document/SaveOverRecord.h"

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

// What the miles programmes sheet sets on a card: its miles programmes (present, also when empty),
// and its points programme's rupiah value of a point (absent clears it; a card without a points
// programme does not gain one).
struct MilesSettings {
    QList<CardMilesProgram> programs;
    std::optional<double> rupiahPerPoint;
};

// The sheet's save for `card` (as the sheet opened on it), opened with `opened` and saving `edited`:
// of the two, only what the user changed is set, over the card as the document holds it, programme by
// programme, so a programme added, changed or removed elsewhere meanwhile stays so. Refused when the
// card has gone, or another card was made under its id since.
SaveOverRecord settingMilesPrograms(const AppData& data, const CreditLine& card, const MilesSettings& opened,
                                    const MilesSettings& edited);

}  // namespace pennrook::model::rewards
