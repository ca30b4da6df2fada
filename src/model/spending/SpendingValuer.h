#pragma once

// The valuation of many records in one pass (the spending list's), by the rule of
// SpendingValuation.h. Inside the spending model only.

#include "currency/CardCurrency.h"
#include "currency/FxRates.h"
#include "model/document/CreditLine.h"
#include "model/document/SpendingEntry.h"
#include "model/spending/SpendingValuation.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <cmath>
#include <optional>

namespace pennrook::model::spending {

// `rateFactor` for many records: the main currency's rates are looked up once, and the rate of a
// day once for a run of records of that day (records are mostly stored in day order).
class Valuer {
public:
    explicit Valuer(const pennrook::currency::FxRates& rates);

    const pennrook::currency::FxRates& rates() const { return m_rates; }

    // `code` in upper case; entries typed in a currency mostly share a few codes, upper-cased once.
    const QString& upperCode(const QString& code)
    {
        if (!m_lastCode || code != *m_lastCode) {
            m_lastCode = code;
            m_lastUpper = code.toUpper();
        }
        return m_lastUpper;
    }

    // Without a rate of the main currency every factor is 1, as for nearly every record of a
    // document kept in rupiah: that answer is given where the record is read.
    [[gnu::always_inline]] double factor(QStringView day, double amount, std::optional<double> ownMainAmount = std::nullopt)
    {
        if (!m_current) return 1;
        return revalued(day, amount, ownMainAmount);
    }

private:
    [[gnu::noinline]] double revalued(QStringView day, double amount, std::optional<double> ownMainAmount);
    std::optional<double> rateOn(QStringView day);

    const pennrook::currency::FxRates& m_rates;
    std::optional<double> m_current;
    pennrook::currency::FxRates::DayRates m_dayRates;
    QStringView m_lastDay;
    std::optional<std::optional<double>> m_last;
    std::optional<QString> m_lastCode;
    QString m_lastUpper;
};

SpendingValuation entryValuation(const SpendingEntry& entry, Valuer& valuer);

// What valuing a line's transactions needs of the line, worked out once per line.
struct LineCurrency {
    explicit LineCurrency(const CreditLine& line)
        : card{line.currency}, code(line.currency ? std::optional(line.currency->toUpper()) : std::nullopt)
    {
    }
    pennrook::currency::CardCurrency card;
    std::optional<QString> code;  // upper case
};

[[gnu::always_inline]] inline SpendingValuation cardValuation(const Transaction& t, const LineCurrency& line, Valuer& valuer)
{
    if (!line.code) {
        const QStringView day = t.createdAt ? QStringView(*t.createdAt) : QStringView(t.date);
        return {valuer.factor(day, t.amount), {}, {}};
    }
    const double own = line.card.amountInCardCurrency(t.amount, t.currencyAmount, t.date, valuer.rates());
    if (*line.code != valuer.rates().main) return {valuer.factor(t.date, t.amount), std::abs(own), *line.code};
    return {valuer.factor(t.date, t.amount, own), {}, {}};
}

}  // namespace pennrook::model::spending
