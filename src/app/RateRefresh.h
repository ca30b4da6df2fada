#pragma once

#include "platform/Cancellation.h"
#include "platform/SharedTask.h"

#include <QCoro/QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <chrono>

namespace pennrook::store {
class FxHistory;
class PriceService;
}  // namespace pennrook::store

namespace pennrook::app {

class AppModel;

// The services the rate refresh uses (the shared ones unless a test hands in its own).
struct RateRefreshServices {
    store::FxHistory* history = nullptr;
    store::PriceService* prices = nullptr;
    static RateRefreshServices shared();
};

// Once the signed-in account's document has loaded: exchange rates and their history for the
// currencies it uses, then an automatic full price refresh (skipped by the price service within
// 300 s of the last one for the same display currency). In demonstration mode, or without a data
// store, only the shared rates are rebuilt from the cached quotes.
//
// Waits for the document by looking every 0.5 s, at most 60 times; ends without refreshing when
// cancelled, when the store was replaced or its session ended meanwhile, or when no document
// arrived (a load error ends the wait at once).
QCoro::Task<> refreshRatesOnDataChange(QPointer<AppModel> model, platform::CancellationToken cancel,
                                       RateRefreshServices services = RateRefreshServices::shared(),
                                       std::chrono::milliseconds poll = std::chrono::milliseconds(500));

// Starts the rate refresh whenever the model binds another account's store (after `delay`, which
// the main window sets to a minute outside demonstration mode), cancelling the one still waiting,
// and shows the active account's price dismissals only.
class RateRefreshRunner : public QObject {
    Q_OBJECT
public:
    RateRefreshRunner(AppModel& model, std::chrono::milliseconds delay, RateRefreshServices services = RateRefreshServices::shared(),
                      QObject* parent = nullptr);
    ~RateRefreshRunner() override;

    // Starts a run now (cancelling one that waits).
    void start();
    // The run started last (awaitable by tests).
    const platform::SharedTask<>& task() const { return m_task; }

private:
    QCoro::Task<> run(platform::CancellationToken cancel);

    QPointer<AppModel> m_model;
    std::chrono::milliseconds m_delay;
    RateRefreshServices m_services;
    platform::SharedTask<> m_task;
};

// Loads the rate history on disk into the shared rates, so amounts of past days convert at their
// day's rate from the start (the stores' effects hand each document's currencies to the same
// history). Called once at start-up, before the first store.
void loadCurrencyHistory();

}  // namespace pennrook::app
