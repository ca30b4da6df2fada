/*
 * Writes an amount with its own currency's symbol and decimals, or passes it to the display form
 * when its currency is the display one. Codes are upper-cased before they are compared or looked
 * up, so callers may pass either case. The number is rounded and split with double arithmetic,
 * then joined to the symbol and sign.
 */
#include "currency/ForeignMoney.h"

#include "currency/Currency.h"
#include "locale/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace pennrook::currency {

namespace {

// Symbols that tell the dollar-like currencies apart where money of several currencies shows side
// by side; consulted before the catalogue.
const QHash<QString, QString>& shortSymbols()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("SGD"), QStringLiteral("S$")},  {QStringLiteral("AUD"), QStringLiteral("A$")},
        {QStringLiteral("CAD"), QStringLiteral("C$")},  {QStringLiteral("HKD"), QStringLiteral("HK$")},
        {QStringLiteral("NZD"), QStringLiteral("NZ$")}, {QStringLiteral("CNY"), QStringLiteral("CN¥")},
        {QStringLiteral("MXN"), QStringLiteral("MX$")}, {QStringLiteral("TWD"), QStringLiteral("NT$")},
        {QStringLiteral("IDR"), QStringLiteral("Rp")},
    };
    return table;
}

// Integral doubles up to 1e20 written exactly.
QString integerDigits(double integral)
{
    char buffer[64];
    // Converting a double of 2^64 (about 1.845e19) or more to quint64 is undefined, so the cut
    // lies just below that.
    if (integral < 1.8e19) {  // fits an unsigned 64-bit integer
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, quint64(integral)).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    std::snprintf(buffer, sizeof buffer, "%.0f", integral);
    return QString::fromLatin1(buffer);
}

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

bool allLetters(const QString& s)
{
    for (const QChar c : s)
        if (!c.isLetter()) return false;
    return true;
}

}  // namespace

// The table above wins over the catalogue. An empty catalogue symbol, or one of five or more
// UTF-16 units, gives way to the upper-cased code, as does a code with no row.
QString currencySymbol(const QString& code)
{
    const QString c = code.toUpper();
    if (const auto it = shortSymbols().constFind(c); it != shortSymbols().cend()) return *it;
    const Currency* row = Currency::lookup(c);
    const QString s = row ? row->symbol : c;
    return !s.isEmpty() && s.size() < 5 ? s : c;
}

QString formatAmountNumber(double value, int decimals)
{
    if (!std::isfinite(value) || std::fabs(value) > 1e18) return QStringLiteral("-");
    // The powers table has entries 0 to 10, so the clamp keeps the index inside it.
    decimals = std::clamp(decimals, 0, 10);
    const double scale = kPowersOfTen[decimals];
    // Rounded once as a count of the smallest unit and split only afterwards, so that a carry
    // reaches the whole part: 1.999 at two decimals gives n = 200, whole = 2, remainder = 0 and
    // "2.00".
    const double n = std::round(std::fabs(value) * scale);  // halves away from zero
    const double whole = std::floor(n / scale);
    QString out;
    if (value < 0 && n > 0) out += u'-';
    out += locale::groupDigits(integerDigits(whole));
    if (decimals >= 1) {
        const double remainder = n - whole * scale;
        // The left padding keeps the place value: 3.05 leaves remainder 5, which must read "05".
        out += u'.' + integerDigits(std::max(0.0, remainder)).rightJustified(decimals, u'0');
    }
    return out;
}

QString formatMoneyInCurrency(const QString& code, double amount)
{
    const QString symbol = currencySymbol(code);
    const int decimals = Currency::isZeroDecimal(code.toUpper()) ? 0 : 2;
    // The number is made without its sign, which goes before the symbol instead: "-$12.50", not
    // "$-12.50".
    const QString number = formatAmountNumber(std::fabs(amount), decimals);
    const bool spaced = symbol.size() >= 2 && allLetters(symbol) && symbol != u"Rp";
    return (amount < 0 ? QStringLiteral("-") : QString()) + symbol + (spaced ? QStringLiteral(" ") : QString()) + number;
}

QString formatNativeMoney(const QString& code, double amount, const MoneyDisplay& display)
{
    const QString c = code.toUpper();
    if (c != display.code.toUpper()) return formatMoneyInCurrency(c, amount);
    return formatMoney(amount / display.rate, display);
}

QString formatNativeMoney(const QString& code, double amount)
{
    return formatNativeMoney(code, amount, MoneyDisplay::current());
}

}  // namespace pennrook::currency
