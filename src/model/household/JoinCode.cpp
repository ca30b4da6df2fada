/*
 * Reads join codes typed in digits of any script into ASCII, leniently while the field is edited
 * and strictly before sending, and lays out codes and countdowns for display.
 */
#include "model/household/JoinCode.h"


#include <cmath>
#include <limits>

namespace pennrook::model::household {

QString normalizeJoinCode(const QString& edited)
{
    QString code;
    // Goes by code points, since digits outside the basic plane take two QChars each.
    const QList<uint> points = edited.toUcs4();
    for (const uint c : points) {
        if (code.size() == kJoinCodeLength) break;
        if (QChar::category(c) != QChar::Number_DecimalDigit) continue;
        const int digit = QChar::digitValue(c);
        if (digit < 0 || digit > 9) continue;
        code.append(QChar(u'0' + digit));
    }
    return code;
}

std::optional<QString> joinCodeToSend(const QString& code)
{
    QString digits;
    const QList<uint> points = code.toUcs4();
    for (const uint c : points) {
        if (c == U'-' || QChar::isSpace(c)) continue;
        const int digit = QChar::category(c) == QChar::Number_DecimalDigit ? QChar::digitValue(c) : -1;
        // A seventh digit refuses the whole code, where normalizeJoinCode cuts "1234567" to
        // "123456".
        if (digit < 0 || digit > 9 || digits.size() == kJoinCodeLength) return std::nullopt;
        digits.append(QChar(u'0' + digit));
    }
    if (digits.size() != kJoinCodeLength) return std::nullopt;
    return digits;
}

QString formatInviteCode(const QString& code)
{
    if (code.size() != kJoinCodeLength) return code;
    return code.left(3) + QLatin1Char(' ') + code.right(3);
}

QString formatCountdown(double seconds)
{
    double whole = std::trunc(seconds);
    if (!(whole > 0)) whole = 0;  // negative and NaN
    // Capped before the cast, because converting a double too large for the integer type is
    // undefined.
    whole = std::min(whole, double(std::numeric_limits<int>::max()));
    const qint64 total = qint64(whole);
    // 3725.9 seconds give 3725, shown as "62:05".
    return QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(total % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace pennrook::model::household
