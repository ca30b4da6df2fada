#pragma once

#include "interface/AreaContext.h"

#include <QCoro/QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

namespace pennrook::currency {
class FxContext;
}
namespace pennrook::app {
class PriceQuotes;
class RateHistory;
}  // namespace pennrook::app

// The two changes the currency page makes: choosing the main currency, and keeping the user's own
// amounts exact in it. Both run on the GUI thread and are not tied to the page that starts them:
// they finish after it closed, and report a failure as a text key (nothing on success).
namespace pennrook::settings {

// The services the changes use: the process's own unless a test hands in its own.
struct CurrencyServices {
    app::PriceQuotes* prices = nullptr;
    app::RateHistory* history = nullptr;
    currency::FxContext* context = nullptr;

    app::PriceQuotes& priceService() const;
    app::RateHistory& fxHistory() const;
    currency::FxContext& fxContext() const;
};

// Makes `code` the display currency and the document's main currency once a rate for it is known
// (fetched first, except in demonstration mode, which never asks the server). Without a rate
// nothing changes and "audit.currencyUnavailable" comes back.
QCoro::Task<std::optional<QString>> applyMainCurrency(app::AreaContext& app, CurrencyServices services, QString code);

// The per-account preference that hides the exact-currency offer for good.
QString exactDismissedKey();
bool exactOfferDismissed();
void dismissExactOffer();

// Whether the offer applies: a loaded document that still keeps own records in the base currency
// alone while the display currency is another one.
bool showsExactOffer(const app::AreaContext& app);

// Gives the user's own records kept only in the base currency their amounts in the display
// currency. The document as it stands is first copied into the per-user backups folder; when that
// copy cannot be written nothing changes and "nav.saveNotReady" comes back. Rates are refreshed
// first, except in demonstration mode.
QCoro::Task<std::optional<QString>> switchToExactCurrency(app::AreaContext& app, CurrencyServices services);

}  // namespace pennrook::settings
