#include "model/spending/SpendingValuation.h"

#include "locale/BaseCurrency.h"
#include "model/spending/SpendingValuer.h"

#include <cmath>

namespace pennrook::model::spending {

using currency::FxRates;

namespace {

// The one rule of re-valuation, given today's rate of the main currency and the rate of the
// record's day (unused when the record has its own amount in the main currency).
double factorFrom(double current, std::optional<double> dayRate, double amount, std::optional<double> ownMainAmount)
{
    double converted = 0;
    if (ownMainAmount) {
        converted = *ownMainAmount * current;
    } else {
        const double base = dayRate && *dayRate > 0 ? amount / *dayRate : amount;
        converted = base * current;
    }
    if (amount == 0 || !std::isfinite(converted)) return 1;
    const double factor = converted / amount;
    // A stored amount of a few thousandths against a huge own amount can still overflow here.
    return std::isfinite(factor) ? factor : 1;
}

}  // namespace

Valuer::Valuer(const FxRates& rates) : m_rates(rates)
{
    if (rates.main == locale::baseCurrencyCode()) return;
    if (const auto current = rates.currentRate(rates.main); current && *current > 0) {
        m_current = *current;
        m_dayRates = rates.dayRates(rates.main);
    }
}

double Valuer::revalued(QStringView day, double amount, std::optional<double> ownMainAmount)
{
    return factorFrom(*m_current, ownMainAmount ? std::nullopt : rateOn(day), amount, ownMainAmount);
}

std::optional<double> Valuer::rateOn(QStringView day)
{
    const QStringView d = day.left(10);  // a day argument counts by its first 10 characters
    if (!m_last || d != m_lastDay) {
        m_lastDay = d;
        m_last = m_dayRates.at(d);
    }
    return *m_last;
}

SpendingValuation entryValuation(const SpendingEntry& e, Valuer& valuer)
{
    if (!e.foreignCurrency || !e.foreignAmount) {
        const QStringView day = e.foreignCurrency || !e.createdAt ? QStringView(e.date) : QStringView(*e.createdAt);
        return {valuer.factor(day, e.amount), {}, {}};
    }
    const QString& code = valuer.upperCode(*e.foreignCurrency);
    if (code != valuer.rates().main) return {valuer.factor(e.date, e.amount), std::abs(*e.foreignAmount), code};
    return {valuer.factor(e.date, e.amount, e.foreignAmount), {}, {}};
}

double rateFactor(QStringView day, const FxRates& rates, double amount, std::optional<double> ownMainAmount)
{
    return Valuer(rates).factor(day, amount, ownMainAmount);
}

SpendingValuation entryValuation(const SpendingEntry& e, const FxRates& rates)
{
    Valuer valuer(rates);
    return entryValuation(e, valuer);
}

SpendingValuation cardValuation(const Transaction& t, const CreditLine& line, const FxRates& rates)
{
    Valuer valuer(rates);
    return cardValuation(t, LineCurrency(line), valuer);
}

}  // namespace pennrook::model::spending
