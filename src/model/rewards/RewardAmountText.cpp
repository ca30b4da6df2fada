#include "model/rewards/RewardAmountText.h"

#include "currency/MoneyText.h"
#include "locale/Localize.h"

#include <charconv>
#include <cmath>

namespace pennrook::model {

namespace {

QString stripTrailingZeros(QString text)
{
    if (!text.contains(u'.')) return text;
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

QString groupedDigits(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

}  // namespace

QString formatRewardAmount(int digits, double value)
{
    if (!std::isfinite(value)) return {};
    const double rounded = currency::roundHalfAwayFromZero(value, digits);
    if (!std::isfinite(rounded) || std::abs(rounded) > 1e18) return QStringLiteral("-");
    return stripTrailingZeros(currency::MoneyNumberFormatters::format(rounded, digits));
}

QString rewardFigureText(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 1e18) return QStringLiteral("-");
    return currency::MoneyNumberFormatters::format(value, value == std::trunc(value) ? 0 : 1);
}

QString formatTypedRewardAmount(const QString& text, int maxFractionDigits)
{
    QString whole;
    QString fraction;
    bool point = false;
    for (const QChar c : text) {
        const int digit = c.isDigit() ? c.digitValue() : -1;
        if (digit >= 0 && digit <= 9) {
            if (!point && whole.size() < 15) whole += QChar(u'0' + digit);
            else if (point && fraction.size() < maxFractionDigits) fraction += QChar(u'0' + digit);
        } else if (c == u'.' && !point && maxFractionDigits >= 1) {
            point = true;
        }
    }
    if (whole.isEmpty() && !point) return {};
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == u'0') ++zeros;
    whole = whole.mid(zeros);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    QString out = groupedDigits(whole);
    if (point) out += u'.' + fraction;
    return out;
}

QString milesRateText(bool isPoints, double unitsPerMile)
{
    if (isPoints) {
        if (unitsPerMile == 1) return locale::localize(u"mac.rewardsOnePointPerMile");
        return locale::localize(u"rewards.pointsPerMile", {{u"units", rewardFigureText(unitsPerMile)}});
    }
    return locale::localize(u"rewards.rupiahPerMile", {{u"units", currency::formatMoney(unitsPerMile)}});
}

std::optional<double> readStrictDecimal(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.startsWith('+')) bytes.remove(0, 1);
    if (bytes.isEmpty() || bytes.startsWith('+')) return std::nullopt;
    for (const char c : bytes)
        if (!(c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+' || (c >= '0' && c <= '9'))) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (ec != std::errc{} || end != bytes.constData() + bytes.size()) return std::nullopt;
    return value;
}

}  // namespace pennrook::model
