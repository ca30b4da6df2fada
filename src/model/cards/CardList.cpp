/*
 * Sorts credit lines into captioned groups and turns a utilisation into a whole percentage.
 */
#include "model/cards/CardList.h"

#include <cmath>

namespace pennrook::model::cards {

QList<CardGroup> cardGroups(const QList<CreditLine>& lines)
{
    CardGroup credit{QStringLiteral("cards.credit"), {}};
    CardGroup debit{QStringLiteral("cards.debit"), {}};
    CardGroup other{QStringLiteral("cards.other"), {}};
    for (const CreditLine& line : lines) {
        // Each type needs a case here; a line of an unlisted type would be in no group.
        switch (line.type) {
        case CreditLineType::creditCard: credit.lines.append(line); break;
        case CreditLineType::debitCard: debit.lines.append(line); break;
        case CreditLineType::paylater:
        case CreditLineType::kta: other.lines.append(line); break;
        }
    }
    QList<CardGroup> out;
    for (CardGroup* g : {&credit, &debit, &other})
        if (!g->lines.isEmpty()) out.append(*g);
    return out;
}

int cardPercentUsed(double utilization)
{
    // NaN is replaced first because clamp would pass it on to the int conversion. 1.2 gives 100.
    const double fraction = std::isnan(utilization) ? 0 : std::clamp(utilization, 0.0, 1.0);
    return int(std::round(fraction * 100));
}

}  // namespace pennrook::model::cards
