/*
 * Switches the main currency, or rewrites the user's records to hold amounts in the display
 * currency, as coroutines that refresh rates first. Both take the same path: fetch rates over an
 * await unless the session is a demo, check that the application still stands, then hand
 * applyChange a function that turns the document it is given into the new one. The optional text
 * they return is the key of the failure to show. Beside them sits the dismissed flag of the
 * exact-currency offer, kept in the user defaults under a key per account.
 */
#include "settings/CurrencySettingsActions.h"

#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "locale/BaseCurrency.h"
#include "model/currency/CurrencySettings.h"
#include "model/assets/Valuation.h"
#include "model/document/AppData.h"
#include "platform/UserDefaults.h"
#include "interface/AppEvents.h"
#include "interface/DocumentActions.h"
#include "interface/DocumentView.h"
#include "interface/LocalAccountData.h"
#include "interface/SessionState.h"
#include "interface/PriceQuotes.h"
#include "interface/RateHistory.h"
#include "locale/AmountDisplayStore.h"

namespace pennrook::settings {

namespace {

// Symbol under which a currency's rate is requested from the quotes: "eur" becomes "fx:EUR", so
// the case of the given code does not matter.
QString fxSymbol(const QString& code) { return QStringLiteral("fx:") + code.toUpper(); }

}  // namespace

app::PriceQuotes& CurrencyServices::priceService() const { return prices ? *prices : app::PriceQuotes::shared(); }
app::RateHistory& CurrencyServices::fxHistory() const { return history ? *history : app::RateHistory::shared(); }
currency::FxContext& CurrencyServices::fxContext() const { return context ? *context : currency::FxContext::shared(); }

QCoro::Task<std::optional<QString>> applyMainCurrency(app::AreaContext& app, CurrencyServices services, QString code)
{
    // The application may go while the rates are fetched.
    const QPointer<app::AppEvents> alive(&app.events());
    // Demonstration data never reach the server, prices included: only rates already held count.
    if (code != locale::baseCurrencyCode() && !app.session().isDemo()) {
        auto refresh = services.priceService().refresh({fxSymbol(code)});
        co_await std::move(refresh);
        if (!alive) co_return std::nullopt;
    }
    // Whether the currency can be shown at all is the quotes' to say (an own rate gives its figures
    // their rate, not the display its currency).
    if (!model::assets::quoteFxRate(locale::baseCurrencyCode(), code, services.priceService().quotes(), {}))
        co_return QStringLiteral("audit.currencyUnavailable");

    // Set before the document is looked at, so the display follows the choice even with no
    // document or with one that cannot be edited.
    locale::AmountDisplayStore::shared().setCurrencyCode(code);

    // Looked up after the await, because the document may have been swapped while the rates were
    // on their way.
    app::DocumentView* store = app.document();
    if (!store) co_return std::nullopt;
    if (store->state() && store->state()->mainCurrency == code) co_return std::nullopt;
    if (!app.session().canEdit()) co_return std::nullopt;
    app::DocumentChange change = [code](const model::AppData& data) {
        return std::optional(model::currency::withMainCurrency(data, code));
    };
    co_await app.documentActions().applyChange(std::move(change));
    co_return std::nullopt;
}

QString exactDismissedKey()
{
    return QStringLiteral("currency.exactDismissed.") + app::activeAccountKeyOrSignedOut();
}

bool exactOfferDismissed() { return platform::UserDefaults::standard().boolValue(exactDismissedKey(), false); }

void dismissExactOffer() { platform::UserDefaults::standard().setBool(exactDismissedKey(), true); }

bool showsExactOffer(const app::AreaContext& app)
{
    const app::DocumentView* store = app.document();
    if (!store || !store->state()) return false;
    return model::currency::hasConvertibleRecords(*store->state(), currency::displayCurrencyCode(), store->accountId());
}

QCoro::Task<std::optional<QString>> switchToExactCurrency(app::AreaContext& app, CurrencyServices services)
{
    // The application may go while the rates are fetched.
    const QPointer<app::AppEvents> alive(&app.events());
    QPointer<app::DocumentView> store = app.document();
    if (!store || !store->state()) co_return std::nullopt;
    const model::AppData before = *store->state();
    const QString code = currency::displayCurrencyCode();

    if (!app.session().isDemo()) {
        auto quotes = services.priceService().refresh({fxSymbol(code)});
        co_await std::move(quotes);
        // Either may have gone during the await, so both are tested after each one before `app` or
        // `store` is used again.
        if (!alive || !store) co_return std::nullopt;
        auto history = services.fxHistory().refreshRatesInUse(store);
        co_await std::move(history);
        if (!alive || !store) co_return std::nullopt;
    }

    // The copy must exist before anything is rewritten: without it the user has no way back.
    if (!app::writeCurrencySwitchBackup(before, code)) co_return QStringLiteral("nav.saveNotReady");

    // Read after both refreshes so that the conversion works with what they brought; in a demo
    // these are the rates already held.
    const currency::FxRates rates = services.fxContext().rates();
    const std::optional<qint64> accountId = store->accountId();
    // The backup covers the document seen at the start, so a different one opened since then must
    // not be rewritten.
    if (!alive || !app.session().canEdit() || app.document() != store.data()) co_return std::nullopt;
    app::DocumentChange change = [code, rates, accountId](const model::AppData& data) {
        return std::optional(model::currency::applyingExactCurrency(data, code, rates, accountId));
    };
    co_await app.documentActions().applyChange(std::move(change));
    co_return std::nullopt;
}

}  // namespace pennrook::settings
