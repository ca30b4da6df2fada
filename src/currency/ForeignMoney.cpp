#include "currency/ForeignMoney.h"

#include "currency/Currency.h"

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

QString groupedDigits(const QString& digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype lead = digits.size() % 3;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0) out += u',';
        out += digits[i];
    }
    return out;
}

// Integral doubles up to 1e20 written exactly.
QString integerDigits(double integral)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", integral);
    return QString::fromLatin1(buffer);
}

bool allLetters(const QString& s)
{
    for (const QChar c : s)
        if (!c.isLetter()) return false;
    return true;
}

}  // namespace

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
    decimals = std::clamp(decimals, 0, 10);
    const double scale = std::pow(10.0, decimals);
    const double n = std::round(std::fabs(value) * scale);  // halves away from zero
    const double whole = std::floor(n / scale);
    QString out;
    if (value < 0 && n > 0) out += u'-';
    out += groupedDigits(integerDigits(whole));
    if (decimals >= 1) {
        const double remainder = n - whole * scale;
        out += u'.' + integerDigits(std::max(0.0, remainder)).rightJustified(decimals, u'0');
    }
    return out;
}

QString formatMoneyInCurrency(const QString& code, double amount)
{
    const QString symbol = currencySymbol(code);
    const int decimals = Currency::isZeroDecimal(code.toUpper()) ? 0 : 2;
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
