/*
 * Converts a card's amounts between the base currency, the card's currency and display money. A
 * rate is the number of base units for one unit of a currency, so dividing by it leaves the base
 * currency and multiplying returns to it. Methods given an FxRates work on that one; the text
 * methods and entryRate() take the shared snapshot. A missing rate raises no error, but what is
 * returned instead differs by method.
 */
#include "currency/CardCurrency.h"

#include "currency/ForeignMoney.h"
#include "currency/FxContext.h"
#include "locale/BaseCurrency.h"

#include <cmath>

namespace pennrook::currency {

namespace {

bool isBaseCurrencyAnyCase(const QString& code)
{
    return code.compare(locale::baseCurrencyCode(), Qt::CaseInsensitive) == 0;
}

// Converts a base amount at the rate of a day; the amount unchanged without a positive rate.
double atRateOfDay(const QString& code, double amount, QStringView day, const FxRates& rates)
{
    const auto r = rates.rate(code, day);
    // At a rate of 16000, a base amount of 160000 becomes 10.
    return r && *r > 0 ? amount / *r : amount;
}

}  // namespace

double CardCurrency::amountInCardCurrency(double amount, std::optional<double> currencyAmount, QStringView date,
                                          const FxRates& rates) const
{
    // Without a card currency the base amount is returned even if a currency amount is passed.
    if (!currency) return amount;
    if (currencyAmount && std::isfinite(*currencyAmount)) return *currencyAmount;
    if (isBaseCurrencyAnyCase(*currency)) return amount;
    return atRateOfDay(*currency, amount, date, rates);
}

double CardCurrency::limitInCardCurrency(double totalLimit, std::optional<double> currencyLimit,
                                         QStringView createdAt, const FxRates& rates) const
{
    // The limit follows the same fallbacks: without a rate for the creation day the base limit
    // comes back unchanged.
    return amountInCardCurrency(totalLimit, currencyLimit, createdAt, rates);
}

std::optional<double> CardCurrency::filledCurrencyAmount(double amount, std::optional<double> currencyAmount,
                                                         QStringView date, const FxRates& rates) const
{
    // A stored amount passes through as it is, with no check that it is finite.
    if (!currency || currencyAmount) return currencyAmount;
    if (isBaseCurrencyAnyCase(*currency)) return amount;
    const auto r = rates.rate(*currency, date);
    if (r && *r > 0) return amount / *r;
    // Unlike amountInCardCurrency(), this gives nothing without a rate, so a base amount is not
    // stored as if it were in the card's currency.
    return std::nullopt;
}

std::optional<double> CardCurrency::currencyLimitFor(double newLimit, std::optional<double> oldCurrencyLimit,
                                                     const FxRates& rates) const
{
    if (currency)
        if (const auto r = rates.currentRate(*currency); r && *r > 0) return newLimit / *r;
    return oldCurrencyLimit;
}

CardCurrency::CurrentRateValuer CardCurrency::currentRateValuer(const FxRates& rates) const
{
    CurrentRateValuer v;
    if (currency) {
        // Upper case is needed here because value() compares the code with the base code exactly.
        v.m_code = currency->toUpper();
        v.m_factor = rates.currentRate(v.m_code);
        v.m_dayRates = rates.dayRates(v.m_code);
    }
    return v;
}

double CardCurrency::CurrentRateValuer::value(double amount, std::optional<double> currencyAmount,
                                              QStringView date) const
{
    // Without a current rate the transaction keeps its recorded base amount.
    if (m_code.isEmpty() || !m_factor) return amount;
    const double f = *m_factor;
    // The stored currency amount wins over the base one: 10 units at 16500 now count as 165000,
    // whatever was recorded on the day.
    if (currencyAmount && std::isfinite(*currencyAmount)) return f * *currencyAmount;
    if (m_code == locale::baseCurrencyCode()) return f * amount;
    const auto r = m_dayRates.at(date);
    // The day's rate recovers the currency units and the current one values them: 160000 at 16000
    // is 10 units, worth 165000 at 16500.
    return r && *r > 0 ? f * (amount / *r) : f * amount;
}

QString CardCurrency::formatAmount(double base) const
{
    // One snapshot serves the whole call, so the main currency and the rate come from the same
    // set.
    const std::shared_ptr<const FxRates> rates = FxContext::shared().snapshot();
    if (currency) {
        const QString c = currency->toUpper();
        if (c != rates->main) {
            const auto r = rates->currentRate(c);
            // Without a rate the amount in the card's currency is unknown: writing the base amount
            // under the card's code would show rupiah as dollars, so it stays in display money.
            if (r && *r > 0) return formatMoneyInCurrency(c, base / *r);
        }
    }
    return formatMoney(base);
}

double CardCurrency::entryRate() const
{
    if (currency) {
        const auto r = FxContext::shared().snapshot()->currentRate(currency->toUpper());
        // The rate is inverted to get card units per base unit: 16000 gives 0.0000625.
        if (r && *r > 0) return 1.0 / *r;
    }
    return displayRate();
}

std::optional<QString> CardCurrency::mainAmountHint(double amount, QStringView date) const
{
    const std::shared_ptr<const FxRates> rates = FxContext::shared().snapshot();
    if (!currency || currency->toUpper() == rates->main) return std::nullopt;
    // The amount is already in the main currency here, so no rate is needed.
    if (rates->main == locale::baseCurrencyCode()) return formatMoney(std::fabs(amount));
    const auto mainNow = rates->currentRate(rates->main);
    if (!mainNow || *mainNow <= 0) return formatMoney(std::fabs(amount));
    // formatMoney() takes a base amount, so the main-currency value of the day is turned back into
    // base at the current rate: 160000 at 16000 then and 16500 now is passed as 165000. If the
    // day's rate is unknown, both rates are equal and cancel out.
    const double mainThen = rates->rate(rates->main, date).value_or(*mainNow);
    return formatMoney(std::fabs(amount / mainThen * *mainNow));
}

}  // namespace pennrook::currency
