/*
 * Keeps the process-wide rates as an immutable value behind a shared pointer and picks the rate
 * for converting to or from the base currency. Changes go through update(), which swaps the
 * pointer, so a snapshot taken earlier keeps its old value. The two rate lookups ask the user's
 * own rates first and the quotes in FxQuotes second.
 */
#include "currency/FxContext.h"

#include "currency/FxQuotes.h"
#include "locale/AmountDisplayStore.h"
#include "locale/BaseCurrency.h"
#include "locale/SharedStore.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace pennrook::currency {

FxContext::FxContext(QObject* parent) : QObject(parent)
{
    FxRates initial;
    initial.todayDate = FxRates::dayKey(QDateTime::currentDateTime());
    // Set from the start, so the pointer is never null: update() and rates() dereference it
    // unchecked.
    m_rates = std::make_shared<const FxRates>(std::move(initial));
    // Connected first, so that anyone told of a change reads the new revision.
    connect(this, &FxContext::ratesChanged, this, [this] { ++m_revision; });
}

FxContext& FxContext::shared()
{
    static FxContext* const context = [] {
        FxContext* c = &locale::sharedStore<FxContext>();
        // Every assignment of the display currency is passed on, on the main thread.
        QObject::connect(&locale::AmountDisplayStore::shared(), &locale::AmountDisplayStore::displayCurrencyAssigned,
                         c, [c](const QString& code) { c->applyDisplayCurrency(code); });
        return c;
    }();
    return *context;
}

std::shared_ptr<const FxRates> FxContext::snapshot() const
{
    QMutexLocker lock(&m_mutex);
    return m_rates;
}

bool FxContext::update(const std::function<FxRates(const FxRates&)>& build)
{
    {
        // The inner scope releases the lock before the signal. A slot calling snapshot() would
        // otherwise wait for a mutex its own thread holds.
        QMutexLocker lock(&m_mutex);
        FxRates next = build(*m_rates);
        if (next == *m_rates) return false;
        m_rates = std::make_shared<const FxRates>(std::move(next));
    }
    // Announced on the main thread, where the stores that drop their caches live.
    if (QThread::currentThread() == thread())
        Q_EMIT ratesChanged();
    else
        QMetaObject::invokeMethod(this, &FxContext::ratesChanged, Qt::QueuedConnection);
    // After a call from another thread the signal may still be queued here, so `m_revision` can
    // lag behind this result.
    return true;
}

namespace {

std::optional<double> ownRate(const QString& code)
{
    // Held in a local so that the table the iterator points into outlives a concurrent update().
    const std::shared_ptr<const FxRates> rates = FxContext::shared().snapshot();
    if (rates->own.isEmpty()) return std::nullopt;
    const auto it = rates->own.constFind(code.toUpper());
    if (it == rates->own.cend() || !isUsableRate(*it)) return std::nullopt;
    return *it;
}

}  // namespace

std::optional<double> idrPerUnit(const QString& code)
{
    if (code.compare(locale::baseCurrencyCode(), Qt::CaseInsensitive) == 0) return 1.0;
    if (const auto own = ownRate(code)) return own;
    if (const auto quoted = rateToIDR(code, FxQuotes::shared().quotes())) return quoted->rate;
    return std::nullopt;
}

std::optional<double> displayRateFor(const QString& code)
{
    if (code.compare(locale::baseCurrencyCode(), Qt::CaseInsensitive) == 0) return 1.0;
    // An own rate of 16000 IDR per unit gives 1 / 16000 = 0.0000625 units per IDR.
    if (const auto own = ownRate(code)) return 1.0 / *own;
    return FxQuotes::shared().idrTo(code);
}

void FxContext::applyDisplayCurrency(const QString& displayCurrencyCode)
{
    const QString code = displayCurrencyCode.toUpper();
    // Worked out before update(), so the builder only copies and sets `main` under the lock.
    const bool known = fxRate(locale::baseCurrencyCode(), code, FxQuotes::shared().quotes()).has_value();
    update([&](const FxRates& held) {
        FxRates next = held;
        next.main = known ? code : locale::baseCurrencyCode();
        return next;
    });
}

}  // namespace pennrook::currency

#include "moc_FxContext.cpp"
