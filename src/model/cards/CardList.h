#pragma once

#include "model/document/CreditLine.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The settings' list of every card and account line, by kind, in stored order.
namespace pennrook::model::cards {

struct CardGroup {
    QString captionKey;  // "cards.credit", "cards.debit", "cards.other"
    QList<CreditLine> lines;
};

// Credit cards; debit cards with the cash wallets; pay-later and personal-loan lines. Empty
// groups are left out.
QList<CardGroup> cardGroups(const QList<CreditLine>& lines);
// The whole percentage of a utilisation: limited to 0..1 (not a number counts as 0), times 100,
// halves away from zero.
int cardPercentUsed(double utilization);

}  // namespace pennrook::model::cards
