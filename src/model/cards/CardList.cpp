#include "model/cards/CardList.h"

#include <cmath>

namespace pennrook::model::CardList {

QList<Group> groups(const QList<CreditLine>& lines)
{
    Group credit{QStringLiteral("cards.credit"), {}};
    Group debit{QStringLiteral("cards.debit"), {}};
    Group other{QStringLiteral("cards.other"), {}};
    for (const CreditLine& line : lines) {
        switch (line.type) {
        case CreditLineType::creditCard: credit.lines.append(line); break;
        case CreditLineType::debitCard: debit.lines.append(line); break;
        case CreditLineType::paylater:
        case CreditLineType::kta: other.lines.append(line); break;
        }
    }
    QList<Group> out;
    for (Group* g : {&credit, &debit, &other})
        if (!g->lines.isEmpty()) out.append(*g);
    return out;
}

int percentUsed(double utilization)
{
    const double fraction = std::isnan(utilization) ? 0 : std::clamp(utilization, 0.0, 1.0);
    return int(std::round(fraction * 100));
}

}  // namespace pennrook::model::CardList
