/*
 * Builds an effects table in which every part can be called, so no caller has to test for an empty
 * std::function first.
 */
#include "interface/OutsideEffects.h"

namespace pennrook::app {

namespace {

void noCardArtService(const std::optional<QString>&) {}
void noCardDetailsKeychain(const QString&, const QString&) {}
void noCaptureStore(const QString&) {}
QCoro::Task<> noPriceService(QList<QString>)
{
    co_return;
}
QList<model::assets::PendingUpdate> noPriceUpdates(const QList<model::Asset>&)
{
    return {};
}
// Completes without running the callback, so an awaiting caller resumes with nothing applied.
QCoro::Task<> noFullPriceRefresh(store::AppDataStore*, bool, std::function<QCoro::Task<>()>)
{
    co_return;
}
bool reviewedPrices()
{
    return false;
}

}  // namespace

OutsideEffects OutsideEffects::none()
{
    // A part added to the struct needs its own line here: left empty, it throws
    // std::bad_function_call when called.
    OutsideEffects e;
    e.deleteUploadedCardArt = noCardArtService;
    e.deleteSecureCardDetails = noCardDetailsKeychain;
    e.removeCaptureRecord = noCaptureStore;
    e.refreshQuotes = noPriceService;
    e.changedValuations = noPriceUpdates;
    e.pendingUpdates = noPriceUpdates;
    e.appliesPricesDirectly = reviewedPrices;
    e.refreshAllPrices = noFullPriceRefresh;
    return e;
}

}  // namespace pennrook::app
