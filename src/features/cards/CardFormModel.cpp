/*
 * Holds the state of the card and cash wallet sheets and carries out their slow work as
 * coroutines: fetching rates, importing a photo and saving. Edits change the state and emit
 * `changed`, after which the sheet reads the state and the checks again. The checks build a fresh
 * context from the current rates and document on each call. Since a form may be destroyed during
 * any wait, each coroutine holds a guarded pointer and tests it before touching members again.
 * Both saves work out the change before waiting and apply it to the document handed to them,
 * comparing against the state the form opened with.
 */
#include "features/cards/CardFormModel.h"

#include "interface/AreaContext.h"
#include "interface/CardActions.h"
#include "interface/DocumentActions.h"
#include "interface/DocumentView.h"
#include "interface/OutsideEffects.h"
#include "interface/RecordSave.h"
#include "interface/SessionState.h"
#include "interface/CardPictures.h"
#include "currency/FxContext.h"
#include "currency/MoneyText.h"
#include "platform/AccountGeneration.h"
#include "platform/PoolWork.h"
#include "locale/Localize.h"

#include <QtCore/QFile>
#include <QtCore/QUuid>

namespace pennrook::features {

namespace {

// Returns nothing without a context or an open document, so the forms' rules have to cope with a
// missing document.
std::optional<model::AppData> documentOf(const app::AreaContext* model)
{
    if (!model || !model->document()) return std::nullopt;
    return model->document()->state();
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The quote symbol is the upper-case code behind a prefix: "eur" asks for "fx:EUR".
QCoro::Task<> refreshRate(app::AreaContext* model, QString code)
{
    if (!model || model->session().isDemo()) co_return;
    QList<QString> symbols = {QStringLiteral("fx:") + code.toUpper()};
    co_await model->outsideEffects().refreshQuotes(std::move(symbols));
}

bool rateKnown(const QString& code)
{
    return currency::FxContext::shared().snapshot()->currentRate(code).has_value();
}

}  // namespace

// ---- the rate check both forms share -------------------------------------------------------------

void RateCheckingForm::clearRateCurrency()
{
    m_rateCurrency.reset();
    Q_EMIT rateCurrencyChanged();
}

// The outcome of the refresh is not looked at, only whether a rate exists afterwards, so an
// earlier rate is enough when the refresh brings nothing. The final `changed` is sent either way,
// because the form's checks read the rates and may now answer differently.
QCoro::Task<> RateCheckingForm::checkRate(QString code)
{
    QPointer<RateCheckingForm> self(this);
    co_await refreshRate(m_app, code);
    if (!self) co_return;
    if (!rateKnown(code)) {
        m_rateCurrency = code;
        Q_EMIT rateCurrencyChanged();
    }
    Q_EMIT changed();
}

// ---- the card form -------------------------------------------------------------------------------

CardFormModel::CardFormModel(app::AreaContext& app, std::optional<model::CreditLine> existing,
                             model::CreditLineType type, bool cashMode, QObject* parent)
    : RateCheckingForm(app, parent)
{
    m_state = model::cards::initialCardForm(existing, type, cashMode, context());
    // The baseline for `save`, which compares the edited state with it; it must not follow later
    // edits.
    m_opening = m_state;
    // One thread means photos are prepared one after another. The pool belongs to the form, and
    // its destructor waits for a job that is still running.
    m_preparation.setMaxThreadCount(1);
}

model::cards::CardFormContext CardFormModel::context() const
{
    return model::cards::CardFormContext::current(currency::FxContext::shared().snapshot(), documentOf(m_app),
                                                  m_app ? m_app->cards().cardArtServer() : QUrl());
}

bool CardFormModel::canSave() const
{
    return !m_saving && model::cards::canSaveCard(m_state, context());
}

std::optional<QString> CardFormModel::amountIssue() const { return model::cards::cardAmountIssue(m_state, context()); }

// The handlers run only for fields that the edit really changed, and `changed` is emitted once,
// after them, so listeners see the filtered values and not the raw input.
void CardFormModel::edit(const std::function<void(model::cards::CardFormState&)>& edit)
{
    const model::cards::CardFormState before = m_state;
    // The parameter hides the method of the same name, so this runs the caller's function and does
    // not recurse.
    edit(m_state);
    if (m_state.last4 != before.last4) {
        const QString filtered = model::cards::last4Filter(m_state.last4);
        if (filtered != m_state.last4) m_state.last4 = filtered;
    }
    if (m_state.expiry != before.expiry) {
        const QString normalised = model::cards::cardExpiryText(m_state.expiry);
        if (normalised != m_state.expiry) m_state.expiry = normalised;
    }
    if (m_state.type != before.type) model::cards::cardTypeChanged(m_state, documentOf(m_app));
    Q_EMIT changed();
}

void CardFormModel::useCatalogueArt(const model::cards::CardArtOption& option)
{
    model::cards::useCatalogueArt(m_state, option, context().serverBase);
    Q_EMIT changed();
}

void CardFormModel::removeArt()
{
    model::cards::removeCardArt(m_state);
    Q_EMIT changed();
}

void CardFormModel::pickCurrency(const QString& code)
{
    const bool check = model::cards::pickCardCurrency(m_state, code, currency::displayCurrencyCode());
    Q_EMIT changed();
    // Not awaited: the pick is announced at once, and the check reports later through its own
    // signals.
    if (check) checkRate(code);
}

// Each way out with the form still alive has to pass through `finish`, or `processingPhoto` would
// stay set and the sheet would look busy for good. There are up to three waits, for preparation,
// upload and cache, and each is followed by a test that the form still exists.
QCoro::Task<> CardFormModel::importPhoto(QString filePath)
{
    QPointer<CardFormModel> self(this);
    // Taken before the first wait, so that it stands for the account that was signed in when the
    // import began.
    const platform::AccountGenerationGuard generation;
    m_state.photoError.reset();
    m_state.processingPhoto = true;
    Q_EMIT changed();
    auto finish = [&] {
        if (!self) return;
        m_state.processingPhoto = false;
        Q_EMIT changed();
    };

    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_state.photoError = locale::localize(u"mac.fileCouldnTBeOpened");
        finish();
        co_return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // The budget is worked out here, before the job starts, and the job gets copies, so the pool
    // thread never touches the form or the document.
    const qsizetype budget = model::cards::photoByteBudget(documentOf(m_app), m_state.existing);
    auto prepare = [bytes, budget] { return app::CardPhoto::prepare(bytes, budget); };
    const auto prepared = co_await platform::runInPool(m_preparation, std::move(prepare));
    if (!self) co_return;
    if (!prepared) {
        m_state.photoError = locale::localize(u"mac.fileIsnTPhotoPennrook");
        finish();
        co_return;
    }
    // The photo goes into the card's own data instead of an address, and the matched rewards card
    // is cleared with it, just as after an upload.
    auto keepInline = [&] {
        m_state.cardArtURL = prepared->dataURL;
        m_state.matchedRewardsCardId.reset();
    };
    if (!m_app || m_app->session().isDemo()) {
        keepInline();
        finish();
        co_return;
    }
    auto reply = co_await m_app->cards().uploadCardArt(prepared->jpeg);
    if (!self) co_return;
    // A picture of an account that is no longer signed in belongs to no form of this session, on
    // the failure path as much as on the upload's.
    if (!generation.isCurrent()) {
        finish();
        co_return;
    }
    // Refused by the server (its allowance of pictures is used up): it says why, and the card keeps
    // the picture it had. Only a server out of reach leaves the photo inline.
    if (reply.refusal) {
        m_state.photoError = *reply.refusal;
        finish();
        co_return;
    }
    if (!reply.url) {
        keepInline();
        finish();
        co_return;
    }
    const QString url = *reply.url;
    app::CardPictures& cache = m_cache ? *m_cache : app::CardPictures::shared();
    // The cache receives the JPEG already in hand under its new address before the state points
    // there, so a face drawn after `changed` can find it. The account is checked again because
    // this is another wait.
    co_await cache.image(url, prepared->jpeg);
    if (!self) co_return;
    if (!generation.isCurrent()) {
        finish();
        co_return;
    }
    m_state.cardArtURL = url;
    m_state.matchedRewardsCardId.reset();
    finish();
}

// Returns false without any signal when a save is already running or no plan can be built. The
// plan is fixed before the wait, so edits made meanwhile are not part of this save.
QCoro::Task<bool> CardFormModel::save()
{
    if (m_saving || !m_app) co_return false;
    const auto plan = model::cards::buildCardSave(m_opening, m_state, context(), newUuid);
    if (!plan) co_return false;
    // Set before `changed`, so listeners that ask `canSave` already get false.
    m_saving = true;
    Q_EMIT changed();
    QPointer<CardFormModel> self(this);
    // Copied because `m_app` cannot be read once the form is gone.
    app::AreaContext* appModel = m_app;
    app::RecordSaveChange change = [plan](const model::AppData& d) { return model::cards::applyCardSave(d, *plan); };
    const app::RecordSaveResult result = co_await app::saveOverRecord(appModel->documentActions(), std::move(change));
    const bool ok = result.saved;
    // Runs before the test for the form, so the replaced picture is removed even if the sheet was
    // closed during the save. After a failed save the stored card still uses it, so it stays.
    if (ok && appModel && plan->previousImageUrl != plan->line.imageUrl)
        appModel->outsideEffects().deleteUploadedCardArt(plan->previousImageUrl);
    if (!self) co_return ok;
    m_saving = false;
    if (result.refusal) m_saveRefusal = result.message();
    Q_EMIT changed();
    // Comes last: a listener may delete the form, and after this only the local `ok` is read.
    if (ok) Q_EMIT saved();
    co_return ok;
}

// ---- the cash wallet form ------------------------------------------------------------------------

CashFormModel::CashFormModel(app::AreaContext& app, std::optional<model::CreditLine> existing, QObject* parent)
    : RateCheckingForm(app, parent)
{
    m_state = model::cards::initialCashForm(existing, context());
    m_opening = m_state;
}

// Passes an empty server address, as this form has no card art to resolve.
model::cards::CardFormContext CashFormModel::context() const
{
    return model::cards::CardFormContext::current(currency::FxContext::shared().snapshot(), documentOf(m_app), QUrl());
}

bool CashFormModel::canSave() const
{
    return !m_state.saving && model::cards::canSaveCash(m_state, context());
}

std::optional<QString> CashFormModel::amountIssue() const { return model::cards::cashBalanceIssue(m_state, context()); }

// Unlike the card form, no field filters run here; the state stays as the caller's function left
// it.
void CashFormModel::edit(const std::function<void(model::cards::CashFormState&)>& edit)
{
    edit(m_state);
    Q_EMIT changed();
}

void CashFormModel::pickCurrency(const QString& code)
{
    const bool check = model::cards::pickCashCurrency(m_state, code, currency::displayCurrencyCode());
    Q_EMIT changed();
    if (check) checkRate(code);
}

// Works like the card's save, but the busy flag is part of the state and there is no picture to
// clean up.
QCoro::Task<bool> CashFormModel::save()
{
    if (m_state.saving || !m_app) co_return false;
    // One context serves both builds below. With two, a rate that moved in between could pass for
    // an edit by the user.
    const model::cards::CardFormContext now = context();
    const auto wallet = model::cards::buildCashSave(m_state, now, newUuid);
    if (!wallet) co_return false;
    // An edit saves what differs from the wallet the opening state makes with the same context (or,
    // when that state could not be saved, from the wallet the form opened on).
    std::optional<model::CreditLine> opened;
    // Stays empty for a new wallet, which has nothing to be compared with.
    if (m_state.existing) opened = model::cards::buildCashSave(m_opening, now, newUuid).value_or(*m_state.existing);
    m_state.saving = true;
    Q_EMIT changed();
    QPointer<CashFormModel> self(this);
    app::AreaContext* appModel = m_app;
    app::RecordSaveChange change = [wallet = *wallet, opened](const model::AppData& d) {
        return model::cards::applyCashSave(d, wallet, opened);
    };
    const app::RecordSaveResult result = co_await app::saveOverRecord(appModel->documentActions(), std::move(change));
    const bool ok = result.saved;
    if (!self) co_return ok;
    m_state.saving = false;
    if (result.refusal) m_saveRefusal = result.message();
    Q_EMIT changed();
    if (ok) Q_EMIT saved();
    co_return ok;
}

}  // namespace pennrook::features

#include "moc_CardFormModel.cpp"
