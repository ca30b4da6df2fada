/*
 * Pairs a wallet transaction with the opposite leg of its currency exchange and words the rate the
 * two amounts imply. The text builder looks up the counterpart first, sorts the legs into incoming
 * and outgoing by sign, expresses each in its own line's currency and divides one by the other. A
 * missing counterpart or a leg that comes to zero gives no text.
 */
#include "model/currency/ExchangeRateLabel.h"

#include "currency/ForeignMoney.h"
#include "currency/FxRates.h"
#include "locale/BaseCurrency.h"
#include "model/document/AppData.h"

#include <cmath>

namespace pennrook::model::currency {

namespace {

QString codeOf(const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    return (line.currency ? *line.currency : rates.main).toUpper();
}

double legInCurrency(double amount, const QString& code, const QString& day, const pennrook::currency::FxRates& rates)
{
    // Rates count base units per unit, so 1,590,000 at 15,900 gives 100. Without a rate above zero
    // the stored amount is returned unconverted.
    const auto r = rates.rate(code, day);
    return r && *r > 0 ? std::abs(amount / *r) : std::abs(amount);
}

bool oppositeSigns(double a, double b)
{
    return (a > 0 && b < 0) || (a < 0 && b > 0);
}

QString rateNumber(double q, bool allowFourDecimals)
{
    const int decimals = q >= 1000 ? 0 : (q >= 1 || !allowFourDecimals) ? 2 : 4;
    return pennrook::currency::formatAmountNumber(q, decimals);
}

}  // namespace

std::optional<std::pair<Transaction, CreditLine>> exchangeCounterpart(const AppData& data, const Transaction& x,
                                                                      const CreditLine& line,
                                                                      const pennrook::currency::FxRates& rates)
{
    // Two absent creation times would compare equal in the loop below, so a transaction without
    // one is turned away here.
    if (x.category || x.amount == 0 || !x.createdAt) return std::nullopt;
    const QString code = codeOf(line, rates);
    for (const CreditLine& other : data.creditLines) {
        // A line without a currency has the main currency's code, so a transfer between it and a
        // line naming that currency is no exchange.
        if (other.id == line.id || other.type != CreditLineType::debitCard || codeOf(other, rates) == code) continue;
        for (const Transaction& y : other.transactions) {
            // The category and the amount sit at the front of the record: most records fail on
            // them before their texts are read.
            if (!y.category && y.amount != 0 && oppositeSigns(x.amount, y.amount) && y.createdAt == x.createdAt &&
                y.date == x.date)
                return std::pair(y, other);
        }
    }
    return std::nullopt;
}

double exchangeLegAmount(const Transaction& y, const CreditLine& line, const pennrook::currency::FxRates& rates)
{
    if (line.currency) {
        const QString c = line.currency->toUpper();
        // A finite recorded currency amount is taken as it stands; the rate of the day is asked
        // only when there is none.
        if (y.currencyAmount && std::isfinite(*y.currencyAmount)) return std::abs(*y.currencyAmount);
        if (c == locale::baseCurrencyCode()) return std::abs(y.amount);
        return legInCurrency(y.amount, c, y.date, rates);
    }
    // The main currency is compared as stored.
    if (rates.main == locale::baseCurrencyCode()) return std::abs(y.amount);
    return legInCurrency(y.amount, rates.main, y.date, rates);
}

std::optional<QString> exchangeRateText(const AppData& data, const Transaction& x, const CreditLine& line,
                                        const pennrook::currency::FxRates& rates)
{
    const auto other = exchangeCounterpart(data, x, line, rates);
    if (!other) return std::nullopt;
    const bool xIncoming = x.amount > 0;
    const Transaction& in = xIncoming ? x : other->first;
    const CreditLine& inLine = xIncoming ? line : other->second;
    const Transaction& out = xIncoming ? other->first : x;
    const CreditLine& outLine = xIncoming ? other->second : line;

    // A fee of 15,900 on an incoming 1,590,000 is 0.01, so 100 units count as 99. A fee that takes
    // the whole amount leaves nothing received and ends in no text.
    double fee = in.adminFee ? *in.adminFee / in.amount : 0;
    if (!(fee > 0)) fee = 0;
    if (fee > 1) fee = 1;
    const double received = exchangeLegAmount(in, inLine, rates) * (1 - fee);
    const double paid = exchangeLegAmount(out, outLine, rates);
    if (!(received > 0) || !(paid > 0)) return std::nullopt;

    const QString from = codeOf(outLine, rates);
    const QString to = codeOf(inLine, rates);
    const double q = paid / received;
    // Paying 1,590,000 for 100 gives 15,900 per unit received. Below 1 the quotient is turned
    // over, so the reverse exchange reads the same way.
    if (q >= 1)
        return pennrook::currency::currencySymbol(to) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(from) + rateNumber(q, false);
    const double inverse = received / paid;
    return pennrook::currency::currencySymbol(from) + QStringLiteral("1 = ") + pennrook::currency::currencySymbol(to) + rateNumber(inverse, true);
}

}  // namespace pennrook::model::currency
