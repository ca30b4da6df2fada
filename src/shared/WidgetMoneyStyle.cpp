#include "shared/WidgetMoneyStyle.h"

#include <charconv>
#include <cmath>

namespace pennrook::shared {

namespace {

// Past this a figure is no amount anyone holds: most likely a broken rate or sum, so it prints as
// "-" rather than as a long run of digits (it also keeps every whole part inside 64 bits).
constexpr double kLargestPrintedAmount = 9e18;

// The converted value, or nothing when it cannot be printed.
std::optional<double> printableWidgetValue(const WidgetMoneyStyle& style, double amount)
{
    const double v = style.conversionRate ? amount * *style.conversionRate : amount;
    if (!std::isfinite(v) || std::fabs(v) >= kLargestPrintedAmount) return std::nullopt;
    return v;
}

QString groupedWidgetDigits(qint64 whole)
{
    const QString digits = QString::number(whole);
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

}  // namespace

QString WidgetMoneyStyle::format(double amount) const
{
    const std::optional<double> v = printableWidgetValue(*this, amount);
    if (!v) return QStringLiteral("-");
    const double a = std::fabs(*v);
    QString number;
    if (showDecimals) {
        qint64 whole = 0;
        int cents = 0;
        if (a * 100 < kLargestPrintedAmount) {
            const auto c = qint64(std::round(a * 100));  // halves away from zero
            whole = c / 100;
            cents = int(c % 100);
        } else {
            // Doubles this large have no fraction left to round.
            whole = qint64(a);
        }
        number = groupedWidgetDigits(whole) + u'.' + QString::number(cents).rightJustified(2, u'0');
    } else {
        number = groupedWidgetDigits(qint64(std::round(a)));
    }
    return (*v < 0 ? QStringLiteral("-") : QString()) + symbol + number;
}

QString WidgetMoneyStyle::compactFormat(double amount) const
{
    const std::optional<double> v = printableWidgetValue(*this, amount);
    if (!v) return QStringLiteral("-");
    const double a = std::fabs(*v);
    double scaled = a;
    QString suffix;
    if (a >= 1e9) {
        scaled = a / 1e9;
        suffix = QStringLiteral("B");
    } else if (a >= 1e6) {
        scaled = a / 1e6;
        suffix = QStringLiteral("M");
    } else if (a >= 1000) {
        scaled = a / 1000;
        suffix = QStringLiteral("K");
    }
    QString number;
    if (!suffix.isEmpty() && scaled < 100) {
        // One decimal as "%.1f" rounds it, without the C library's locale (which Qt sets from the
        // user's and might write a decimal comma).
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, scaled, std::chars_format::fixed, 1);
        number = QString::fromLatin1(buffer, result.ptr - buffer);
    } else {
        number = QString::number(qint64(std::round(scaled)));
    }
    return (*v < 0 ? QStringLiteral("-") : QString()) + symbol + number + suffix;
}

}  // namespace pennrook::shared
