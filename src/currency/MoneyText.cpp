/*
 * Turns stored IDR amounts into display text, and typed text back into IDR amounts. The short
 * overloads take a MoneyDisplay from MoneyDisplay::current() and pass it to the overload that does
 * the work, so a caller with many amounts can take one snapshot and reuse it. Display text goes
 * through currencyParts, which converts and splits the amount, and formatMoney, which joins the
 * pieces. Text for amount fields takes its own path, with another rounding and no symbol or
 * grouping.
 */
#include "currency/MoneyText.h"

#include "currency/Currency.h"
#include "currency/DecimalText.h"
#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "currency/TypedMoney.h"
#include "locale/AmountDisplayStore.h"
#include "locale/BaseCurrency.h"
#include "locale/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pennrook::currency {

namespace {

constexpr double kLargestShown = 1e18;

QString symbolFor(const QString& code)
{
    const Currency* c = Currency::lookup(code);
    return c ? c->symbol : code;
}

// Editable amounts: the shortest text that reads back to the same number, no grouping, no
// exponent ("1234.57", "12").
QString plainNumberText(double value)
{
    // Fixed notation needs room for about 309 digits before the point, or about 324 after it for
    // the smallest values; both fit with a minus.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return QString();
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace

MoneyDisplay MoneyDisplay::current()
{
    const locale::AmountDisplayStore& store = locale::AmountDisplayStore::shared();
    const QString chosen = store.currencyCode();
    // The quotes say whether the chosen currency can be shown; its rate is the one its figures are
    // made at.
    const std::optional<double> rate = FxQuotes::shared().idrTo(chosen) ? displayRateFor(chosen) : std::nullopt;
    // Code and rate fall back together, so the chosen currency's symbol cannot end up on an
    // unconverted amount.
    return MoneyDisplay{
        .code = rate ? chosen : locale::baseCurrencyCode(),
        .rate = rate.value_or(1.0),
        .showSymbol = store.showCurrencySymbol(),
        .showDecimals = store.showDecimals(),
    };
}

QString displayCurrencyCode() { return MoneyDisplay::current().code; }
double displayRate() { return MoneyDisplay::current().rate; }

QString MoneyNumberFormatters::format(double value, int fractionDigits)
{
    return formatHalfEven(value, std::clamp(fractionDigits, 0, 10));
}

CurrencyParts currencyParts(double base, const MoneyDisplay& display)
{
    const double v = base * display.rate;
    // Checked after the conversion, since the product can overflow although the base amount was
    // finite. The lone "-" in `whole` is the mark formatMoney tests for.
    if (!std::isfinite(v) || std::fabs(v) > kLargestShown) return CurrencyParts{{}, {}, QStringLiteral("-"), {}};
    CurrencyParts parts;
    if (display.showSymbol) parts.symbol = symbolFor(display.code);
    // The magnitude is formatted alone so that the minus can stand before the symbol: -10 with
    // decimals on gives "-", "10" and "00".
    const QString text = MoneyNumberFormatters::format(std::fabs(v), display.showDecimals ? 2 : 0);
    const qsizetype point = text.indexOf(u'.');
    parts.whole = point < 0 ? text : text.first(point);
    if (point >= 0 && point + 1 < text.size()) parts.decimals = text.sliced(point + 1);
    // A negative amount that rounds to zero keeps its sign ("-0").
    if (v < 0) parts.sign = QStringLiteral("-");
    return parts;
}

CurrencyParts currencyParts(double base) { return currencyParts(base, MoneyDisplay::current()); }

QString formatMoney(double base, const MoneyDisplay& display)
{
    const CurrencyParts p = currencyParts(base, display);
    if (p.whole == u"-") return QStringLiteral("-");
    QString out = p.sign + p.symbol + p.whole;
    if (p.decimals) out += u'.' + *p.decimals;
    return out;
}

QString formatMoney(double base) { return formatMoney(base, MoneyDisplay::current()); }

QString formatCompactMoney(double base, const MoneyDisplay& display)
{
    const double v = base * display.rate;
    if (!std::isfinite(v) || std::fabs(v) > kLargestShown) return QStringLiteral("-");
    // The unrounded converted amount picks the tier. At rate 1, -1,500,000 becomes "-1.5M", and
    // withDisplaySymbol then puts the symbol behind the minus: "-Rp1.5M".
    if (std::fabs(v) >= 1e9) return withDisplaySymbol(MoneyNumberFormatters::format(v / 1e9, 1) + u'B', display);
    if (std::fabs(v) >= 1e6) return withDisplaySymbol(MoneyNumberFormatters::format(v / 1e6, 1) + u'M', display);
    return formatMoney(base, display);
}

QString formatCompactMoney(double base) { return formatCompactMoney(base, MoneyDisplay::current()); }

QString withDisplaySymbol(const QString& text, const MoneyDisplay& display)
{
    if (!display.showSymbol) return text;
    const QString symbol = symbolFor(display.code);
    if (text.startsWith(u'-')) return u'-' + symbol + QStringView(text).sliced(1);
    return symbol + text;
}

QString withDisplaySymbol(const QString& text) { return withDisplaySymbol(text, MoneyDisplay::current()); }

std::optional<double> parseMoneyInput(const QString& text, std::optional<double> rate, const MoneyDisplay& display)
{
    // A rate passed in replaces only the conversion; the decimals still follow the display
    // currency's code.
    return locale::parseTypedAmount(text, rate.value_or(display.rate), moneyRule(display.code, true));
}

std::optional<double> parseMoneyInput(const QString& text, std::optional<double> rate)
{
    return parseMoneyInput(text, rate, MoneyDisplay::current());
}

QString moneyInputText(double base, std::optional<double> rate, const MoneyDisplay& display)
{
    // 20,000 at a rate of 0.0000617 is 1.234, which goes into the field as "1.23".
    const double v = roundHalfAwayFromZero(base * rate.value_or(display.rate), 2);
    if (!std::isfinite(v)) return QString();
    return plainNumberText(v);
}

QString moneyInputText(double base, std::optional<double> rate)
{
    return moneyInputText(base, rate, MoneyDisplay::current());
}

double roundHalfAwayFromZero(double value, int decimals)
{
    // With 0 decimals, 2.5 gives 3 and -2.5 gives -3. If the scaled value overflows the result is
    // infinite, which moneyInputText turns into an empty text.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;  // std::round takes halves away from zero
}

}  // namespace pennrook::currency
