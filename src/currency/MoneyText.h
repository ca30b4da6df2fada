#pragma once

#include "locale/BaseCurrency.h"

#include <QtCore/QString>

#include <optional>

// Money text in the display currency: amounts are stored in IDR, converted at the display rate and
// written by the user's display settings; typed text is read back into IDR.
namespace pennrook::currency {

// What display money text depends on: the display currency, its rate (display-currency units per
// IDR) and the symbol and decimals settings.
struct MoneyDisplay {
    QString code = locale::baseCurrencyCode();
    double rate = 1.0;
    bool showSymbol = false;
    bool showDecimals = false;

    // The current settings: the amount display store and the rate of its currency, the user's own
    // when one is set, else the quote's (main thread; see `displayRateFor`).
    static MoneyDisplay current();
};

// The display currency: the chosen code when a rate is known for it, else "IDR".
QString displayCurrencyCode();
// Display-currency units per IDR, 1 when no rate is known.
double displayRate();

// The pieces of display money text.
struct CurrencyParts {
    QString sign;                     // "-" or empty
    QString symbol;                   // empty when no symbol is shown
    QString whole;                    // grouped integer part, or "-" when the amount cannot be shown
    std::optional<QString> decimals;  // fraction digits without the point
    bool operator==(const CurrencyParts&) const = default;
};

// A base amount converted and split for display; halves round to even (2.5 shows as 2).
CurrencyParts currencyParts(double base, const MoneyDisplay& display);
CurrencyParts currencyParts(double base);

// "Rp1,234,567", "-$10.00", "1,234": sign, symbol and digits without spaces; "-" for an amount that
// is not finite or beyond 1e18 in the display currency.
QString formatMoney(double base, const MoneyDisplay& display);
QString formatMoney(double base);

// A short form for tight places from a million on ("Rp1.5M", "Rp2.0B"), one decimal always.
QString formatCompactMoney(double base, const MoneyDisplay& display);
QString formatCompactMoney(double base);

// A number text with the display symbol in front, after a leading minus, when symbols are shown.
QString withDisplaySymbol(const QString& text, const MoneyDisplay& display);
QString withDisplaySymbol(const QString& text);

// The number text of money: "," grouping by three, "." decimals, a fixed count of fraction digits
// (clamped to 0 to 10), halves to even, as a decimal-style "en_US_POSIX" number formatter writes
// it. Written directly rather than through a shared formatter object, so it needs no lock and is
// safe from any thread.
class MoneyNumberFormatters {
public:
    static QString format(double value, int fractionDigits);
};

// Typed amount text (in the display currency, or at a given rate in units per IDR) read into a
// base amount by the one reading of typed amounts (locale::readTypedAmount, with the display
// currency's decimals; a "-" allowed). Nothing for text that does not read or a result beyond 1e15
// in IDR; readMoneyInput (TypedMoney.h) says why.
std::optional<double> parseMoneyInput(const QString& text, std::optional<double> rate, const MoneyDisplay& display);
std::optional<double> parseMoneyInput(const QString& text, std::optional<double> rate = std::nullopt);

// The text to put into an amount field for a base amount: converted, rounded to cents (halves away
// from zero), without grouping or trailing zeros ("1234.57", "12"); empty when not finite.
QString moneyInputText(double base, std::optional<double> rate, const MoneyDisplay& display);
QString moneyInputText(double base, std::optional<double> rate = std::nullopt);

// Rounding to a count of decimals with halves away from zero (typed amounts, foreign money text);
// display money text rounds halves to even through its formatters instead.
double roundHalfAwayFromZero(double value, int decimals);

}  // namespace pennrook::currency
