#pragma once

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {

// A price quote as the exchange-rate code reads it: "fx:" + code quotes give the IDR price of one
// unit of that currency.
struct FxQuote {
    std::optional<double> price;
    QString status;  // "stale" marks an old price
    bool operator==(const FxQuote&) const = default;
};
using FxQuoteMap = QHash<QString, FxQuote>;  // by instrument symbol

// A rate taken from the quotes, with whether it rests on a stale quote.
struct QuotedRate {
    double rate = 0;
    bool stale = false;
};

// The IDR price of one unit of a currency from the quotes: 1 for IDR; nothing without a usable
// "fx:" quote (missing, not finite, or not above zero).
std::optional<QuotedRate> rateToIDR(const QString& code, const FxQuoteMap& quotes);
// Units of `target` per unit of `source`; equal codes give 1. From "IDR" to the display currency
// it is the display rate (display-currency units per IDR).
std::optional<QuotedRate> fxRate(const QString& source, const QString& target, const FxQuoteMap& quotes);

// The price quotes that money text converts with, held on the main thread. The price service
// stores every refresh here; views redraw on `quotesChanged`.
class FxQuotes : public QObject {
    Q_OBJECT
public:
    explicit FxQuotes(QObject* parent = nullptr);
    static FxQuotes& shared();

    const FxQuoteMap& quotes() const { return m_quotes; }
    // Replaces the quotes; signals only a real change.
    void setQuotes(FxQuoteMap quotes);

    // The display rate for a currency code (display-currency units per IDR), cached per quote set
    // because money text asks for it for every amount drawn.
    std::optional<double> idrTo(const QString& code) const;

Q_SIGNALS:
    void quotesChanged();

private:
    FxQuoteMap m_quotes;
    mutable QHash<QString, std::optional<double>> m_idrTo;
};

}  // namespace pennrook::currency
