#pragma once

#include "model/admin/AdminDisplayCurrency.h"

#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <optional>

namespace pennrook::app {

// The console's display currency as its views reach it: the administrator's choice between rupiah
// and US dollars, the US dollar quote in use and its freshness, and the fetch of a new one.
class AdminCurrencyAccess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual model::admin::AdminCurrency currency() const = 0;
    virtual std::optional<model::admin::AdminExchangeQuote> quote() const = 0;
    virtual std::optional<QDateTime> fetchedAt() const = 0;
    virtual bool isRefreshing() const = 0;
    // The last fetch of the quote failed (the quote in use, if any, is then an older one).
    virtual bool hasError() const = 0;
    // The quote shown is not a fresh one: marked stale, six hours old or more, or kept after a
    // failed fetch.
    virtual bool usesLastAvailableRate() const = 0;
    // Keeps the choice for the next run; fetches nothing.
    virtual void setCurrency(model::admin::AdminCurrency currency) = 0;
    // Brings the quote up to date while dollars are shown (`force`: even a fresh one). Never fails.
    virtual QCoro::Task<> refresh(bool force) = 0;

    // What every amount of the console is formatted with.
    model::admin::AdminCurrencyDisplay display() const { return {currency(), quote()}; }

Q_SIGNALS:
    // Any of the above changed.
    void changed();
};

}  // namespace pennrook::app
