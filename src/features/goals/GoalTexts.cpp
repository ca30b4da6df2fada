/*
 * Turns a change of amount into signed money text.
 */
#include "features/goals/GoalTexts.h"

#include "currency/MoneyText.h"


#include <cmath>

namespace pennrook::features::goals {

QString goalChangeText(double change, bool zeroIsNegative)
{
    QString sign;
    if (change > 0) sign = QStringLiteral("+");
    else if (change < 0 || zeroIsNegative) sign = QStringLiteral("-");
    // The branches above own the sign: -5 becomes "-" and the text of 5.
    return QChar(0x2066) + sign + currency::formatMoney(std::fabs(change)) + QChar(0x2069);
}

}  // namespace pennrook::features::goals
