// Saving a captured transaction, and deleting a card with what belongs to it outside the document.
#include "app/AppModel.h"

#include "currency/FxContext.h"
#include "currency/FxQuotes.h"
#include "locale/BaseCurrency.h"
#include "model/capture/CaptureChanges.h"
#include "model/document/TransactionLinks.h"
#include "platform/AccountGeneration.h"
#include "platform/UserDefaults.h"
#include "server/LocalAccountStorage.h"

#include <cmath>

namespace pennrook::app {

using Change = store::AppDataStore::Change;

namespace {

// The largest base amount a capture may become: anything larger is a misread, not a purchase.
constexpr double kLargestCapture = 1e15;

}  // namespace

QCoro::Task<std::optional<QString>> AppModel::saveCapture(model::CapturedTransaction capture)
{
    if (!canEdit()) co_return std::nullopt;
    const platform::AccountGenerationGuard generation;
    if (!capture.amount || !std::isfinite(*capture.amount) || !(*capture.amount > 0)) co_return std::nullopt;
    const QString code = capture.currency.value_or(locale::baseCurrencyCode()).toUpper();

    if (code != locale::baseCurrencyCode() && !m_isDemo) {
        QPointer<AppModel> self(this);
        auto refresh = m_outsideEffects.refreshQuotes(QList<QString>{QStringLiteral("fx:") + code});
        co_await refresh;
        if (!self) co_return std::nullopt;
    }
    const auto rate = currency::rateToIDR(code, currency::FxQuotes::shared().quotes());
    if (!rate) co_return std::nullopt;
    const double base = *capture.amount * rate->rate;
    if (!canEdit() || !generation.isCurrent() || !std::isfinite(base) || base > kLargestCapture) co_return std::nullopt;
    if (!m_store || !m_store->state()) co_return std::nullopt;

    const model::AppData& now = *m_store->state();
    const QString recordId = model::CaptureChanges::recordId(capture.id);
    if (model::CaptureChanges::holdsRecord(now, recordId)) co_return recordId;
    const auto prepared = model::CaptureChanges::prepare(now, capture, code, base, m_clock.nowStamp());
    if (!prepared) co_return std::nullopt;
    Change change = [p = *prepared, rates = currency::FxContext::shared().rates()](const model::AppData& d) {
        return model::CaptureChanges::saving(d, p, rates);
    };
    const bool saved = co_await applyChange(std::move(change));
    co_return saved ? std::optional(recordId) : std::nullopt;
}

QCoro::Task<bool> AppModel::deleteCard(model::CreditLine card)
{
    const platform::AccountGenerationGuard generation;
    const bool demo = m_isDemo;
    Change change = [id = card.id](const model::AppData& d) { return model::TransactionLinks::deleteLine(id, d); };
    const bool deleted = co_await applyChange(std::move(change));
    if (!deleted) co_return false;
    // Demonstration cards own nothing outside the document; and what belongs to an account that was
    // signed out or switched meanwhile is no longer this session's to clear.
    if (demo || !generation.isCurrent()) co_return true;

    m_outsideEffects.deleteUploadedCardArt(card.imageUrl);
    if (const auto account = platform::UserDefaults::standard().stringValue(server::LocalAccountStorage::kActiveAccountKey))
        m_outsideEffects.deleteSecureCardDetails(card.id, *account);
    for (const model::Transaction& t : card.transactions) m_outsideEffects.removeCaptureRecord(t.id);
    co_return true;
}

}  // namespace pennrook::app
