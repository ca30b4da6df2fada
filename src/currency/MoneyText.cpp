#include "currency/MoneyText.h"

#include "currency/Currency.h"
#include "currency/FxQuotes.h"
#include "ui/locale/AmountDisplayStore.h"
#include "ui/locale/NumberText.h"

#include <unicode/numberformatter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace pennrook::currency {

namespace nf = icu::number;

namespace {

constexpr double kLargestShown = 1e18;
constexpr double kLargestTyped = 1e15;

QString fromIcu(const icu::UnicodeString& s) { return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length()); }

QString symbolFor(const QString& code)
{
    const Currency* c = Currency::lookup(code);
    return c ? c->symbol : code;
}

// ICU's formatters are immutable and thread-safe once built; one per count of fraction digits.
const std::array<std::unique_ptr<const nf::LocalizedNumberFormatter>, 11>& moneyFormatters()
{
    static const auto formatters = [] {
        std::array<std::unique_ptr<const nf::LocalizedNumberFormatter>, 11> out;
        for (int digits = 0; digits <= 10; ++digits)
            out[size_t(digits)] = std::make_unique<const nf::LocalizedNumberFormatter>(
                nf::NumberFormatter::with()
                    .precision(nf::Precision::fixedFraction(digits))
                    .roundingMode(UNUM_ROUND_HALFEVEN)
                    .grouping(UNUM_GROUPING_ON_ALIGNED)
                    .locale(icu::Locale("en_US")));
        return out;
    }();
    return formatters;
}

const nf::LocalizedNumberFormatter& plainNumberFormatter()
{
    static const nf::LocalizedNumberFormatter formatter = nf::NumberFormatter::with()
                                                              .precision(nf::Precision::minMaxFraction(0, 10))
                                                              .grouping(UNUM_GROUPING_OFF)
                                                              .locale(icu::Locale("en_US"));
    return formatter;
}

QString formatWith(const nf::LocalizedNumberFormatter& formatter, double value)
{
    if (!std::isfinite(value)) return QStringLiteral("-");
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? QStringLiteral("-") : fromIcu(text);
}

}  // namespace

MoneyDisplay MoneyDisplay::current()
{
    const locale::AmountDisplayStore& store = locale::AmountDisplayStore::shared();
    const QString chosen = store.currencyCode();
    const std::optional<double> rate = FxQuotes::shared().idrTo(chosen);
    return MoneyDisplay{
        .code = rate ? chosen : QStringLiteral("IDR"),
        .rate = rate.value_or(1.0),
        .showSymbol = store.showCurrencySymbol(),
        .showDecimals = store.showDecimals(),
    };
}

QString displayCurrencyCode() { return MoneyDisplay::current().code; }
double displayRate() { return MoneyDisplay::current().rate; }

QString MoneyNumberFormatters::format(double value, int fractionDigits)
{
    return formatWith(*moneyFormatters()[size_t(std::clamp(fractionDigits, 0, 10))], value);
}

CurrencyParts currencyParts(double base, const MoneyDisplay& display)
{
    const double v = base * display.rate;
    if (!std::isfinite(v) || std::fabs(v) > kLargestShown) return CurrencyParts{{}, {}, QStringLiteral("-"), {}};
    CurrencyParts parts;
    if (display.showSymbol) parts.symbol = symbolFor(display.code);
    const QString text = MoneyNumberFormatters::format(std::fabs(v), display.showDecimals ? 2 : 0);
    const QStringList pieces = text.split(u'.', Qt::SkipEmptyParts);
    parts.whole = pieces.value(0);
    if (pieces.size() > 1) parts.decimals = pieces[1];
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
    QString plain = text;
    plain.remove(u',');
    const std::optional<double> value = locale::parseCDecimal(plain);
    if (!value) return std::nullopt;
    const double b = *value / rate.value_or(display.rate);
    if (std::isnan(b) || std::fabs(b) > kLargestTyped) return std::nullopt;
    return b;
}

std::optional<double> parseMoneyInput(const QString& text, std::optional<double> rate)
{
    return parseMoneyInput(text, rate, MoneyDisplay::current());
}

QString moneyInputText(double base, std::optional<double> rate, const MoneyDisplay& display)
{
    const double v = roundHalfAwayFromZero(base * rate.value_or(display.rate), 2);
    if (!std::isfinite(v)) return QString();
    const QString text = formatWith(plainNumberFormatter(), v);
    return text == u"-" ? QString() : text;
}

QString moneyInputText(double base, std::optional<double> rate)
{
    return moneyInputText(base, rate, MoneyDisplay::current());
}

double roundHalfAwayFromZero(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;  // std::round takes halves away from zero
}

}  // namespace pennrook::currency
