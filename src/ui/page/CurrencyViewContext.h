#pragma once

#include "currency/FxContext.h"
#include "model/document/AppDataFwd.h"
#include "interface/DocumentView.h"
#include "interface/PriceQuotes.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

#include <optional>

namespace pennrook::app {
class AreaContext;
}

namespace pennrook::features {

// What the currency views read and call: the app's parts for changes (none: a read-only view, as in
// the gallery), the account's store for the document, and the price service and shared rates (the
// process's own unless given).
struct CurrencyViewContext {
    app::AreaContext* app = nullptr;
    QPointer<app::DocumentView> store;
    app::PriceQuotes* priceService = nullptr;
    currency::FxContext* fxContext = nullptr;

    app::PriceQuotes& prices() const { return priceService ? *priceService : app::PriceQuotes::shared(); }
    currency::FxContext& context() const { return fxContext ? *fxContext : currency::FxContext::shared(); }
    currency::FxRates rates() const { return *context().snapshot(); }
    std::optional<model::AppData> document() const;
    bool isDemo() const;
};

// Calls `refresh` whenever what currency views draw from changes: the document, the shared rates,
// the quotes, the display settings and the theme; in a page that is hidden, once when it is shown
// again (followWhileShown).
void followCurrencyInputs(QWidget* view, const CurrencyViewContext& context, std::function<void()> refresh);

}  // namespace pennrook::features
