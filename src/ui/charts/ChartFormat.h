#pragma once

#include "currency/MoneyText.h"

#include <QtCore/QString>
#include <QtGui/QColor>

// The texts an axis writes at its ticks, and the colour arithmetic of chart labels.
namespace pennrook::ui::charts {

// A short tick text: thousands as "K", millions "M", billions "B", trillions "T", with as few
// decimals as the value needs (at most two): "0", "500K", "1M", "1.5M", "2.25B". `value` and `step`
// are in the unit the text shows; a value within a billionth of a step of zero is "0" (sums of
// steps leave such crumbs).
QString compactNumberText(double value, double step);

// A base-currency amount as a tick: converted at the display rate, compact as above, with the
// display symbol when symbols are shown ("Rp1.5M", "$250").
QString moneyTickText(double base, double baseStep, const currency::MoneyDisplay& display);
QString moneyTickText(double base, double baseStep);

// A percentage tick from a percentage value ("25%", "12.5%").
QString percentTickText(double percent);

// Each channel of the colour moved by `delta` (−1 to 1) and clamped, alpha kept: a darker or
// brighter ink of the same hue for text on a tint of that colour.
QColor adjustedBrightness(const QColor& color, double delta);

}  // namespace pennrook::ui::charts
