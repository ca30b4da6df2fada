#pragma once

#include "currency/FxRates.h"
#include "currency/MoneyText.h"

#include <QtCore/QString>

#include <optional>

// Conversions of card lines held in a currency of their own. A card's amounts are stored in IDR
// beside an optional amount in the card's currency; these functions take the fields they need, so
// the document's card records stay in the model and forward to them.
namespace pennrook::currency {

// The currency facts of one card line: its currency (any letter case; none means IDR amounts).
struct CardCurrency {
    std::optional<QString> currency;

    // A transaction's amount in the card's currency: the stored currency amount when it is set and
    // finite, else the base amount converted at the rate of the transaction's day.
    double amountInCardCurrency(double amount, std::optional<double> currencyAmount, QStringView date,
                                const FxRates& rates) const;
    // The limit in the card's currency, converted at the rate of the day the card was created.
    double limitInCardCurrency(double totalLimit, std::optional<double> currencyLimit, QStringView createdAt,
                               const FxRates& rates) const;
    // The currency amount to store for a transaction that lacks one (the stored one otherwise);
    // nothing when no rate is known for its day.
    std::optional<double> filledCurrencyAmount(double amount, std::optional<double> currencyAmount, QStringView date,
                                               const FxRates& rates) const;
    // The currency limit that goes with a new base limit: converted at the current rate, else the
    // old one kept.
    std::optional<double> currencyLimitFor(double newLimit, std::optional<double> oldCurrencyLimit,
                                           const FxRates& rates) const;

    // A transaction's value at today's rate, for totals in which foreign spending follows the rate
    // of now rather than of its day. Build once per card and add up over the transactions.
    class CurrentRateValuer {
    public:
        double value(double amount, std::optional<double> currencyAmount, QStringView date) const;

    private:
        friend struct CardCurrency;
        QString m_code;   // upper case; empty for a card without a currency
        std::optional<double> m_factor;
        FxRates::DayRates m_dayRates;
    };
    CurrentRateValuer currentRateValuer(const FxRates& rates) const;

    // A base amount in the card's currency, or the display money text when the card is in the
    // main currency or has none. Reads the shared rates (main thread).
    QString formatAmount(double base) const;
    // Units of the card's currency per IDR for typed card amounts; the display rate for a card
    // without a currency or without a known rate.
    double entryRate() const;
    // A transaction of a foreign-currency card shown in the main currency at the rate of its day,
    // without a sign; nothing for a card in the main currency or without one.
    std::optional<QString> mainAmountHint(double amount, QStringView date) const;
};

}  // namespace pennrook::currency
