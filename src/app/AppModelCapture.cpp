// Saving a captured transaction.
#include "app/AppModel.h"

#include "currency/FxContext.h"
#include "locale/BaseCurrency.h"
#include "model/capture/CaptureChanges.h"
#include "platform/AccountGeneration.h"

#include <cmath>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

// The largest base amount a capture may become: anything larger is a misread, not a purchase.
constexpr double kLargestCapture = 1e15;

}  // namespace

QCoro::Task<std::optional<QString>> AppModel::saveCapture(model::capture::CapturedTransaction capture)
{
    // Callers that name no place for failures get the window; the checks and the commit are in the
    // overload below.
    return saveCapture(std::move(capture), store::AppDataStore::FailureTold::window);
}

QCoro::Task<std::optional<QString>> AppModel::saveCapture(model::capture::CapturedTransaction capture,
                                                          store::AppDataStore::FailureTold told)
{
    if (!canEdit()) co_return std::nullopt;
    const platform::AccountGenerationGuard generation;
    // Missing, zero, negative, NaN and infinite amounts end here, before a quote is asked for.
    if (!capture.amount || !std::isfinite(*capture.amount) || !(*capture.amount > 0)) co_return std::nullopt;
    const QString code = capture.currency.value_or(locale::baseCurrencyCode()).toUpper();

    if (code != locale::baseCurrencyCode() && !m_isDemo) {
        QPointer<AppModel> self(this);
        auto refresh = m_outsideEffects.refreshQuotes(QList<QString>{QStringLiteral("fx:") + code});
        // The outcome of the refresh is not read: the rate looked up below decides whether the
        // save goes on. The model may be gone after this wait, hence the QPointer.
        co_await refresh;
        if (!self) co_return std::nullopt;
    }
    // The rate its figures are made and shown at: the user's own when set, else the quote.
    const auto rate = currency::idrPerUnit(code);
    if (!rate) co_return std::nullopt;
    const double base = *capture.amount * *rate;
    // 20 units at a rate of 16000 give a base of 320000. Two finite factors can still overflow to
    // infinity, so the product is tested too. Editing rights and the account are checked again
    // because either may have changed while the quote was fetched.
    if (!canEdit() || !generation.isCurrent() || !std::isfinite(base) || base > kLargestCapture) co_return std::nullopt;
    if (!m_store || !m_store->state()) co_return std::nullopt;

    const model::AppData& now = *m_store->state();
    const QString recordId = model::capture::recordId(capture.id);
    // The record id is made from the capture's id, so a capture the document already holds is
    // answered with its id and no second commit.
    if (model::capture::holdsRecord(now, recordId)) co_return recordId;
    const auto prepared = model::capture::prepareCapture(now, capture, code, base, m_clock.nowStamp());
    if (!prepared) co_return std::nullopt;
    Change change = [p = *prepared, rates = currency::FxContext::shared().rates()](const model::AppData& d) {
        return model::capture::savingCapture(d, p, rates);
    };
    const bool saved = co_await applyChange(std::move(change), told);
    co_return saved ? std::optional(recordId) : std::nullopt;
}

}  // namespace pennrook::app
