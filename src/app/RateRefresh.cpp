#include "app/RateRefresh.h"

#include "app/AppModel.h"
#include "platform/AsyncSleep.h"
#include "store/prices/FxHistory.h"
#include "store/prices/PriceService.h"

namespace pennrook::app {

RateRefreshServices RateRefreshServices::shared()
{
    return {&store::FxHistory::shared(), &store::PriceService::shared()};
}

QCoro::Task<> refreshRatesOnDataChange(QPointer<AppModel> model, platform::CancellationToken cancel,
                                       RateRefreshServices services, std::chrono::milliseconds poll)
{
    if (!model) co_return;
    if (model->isDemo() || !model->store()) {
        services.history->recordQuotes();
        co_return;
    }

    QPointer<store::AppDataStore> S(model->store());
    // At most 60 sleeps: the first check is made at once, and a check after the 60th sleep ends
    // the wait whatever it finds.
    int polls = 0;
    const auto waiting = [&S] { return S && !S->state() && !S->loadError(); };
    while (waiting() && !cancel.isCancelled()) {
        (void)co_await platform::sleepFor(poll, cancel);
        if (polls++ > 58) break;
    }

    if (cancel.isCancelled()) co_return;
    if (!model || !model->store() || model->store() != S.data()) co_return;
    if (!S->isSessionCurrent() || !S->state()) co_return;

    co_await services.history->refresh(S);
    if (cancel.isCancelled() || !S) co_return;
    // New values go in through the model, so a lock that came on meanwhile holds them back.
    store::PriceService::DirectApply apply = [model] { return applyPricesThrough(model); };
    co_await services.prices->refreshIfStale(S, std::move(apply));
}

RateRefreshRunner::RateRefreshRunner(AppModel& model, std::chrono::milliseconds delay, RateRefreshServices services,
                                     QObject* parent)
    : QObject(parent), m_model(&model), m_delay(delay), m_services(services)
{
    // Another account (or none): rates for its document. The price service reads the account's own
    // dismissals by itself.
    connect(&model, &AppModel::storeChanged, this, [this] { start(); });
}

RateRefreshRunner::~RateRefreshRunner() { m_task.cancel(); }

void RateRefreshRunner::start()
{
    m_task.cancel();
    m_task = platform::SharedTask<>::start([this](platform::CancellationToken cancel) { return run(std::move(cancel)); });
}

QCoro::Task<> RateRefreshRunner::run(platform::CancellationToken cancel)
{
    QPointer<RateRefreshRunner> self(this);
    if (m_delay.count() > 0 && m_model && !m_model->isDemo()) {
        auto slept = co_await platform::sleepFor(m_delay, cancel);
        if (!slept || !self) co_return;
    }
    if (!self) co_return;
    co_await refreshRatesOnDataChange(m_model, cancel, m_services);
}

void loadCurrencyHistory() { store::FxHistory::shared(); }

}  // namespace pennrook::app

#include "moc_RateRefresh.cpp"
