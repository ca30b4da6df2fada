/*
 * Picks the form for a new or an edited transaction and opens it. The make functions return a form
 * that is not yet shown, or null; the open functions add delete-on-close and present it. A new
 * transaction has a NewTransactionSheet tracker that is a child of the form it tracks, so the two
 * are destroyed together, and on a move to the card form the tracker goes over to the new form
 * before the old one is rejected. An edit has no tracker: its target is resolved against the
 * document once, and the kind of the record selects the form.
 */
#include "features/transactions/TransactionSheets.h"

#include "features/transactions/TransactionDetailSheet.h"
#include "interface/AreaContext.h"
#include "interface/DocumentView.h"
#include "ui/page/services/AreaServices.h"
#include "ui/page/services/AssetServices.h"
#include "ui/page/services/CardServices.h"
#include "ui/page/services/SpendingServices.h"
#include "platform/SoftAssert.h"
#include "model/document/CreditLineOperations.h"
#include "ui/entry/EntrySheet.h"
#include "locale/Localize.h"

#include <QtWidgets/QDialog>

namespace pennrook::features::transactions {

namespace {

using locale::localize;

QWidget* windowOf(QWidget* parent) { return parent ? parent->window() : nullptr; }

// The card form (a sheet that says it cannot be shown here should the cards area make none).
QDialog* cardForm(app::AreaContext& app, app::DocumentView& store, const model::CreditLine& line,
                  const std::optional<model::Transaction>& existing, bool isPayment,
                  const std::optional<model::spending::CardFormSeed>& seed, QWidget* parent)
{
    // A missing card service and a service that returns no form end in the same placeholder.
    // makeForm reads the result's object name without a null check and relies on this.
    const CardServices* cards = app.services().cards();
    PENNROOK_ASSERT(cards, return makePlaceholderSheet(model::displayName(line), parent,
                                                       localize(u"mac.transactionsFormUnavailable")));
    if (QDialog* form = cards->transactionForm(app, store, line, existing, isPayment, seed, parent)) return form;
    return makePlaceholderSheet(model::displayName(line), parent, localize(u"mac.transactionsFormUnavailable"));
}

// The spending area's entry form, not yet shown.
QDialog* entryForm(QWidget* parent, app::AreaContext& app, EntryFormSeed seed)
{
    const SpendingServices* spending = app.services().spending();
    // The null passes through makeForm and the make functions, so without the spending service no
    // sheet opens.
    PENNROOK_ASSERT(spending, return nullptr);
    return spending->entryForm(app, std::move(seed), parent);
}

}  // namespace

// ---- New transaction

NewTransactionSheet::NewTransactionSheet(app::AreaContext& app, NewTransactionRequest request, QWidget* parent)
    : m_app(app), m_request(std::move(request)), m_parent(parent)
{
    m_current = makeForm();
    if (m_current) setParent(m_current);
}

// Runs once from the constructor, with m_switchedToCard empty, and again from switchToCard, after
// that has stored the card line and the seed. A card line found for this state gives the card
// form, otherwise the entry form is made.
QDialog* NewTransactionSheet::makeForm()
{
    if (!m_app.document()) return nullptr;
    app::DocumentView& store = *m_app.document();
    const auto line = model::transactions::newTransactionCardLine(store.state(), m_request, m_switchedToCard);
    QDialog* form = nullptr;
    if (line) {
        // After a switch this is an ordinary card transaction filled from m_seed, even if the
        // request asked for a card payment; before a switch no seed is passed.
        form = cardForm(m_app, store, *line, std::nullopt, m_switchedToCard ? false : m_request.isCardPayment,
                        m_switchedToCard ? m_seed : std::nullopt, windowOf(m_parent));
        form->setObjectName(form->objectName().isEmpty() ? QStringLiteral("card-") + line->id : form->objectName());
    } else {
        EntryFormSeed seed;
        seed.type = m_request.type;
        seed.lineID = m_request.lineID;
        // The entry form keeps this callback, so it holds a guarded pointer and does nothing once
        // the tracker is gone.
        QPointer<NewTransactionSheet> self(this);
        seed.onMoreCardOptions = [self](const QString& lineId, const model::spending::CardFormSeed& cardSeed) {
            if (self) self->switchToCard(lineId, cardSeed);
        };
        form = entryForm(m_parent, m_app, std::move(seed));
    }
    if (form) form->setWindowModality(Qt::WindowModal);
    return form;
}

void NewTransactionSheet::switchToCard(const QString& lineId, const model::spending::CardFormSeed& seed)
{
    m_switchedToCard = lineId;
    m_seed = seed;
    // Guarded, because a slot connected to replaced may destroy the old form before the reject
    // below.
    QPointer<QDialog> previous = m_current;
    QDialog* next = makeForm();
    if (!next) return;
    // The tracker follows the form it tracks.
    setParent(next);
    // Set before the signal, so that a slot reading current() already gets the card form.
    m_current = next;
    next->setAttribute(Qt::WA_DeleteOnClose);
    // Announced while the entry form is still open, so that a host keeping the request hands it over.
    Q_EMIT replaced(next);
    if (previous) previous->reject();  // nothing of the entry form is saved
    presentSheet(next);
}

QDialog* makeNewTransactionSheet(QWidget* parent, app::AreaContext& app, const NewTransactionRequest& request)
{
    // The tracker starts without a QObject parent and its constructor hands it to the form it
    // made. With no form nothing owns it, so it is deleted here.
    auto* tracker = new NewTransactionSheet(app, request, parent);
    if (!tracker->current()) {
        delete tracker;
        return nullptr;
    }
    return tracker->current();
}

QDialog* openNewTransactionSheet(QWidget* parent, app::AreaContext& app, const NewTransactionRequest& request)
{
    QDialog* sheet = makeNewTransactionSheet(parent, app, request);
    if (!sheet) return nullptr;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presentSheet(sheet);
    return sheet;
}

// ---- Edit transaction

QDialog* makeEditTransactionSheet(QWidget* parent, app::AreaContext& app, const model::transactions::TransactionTarget& target)
{
    using Kind = model::transactions::EditRecord::Kind;
    app::DocumentView* store = app.document();
    const auto record =
        model::transactions::resolveEdit(target, store ? store->state() : std::nullopt);
    QWidget* window = windowOf(parent);
    if (!record || !store) return makePlaceholderSheet(localize(u"spending.noTransactions"), window);
    switch (record->kind) {
    case Kind::manual: {
        EntryFormSeed seed;
        seed.entry = record->entry;
        return entryForm(parent, app, std::move(seed));
    }
    case Kind::card: return cardForm(app, *store, record->line, record->transaction, false, std::nullopt, window);
    // An absent asset service and one that returns no form fall through to the same placeholder.
    // The plain case below works in the same way.
    case Kind::lot:
        if (const AssetServices* assets = app.services().assets())
            if (QDialog* form = assets->lotForm(app, *store, record->asset, record->lot, window)) return form;
        return makePlaceholderSheet(record->asset.name, window, localize(u"mac.transactionsFormUnavailable"));
    case Kind::plain:
        if (const AssetServices* assets = app.services().assets())
            if (QDialog* form = assets->plainAssetTransferForm(app, record->line, record->transaction, record->asset,
                                                               window))
                return form;
        return makePlaceholderSheet(record->asset.name, window, localize(u"mac.transactionsFormUnavailable"));
    }
    // Reached only if kind holds a value outside the four cases, since each of them returns.
    return makePlaceholderSheet(localize(u"spending.noTransactions"), window);
}

QDialog* openEditTransactionSheet(QWidget* parent, app::AreaContext& app, const model::transactions::TransactionTarget& target)
{
    QDialog* sheet = makeEditTransactionSheet(parent, app, target);
    if (!sheet) return nullptr;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    presentSheet(sheet);
    return sheet;
}

}  // namespace pennrook::features::transactions

#include "moc_TransactionSheets.cpp"
