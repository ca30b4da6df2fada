#pragma once

#include "ui/page/SheetHost.h"
#include "model/spending/SpendingEntryForm.h"
#include "model/transactions/TransactionSheetRoutes.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QDialog;
class QWidget;

namespace pennrook::app {
class AreaContext;
}

// The new- and edit-transaction sheets. They draw nothing of their own: from the request (or the
// target) and the document they pick the form that fits, the manual entry form of the spending
// area or a form of another area, and open it as a window-modal sheet on the parent's window.
namespace pennrook::features::transactions {

using model::transactions::NewTransactionRequest;

// Tracks the form a new-transaction sheet shows. When the user moves an expense from the entry form
// over to the card form, the entry form closes and the card form opens in its place; `current`
// then names it and `replaced` announces it (before the entry form closes), so a host that keeps
// the sheet can follow.
class NewTransactionSheet : public SheetSuccession {
    Q_OBJECT
public:
    NewTransactionSheet(app::AreaContext& app, NewTransactionRequest request, QWidget* parent);

    // The form shown now (none once it closed).
    QDialog* current() const { return m_current; }
    const NewTransactionRequest& request() const { return m_request; }
    const std::optional<QString>& switchedToCard() const { return m_switchedToCard; }

private:
    QDialog* makeForm();
    void switchToCard(const QString& lineId, const model::spending::CardFormSeed& seed);

    app::AreaContext& m_app;
    NewTransactionRequest m_request;
    QPointer<QWidget> m_parent;
    std::optional<QString> m_switchedToCard;
    std::optional<model::spending::CardFormSeed> m_seed;
    QPointer<QDialog> m_current;
};

// The first form of a new transaction, not yet shown; the tracker is owned by it. Nothing without a
// bound store.
QDialog* makeNewTransactionSheet(QWidget* parent, app::AreaContext& app, const NewTransactionRequest& request);
// The same, opened as a window-modal sheet.
QDialog* openNewTransactionSheet(QWidget* parent, app::AreaContext& app, const NewTransactionRequest& request);

// The form that edits the transaction a target names, classified once from the document of this
// moment; a placeholder sheet ("No transactions", Done) when it names nothing. Not yet shown.
QDialog* makeEditTransactionSheet(QWidget* parent, app::AreaContext& app, const model::transactions::TransactionTarget& target);
QDialog* openEditTransactionSheet(QWidget* parent, app::AreaContext& app, const model::transactions::TransactionTarget& target);

}  // namespace pennrook::features::transactions
