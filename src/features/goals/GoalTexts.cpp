#include "features/goals/GoalTexts.h"

#include "currency/MoneyText.h"
#include "locale/DateNames.h"

#include <QtCore/QStringList>

#include <cmath>

namespace pennrook::features::goals {

QString goalChangeText(double change, bool zeroIsNegative)
{
    QString sign;
    if (change > 0) sign = QStringLiteral("+");
    else if (change < 0 || zeroIsNegative) sign = QStringLiteral("-");
    return QChar(0x2066) + sign + currency::formatMoney(std::fabs(change)) + QChar(0x2069);
}

QString goalLongDateText(const QString& date, QDate today)
{
    QList<int> numbers;
    for (const QString& piece : date.left(10).split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = piece.toInt(&ok);
        if (ok && std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.isDigit(); })) numbers.append(n);
    }
    if (numbers.size() != 3) return date;
    if (numbers[0] == today.year()) return locale::formatDayMonth(numbers[1], numbers[2]);
    return locale::formatDate(numbers[1], numbers[2], numbers[0]);
}

}  // namespace pennrook::features::goals
