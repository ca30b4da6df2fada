#pragma once

#include "currency/FxRates.h"

#include <QtCore/QMutex>
#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace pennrook::currency {

// The name under which the change of the shared rates is announced.
inline constexpr char kFxRatesChangedNotification[] = "pennrook.fxRatesChanged";

// The exchange rates shared by the whole process.
//
// Readers on any thread take a snapshot under the lock (one reference count, whatever the size of
// the history) and compute on it. Writers build the new value under the lock and replace it only
// when it differs; `ratesChanged` ("pennrook.fxRatesChanged") is then emitted on the main thread
// after the lock is released.
class FxContext : public QObject {
    Q_OBJECT
public:
    explicit FxContext(QObject* parent = nullptr);
    // The one context, created on first use with "IDR" as main, no rates and today's day key. It
    // follows the display currency from then on.
    static FxContext& shared();

    std::shared_ptr<const FxRates> snapshot() const;
    FxRates rates() const { return *snapshot(); }

    // Builds the new rates from the held ones under the lock; replaces and announces them only when
    // they differ. Returns whether they changed. The builder must not call back into the context.
    bool update(const std::function<FxRates(const FxRates&)>& build);

    // Makes the display currency the main currency when the quotes know a rate for it, else "IDR".
    void applyDisplayCurrency(const QString& displayCurrencyCode);

    // How many times the rates changed: a view made from them tells by it whether they still stand.
    qint64 revision() const { return m_revision; }

Q_SIGNALS:
    void ratesChanged();

private:
    mutable QMutex m_mutex;
    std::shared_ptr<const FxRates> m_rates;
    qint64 m_revision = 0;  // main thread only
};

// One rate per currency at a time, for making a figure and for printing it. A figure in the main
// currency is made at `FxRates::currentRate`, where the user's own rate wins over every fetched one;
// money text and typed money take the same rate, so that an amount typed in the main currency reads
// back exactly whichever rate is set. Both read the shared rates and the quotes (main thread).
//
// Which currency is the display and main one stays the quotes' to say (a code they know a rate for);
// the rate it is taken at is the one below.
//
// IDR per unit of `code`: its own rate when the user set a usable one, else its quote; 1 for IDR.
std::optional<double> idrPerUnit(const QString& code);
// Display-currency units per IDR for `code` (the reciprocal of the above), from the quotes' cache
// when no own rate is set.
std::optional<double> displayRateFor(const QString& code);

}  // namespace pennrook::currency
