/*
 * Writes axis values as short tick texts and shifts colours channel by channel. Money is converted
 * first and then takes the compact number path, which divides by a unit and picks the decimals;
 * percentages share only the choice of decimals. A value that is not finite becomes "-".
 */
#include "ui/charts/ChartFormat.h"

#include <algorithm>
#include <cmath>

namespace pennrook::ui::charts {

namespace {

struct Unit {
    double size;
    char16_t suffix;
};

constexpr Unit kUnits[] = {{1e12, u'T'}, {1e9, u'B'}, {1e6, u'M'}, {1e3, u'K'}};

// The fewest decimals (0 to 2) that write `value` exactly enough.
int decimalsFor(double value)
{
    // The tolerance grows with the scaled value. 1.5 fails at d = 0 (2 against 1.5) and passes at
    // d = 1 (15 against 15).
    for (int d = 0; d < 2; ++d) {
        const double scale = std::pow(10.0, d);
        if (std::abs(std::round(value * scale) - value * scale) < 1e-6 * std::max(1.0, std::abs(value * scale)))
            return d;
    }
    return 2;
}

}  // namespace

QString compactNumberText(double value, double step)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    const double magnitude = std::abs(value);
    if (magnitude < 1e-9 * std::max(1.0, std::abs(step))) return QStringLiteral("0");
    for (const Unit& unit : kUnits) {
        // Sizes run from large to small, so the first that fits wins: 2.25e9 skips T and shows
        // 2.25 with B.
        if (magnitude < unit.size) continue;
        const double shown = value / unit.size;
        return currency::MoneyNumberFormatters::format(shown, decimalsFor(shown)) + QChar(unit.suffix);
    }
    return currency::MoneyNumberFormatters::format(value, decimalsFor(value));
}

QString moneyTickText(double base, double baseStep, const currency::MoneyDisplay& display)
{
    const double value = base * display.rate;
    if (!std::isfinite(value)) return QStringLiteral("-");
    // The step is converted too, because the zero test compares it with the converted value.
    return currency::withDisplaySymbol(compactNumberText(value, baseStep * display.rate), display);
}

QString moneyTickText(double base, double baseStep)
{
    return moneyTickText(base, baseStep, currency::MoneyDisplay::current());
}

QString percentTickText(double percent)
{
    if (!std::isfinite(percent)) return QStringLiteral("-");
    return currency::MoneyNumberFormatters::format(percent, decimalsFor(percent)) + QLatin1Char('%');
}

QColor adjustedBrightness(const QColor& color, double delta)
{
    const QColor rgb = color.toRgb();
    const auto move = [delta](float c) { return float(std::clamp(double(c) + delta, 0.0, 1.0)); };
    return QColor::fromRgbF(move(rgb.redF()), move(rgb.greenF()), move(rgb.blueF()), rgb.alphaF());
}

}  // namespace pennrook::ui::charts
