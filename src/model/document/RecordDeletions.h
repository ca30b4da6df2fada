#pragma once

#include "model/document/AppDataFwd.h"

#include <QtCore/QString>

#include <optional>

namespace pennrook::model {

// Deleting one record of the document by id. Every record with that id goes (ids repeat only in
// damaged documents); a deletion that finds nothing returns the document as it was. Only these
// remove more than their record: a manual entry takes its deposit with it, and an installment plan
// (`loans::deletingInstallment`, beside the loans) its payment history (the records its ticked months
// wrote), as its confirmation says. The payments that recorded a bill stay (they are money that was
// spent), so do the card transactions that moved money into a deleted asset and the featured-goal
// choice of a deleted goal.

AppData deletingBill(const AppData& data, const QString& billId);
AppData deletingAsset(const AppData& data, const QString& assetId);
AppData deletingGoal(const AppData& data, const QString& goalId);

// The manual entry `entryId` with the deposit transaction the first of them made on a card. Its
// payback is left where it was received: that money did arrive.
AppData deletingSpendingEntry(const AppData& data, const QString& entryId);

}  // namespace pennrook::model
